#pragma once
// AudioToggle: a button that switches sound, music or vibration on and off (the start screen,
// the pause card). The setting is saved (see engine/audio/Audio.h, engine/audio/Haptics.h) and
// the button shows it: the slash over its icon is visible while it is off.
//
//   { "type": "AudioToggle", "music": true, "slash": {"ref": "Menu/MusicToggle/Slash"} }
//   "onClick": [{"target": {"ref": "Menu/MusicToggle"}, "component": "AudioToggle", "method": "Toggle"}]
#include "game/core/Common.h"

namespace twofold {

class AudioToggle : public Behaviour {
    TF_OBJECT(AudioToggle, Behaviour)
public:
    // ---- Layout fields ----
    bool music = false;      // the music's switch; false: the sounds'
    bool vibration = false;  // the vibration's switch (wins over music)
    Ref<GameObject> slash;   // shown while switched off (optional)

    // ---- Operations ----
    void Toggle();      // flips the setting and saves it
    bool IsOn() const;  // the saved setting
    void RenewView();   // the slash follows the setting

    void OnEnable() override;  // shows the current setting (another toggle may have changed it)

    static void Reflect(TypeBuilder<AudioToggle>& t);
};

}  // namespace twofold

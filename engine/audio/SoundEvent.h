#pragma once
// SoundEvent: plays a named sound when a layout asks, so screens and prefabs get their sounds
// without code.
//
//   { "type": "SoundEvent", "sound": "win", "playOnEnable": true }          // when the screen shows
//   "onClick": [{"target": {"ref": "Chest"}, "component": "SoundEvent", "method": "Play"}]
//   "onClick": [{"target": {"ref": "Chest"}, "component": "SoundEvent", "method": "PlaySound",
//                "argument": "chest_open"}]
#include <string>

#include "engine/core/Component.h"

namespace tf {

class SoundEvent : public Behaviour {
    TF_OBJECT(SoundEvent, Behaviour)
public:
    // ---- Layout fields ----
    std::string sound;          // a name in the game's sound bank
    float volume = 1;           // linear gain
    float pitch = 1;            // playback speed
    bool playOnEnable = false;  // play each time the object becomes active

    void Play();                              // plays sound
    void PlaySound(const std::string& name);  // plays another name at this volume and pitch
    void OnEnable() override;

    std::string Validate() const;  // "" when volume and pitch make sense

    static void Reflect(TypeBuilder<SoundEvent>& t);
};

}  // namespace tf

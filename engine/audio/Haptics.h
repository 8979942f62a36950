#pragma once
// Haptics: short buzzes of the device for the moments a player should feel (a knock-down, a
// merge, a reward), switchable and saved with the sound settings.
//
//   Haptics::Buzz(0.04f, 0.5f);   // 40 ms at half strength
//   Haptics::SetOn(false);        // saved; buzzes stop being sent
//
// The host installs an output: SDL's haptic device in the window (a phone's vibrator), the page's
// navigator.vibrate in the browser. Without one, and while switched off, every call does nothing.
// The setting is kept in the preferences store under "VibrationOn" (1 or 0; absent means on),
// read when an output is installed and on the first ask. Main thread only.
namespace tf {

class HapticsOutput {
public:
    virtual ~HapticsOutput() = default;
    virtual void Buzz(float seconds, float strength) = 0;  // strength 0..1
};

class Haptics {
public:
    static constexpr const char* kSettingKey = "VibrationOn";

    static void Install(HapticsOutput* output);  // nullptr: none again
    static void Buzz(float seconds, float strength = 0.5f);
    static bool On();
    static void SetOn(bool on);
    static int Buzzes();   // buzzes asked for while on since the start (with or without an output)
    static void Forget();  // forgets the read setting and the count (a new store in tests)
};

}  // namespace tf

#include "engine/audio/Haptics.h"

#include <algorithm>
#include <cmath>

#include "engine/storage/Preferences.h"

namespace tf {

namespace {
HapticsOutput* gOutput = nullptr;
int gOn = -1;  // -1: not read yet
int gBuzzes = 0;
}  // namespace

void Haptics::Install(HapticsOutput* output) {
    gOutput = output;
    gOn = -1;
}

bool Haptics::On() {
    if (gOn < 0) gOn = Preferences::GetInt(kSettingKey, 1) != 0 ? 1 : 0;
    return gOn == 1;
}

void Haptics::SetOn(bool on) {
    gOn = on ? 1 : 0;
    Preferences::SetInt(kSettingKey, gOn);
}

void Haptics::Buzz(float seconds, float strength) {
    if (!On() || !(seconds > 0) || !std::isfinite(seconds)) return;
    ++gBuzzes;
    if (gOutput) gOutput->Buzz(std::min(seconds, 1.0f), std::clamp(std::isfinite(strength) ? strength : 0.f, 0.f, 1.f));
}

int Haptics::Buzzes() { return gBuzzes; }

void Haptics::Forget() {
    gOn = -1;
    gBuzzes = 0;
}

}  // namespace tf

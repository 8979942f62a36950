#pragma once
// The game's sounds and music, made in code when the host starts its audio.
//
//   tf::SoundBank bank;
//   twofold::BuildGameSounds(bank, 44100);   // every name below
//   tf::Button::SetDefaultClickSound(twofold::kButtonTapSound);
//
// Names, as components and layouts ask for them:
//   steer merge punch knockdown spikes coin jump attackers boss_hit boss_down win lose
//   tap tick wheel_tick wheel_stop chest_open daily_claim piggy_full piggy_payout item_worn
//   music_run music_menu
#include <string>
#include <vector>

#include "engine/audio/SoundBank.h"

namespace twofold {

inline constexpr const char* kButtonTapSound = "tap";
inline constexpr const char* kRunMusic = "music_run";
inline constexpr const char* kMenuMusic = "music_menu";

void BuildGameSounds(tf::SoundBank& bank, int rate);
std::vector<std::string> GameSoundNames();  // every name BuildGameSounds adds

// The merge sound's pitch for a runner of this number: a whole tone up per doubling, so a
// run of merges climbs, capped an octave and a half above the first merge.
float MergePitch(int playerValue);

}  // namespace twofold

#pragma once
// The game's sounds and music, made in code when the host starts its audio.
//
//   tf::SoundBank bank;
//   twofold::BuildGameSounds(bank, 44100);   // every name below
//   tf::Button::SetDefaultClickSound(twofold::kButtonTapSound);
//
// Names, as components and layouts ask for them:
//   steer merge punch knockdown spikes coin jump attackers boss_hit boss_down win lose
//   tap tick wheel_tick wheel_stop chest_open daily_claim piggy_full piggy_payout item_worn key buy
//   music_run music_menu
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundBank.h"
#include "engine/core/Types.h"

namespace twofold {

inline constexpr const char* kButtonTapSound = "tap";
inline constexpr const char* kRunMusic = "music_run";
inline constexpr const char* kMenuMusic = "music_menu";

// withMusic false leaves out the music (GameMusicNames), the longest clips to make, for a host
// that makes them after its first frame (BuildGameSound) so a slow device starts sooner.
void BuildGameSounds(tf::SoundBank& bank, int rate, bool withMusic = true);
bool BuildGameSound(tf::SoundBank& bank, int rate, std::string_view name);  // false: no such name

// Cues this long or longer lower the music by kCueDuck while they play (SoundClip::duckMusic).
inline constexpr float kDuckingCueSeconds = 0.6f;
inline constexpr float kCueDuck = 0.6f;
std::vector<std::string> GameSoundNames();  // every name BuildGameSounds adds
std::vector<std::string> GameMusicNames();  // the music among them

// The merge sound's pitch for a runner of this number: a whole tone up per doubling, so a
// run of merges climbs, capped an octave and a half above the first merge.
float MergePitch(int playerValue);

// The coin sound's pitch for the coin taken `streak` coins into a streak (0 the first): a semitone
// up per coin, so a row of coins climbs, held an octave up.
inline constexpr int kCoinStreakSteps = 12;
float CoinStreakPitch(int streak);

// Where a sound made at a world position is heard, by its place on the screen through the main
// camera: -kPanWidth at the left edge, +kPanWidth at the right, 0 in the middle (and without a
// camera or behind it). Never fully to one side: a phone's speakers are close together.
inline constexpr float kPanWidth = 0.6f;
float ScreenPan(const tf::Vector3& world);

// The buzzes a player feels (engine/audio/Haptics.h; nothing while vibration is off).
enum class Feel {
    Merge,      // a short tick
    KnockDown,  // a heavy thud
    Reward,     // a firm pulse: a prize, a claim, a payout
};
void Buzz(Feel feel);

}  // namespace twofold

/*
 * Keeps the clip names in one table that serves the listing, the lookup and the message text.
 */
#include "engine/motion/detail/ProceduralClips.h"

#include <algorithm>
#include <array>

namespace tf {

namespace {
// The array size must match the names: with fewer names the remaining entries would be empty, and
// an empty name would pass as a clip.
constexpr std::array<std::string_view, 13> kClips = {"stand", "run",     "punch", "fall_down", "dead",
                                                     "cheer", "chicken", "idle",  "victory",   "hit",
                                                     "spin",  "open",    "bounce"};
}  // namespace

std::span<const std::string_view> ProceduralClipNames() { return kClips; }

bool IsProceduralClip(std::string_view name) { return std::find(kClips.begin(), kClips.end(), name) != kClips.end(); }

std::string ProceduralClipList() {
    std::string out;
    for (auto c : kClips) {
        if (!out.empty()) out += ", ";
        out += c;
    }
    return out;
}

}  // namespace tf

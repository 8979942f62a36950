#pragma once
// The animation clips the renderer can play. Characters are posed procedurally, so a clip is a
// name from this fixed list; controllers that name any other clip are rejected when loaded.
#include <span>
#include <string>
#include <string_view>

namespace tf {

// Every clip name, in a fixed order: stand, run, punch, fall_down, dead, cheer, chicken, idle,
// victory, hit, spin, open, bounce.
std::span<const std::string_view> ProceduralClipNames();
bool IsProceduralClip(std::string_view name);  // one of ProceduralClipNames()
std::string ProceduralClipList();              // "stand, run, ..." for messages

}  // namespace tf

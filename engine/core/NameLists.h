#pragma once
// NameLists: the names a text field may hold, by kind ("sound"), so a layout that asks for a
// name nobody provides is caught when it loads instead of being silent in play.
//
//   t.Field("hitSound", &SpikesHit::hitSound).Names("sound");   // in Reflect
//   NameLists::Set("sound", {"coin", "jump"});                  // e.g. by twofold --check
//   NameLists::Check("sound", "jmup");                          // "no sound named \"jmup\""
//
// A kind no list was set for takes any name, so programs that never set one (the game itself,
// most tests) load layouts as before. The empty name is always allowed (it means "none").
#include <string>
#include <string_view>
#include <vector>

namespace tf {

class NameLists {
public:
    static void Set(const std::string& kind, std::vector<std::string> names);  // replaces the kind's list
    static void Clear(const std::string& kind);                                // any name again
    // "" when name is allowed for kind (or besides, e.g. "none"); otherwise what is wrong.
    static std::string Check(std::string_view kind, std::string_view name, std::string_view besides = {});
};

}  // namespace tf

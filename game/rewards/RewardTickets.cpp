#include "game/rewards/RewardTickets.h"

#include <algorithm>
#include <climits>

#include "engine/storage/Preferences.h"

namespace twofold::RewardTickets {

namespace {
constexpr std::string_view kPrefix = "RewardTickets.";

// Counts are read every frame by the menu's gates: the key is built in one reused buffer, so a
// read allocates only when a longer name than any before comes.
std::string_view KeyOf(std::string_view name) {
    static std::string buffer;
    buffer.assign(kPrefix);
    buffer.append(name);
    return buffer;
}
}  // namespace

std::string PrefKey(std::string_view name) { return std::string(KeyOf(name)); }

// A damaged count below 0 is none; a count that would pass the top of int stays there.
int Count(std::string_view name) { return std::max(0, tf::Preferences::GetInt(KeyOf(name))); }

void Add(std::string_view name, int count) {
    if (count <= 0) return;
    const int have = Count(name);
    tf::Preferences::SetInt(KeyOf(name), have > INT_MAX - count ? INT_MAX : have + count);
}

bool Spend(std::string_view name, int count) {
    const int have = Count(name);
    if (count <= 0 || have < count) return false;
    tf::Preferences::SetInt(KeyOf(name), have - count);
    return true;
}

void Clear(std::string_view name) { tf::Preferences::DeleteKey(KeyOf(name)); }

}  // namespace twofold::RewardTickets

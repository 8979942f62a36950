#include "game/rewards/RewardTickets.h"

#include "engine/storage/Preferences.h"

namespace twofold::RewardTickets {

std::string PrefKey(std::string_view name) { return "RewardTickets." + std::string(name); }

int Count(std::string_view name) { return tf::Preferences::GetInt(PrefKey(name)); }

void Add(std::string_view name, int count) {
    if (count <= 0) return;
    tf::Preferences::SetInt(PrefKey(name), Count(name) + count);
}

bool Spend(std::string_view name, int count) {
    const int have = Count(name);
    if (count <= 0 || have < count) return false;
    tf::Preferences::SetInt(PrefKey(name), have - count);
    return true;
}

void Clear(std::string_view name) { tf::Preferences::DeleteKey(PrefKey(name)); }

}  // namespace twofold::RewardTickets

#pragma once
// RewardTickets: saved counts of earned rewards not yet taken, by name ("WheelSpin", "MysteryChest",
// "ChestRoom", "Keys"). A reward screen opens only on a ticket and takes it as it opens, so a
// reward earned once is taken once, across launches.
#include <string>
#include <string_view>

namespace twofold::RewardTickets {

int Count(std::string_view name);                  // 0 when none was ever earned (or a damaged count)
void Add(std::string_view name, int count);        // earned (count > 0); saved at once
bool Spend(std::string_view name, int count = 1);  // false, and nothing spent, when there are fewer
void Clear(std::string_view name);
std::string PrefKey(std::string_view name);  // the preference that keeps the count

}  // namespace twofold::RewardTickets

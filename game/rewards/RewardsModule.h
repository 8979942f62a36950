#pragma once
// The rewards' entry point for the game module and test fixtures: makes every reward component
// known to layouts (items, drops, wheel, chests, daily rewards, piggy bank, shop, wardrobe).
namespace twofold {

void RegisterRewardsTypes();  // safe to call again

}  // namespace twofold

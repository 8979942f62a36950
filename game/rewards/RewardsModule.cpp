#include "game/rewards/RewardsModule.h"

#include "game/rewards/ChestOpen.h"
#include "game/rewards/ChestRoomFunc.h"
#include "game/rewards/DailyBadge.h"
#include "game/rewards/DailyRewardsManager.h"
#include "game/rewards/DayMarks.h"
#include "game/rewards/FortuneWheel.h"
#include "game/rewards/ItemLook.h"
#include "game/rewards/ItemStorage.h"
#include "game/rewards/PiggyBank.h"
#include "game/rewards/PlayerInventory.h"
#include "game/rewards/RailsDrop.h"
#include "game/rewards/RandomItem.h"
#include "game/rewards/RewardGate.h"
#include "game/rewards/RewardReveal.h"
#include "game/rewards/RewardsMenu.h"
#include "game/rewards/ShopFunc.h"
#include "game/rewards/Wardrobe.h"

namespace twofold {

void RegisterRewardsTypes() {
    TypeOf<ItemStorage>();
    TypeOf<PlayerInventory>();
    TypeOf<ItemLook>();
    TypeOf<RandomItem>();
    TypeOf<RailsDrop>();
    TypeOf<FortuneWheel>();
    TypeOf<ChestRoomFunc>();
    TypeOf<ChestOpen>();
    TypeOf<DailyRewardsManager>();
    TypeOf<PiggyBank>();
    TypeOf<ShopFunc>();
    TypeOf<Wardrobe>();
    TypeOf<RewardsMenu>();
    TypeOf<RewardGate>();
    TypeOf<DayMarks>();
    TypeOf<RewardReveal>();
    TypeOf<DailyBadge>();
}

}  // namespace twofold

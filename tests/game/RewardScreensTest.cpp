// End to end on the real assets: the reward screens opened from the menu with a finger.
#include "RewardTestWorld.h"
#include "engine/core/Clock.h"
#include "engine/storage/Preferences.h"
#include "game/core/GameConfig.h"
#include "game/rewards/DailyRewardsManager.h"
#include "game/rewards/FortuneWheel.h"

namespace twofold {
namespace {

class RewardScreensTest : public RewardTestWorld {
protected:
    void SetUp() override {
        RewardTestWorld::SetUp();
        Clock::SetFixed({2026, 5, 1, 10, 0, 0});
    }
    void TearDown() override {
        Clock::UseSystemClock();
        RewardTestWorld::TearDown();
    }
    GameObject& Screen(GameObject& menu, const char* name) { return menu.transform().Find(std::string("Screens/") + name)->gameObject(); }
};

TEST_F(RewardScreensTest, EveryRewardAssetChecksClean) {
    std::vector<std::string> mine;
    for (auto& line : Assets::CheckAll())
        if (line.find("rewards/") != std::string::npos || line.find("items/") != std::string::npos ||
            line.find("GameConfig") != std::string::npos)
            mine.push_back(line);
    EXPECT_TRUE(mine.empty()) << ::testing::PrintToString(mine);
}

TEST_F(RewardScreensTest, SpinTheWheelFromTheMenu) {
    GameObject* menu = LoadGameWithRewards();
    GameObject& screen = Screen(*menu, "FortuneWheel");
    EXPECT_FALSE(screen.activeSelf());
    TapOn(*menu, "Menu/WheelButton");
    ASSERT_TRUE(screen.activeInHierarchy());
    auto* wheel = screen.GetComponent<FortuneWheel>();
    EXPECT_FALSE(wheel->spinButton->interactable);
    RunFor(1.6f);  // the wheel grows into view
    ASSERT_TRUE(wheel->spinButton->interactable);

    analyticsEvents().Clear();
    TapOn(wheel->spinButton->gameObject());
    ASSERT_EQ(analyticsEvents().Count("resource"), 1);
    EXPECT_NE(LastService().find(R"("itemType":"FortuneWheel")"), std::string::npos) << LastService();
    int owned = 0;
    for (auto& item : wheel->objectsOneByOne) owned += Owns(item.Get()) ? 1 : 0;
    EXPECT_EQ(owned, 1);
    const GameObject& won = *wheel->objectsOneByOne[size_t(wheel->TargetIndex())];
    EXPECT_TRUE(Owns(&won)) << won.name;  // granted when the spin starts
    EXPECT_FALSE(wheel->exitButton->interactable);

    RunFor(wheel->SpinSeconds() + 0.1f);
    EXPECT_TRUE(wheel->exitButton->interactable);
    EXPECT_TRUE(wheel->spinButton->interactable);
    // The segment under the pointer is the one the wheel was sent to.
    const float angle = FortuneWheel::Orientation(wheel->rbWheel->rotation());
    EXPECT_EQ(int(angle) / wheel->segmentDegree, wheel->TargetIndex()) << angle;

    TapOn(wheel->exitButton->gameObject());
    EXPECT_FALSE(screen.activeSelf());
}

}  // namespace
}  // namespace twofold

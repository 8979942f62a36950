// The real main scene on the real assets, played by a scripted finger: it taps the tutorial away,
// holds the screen and drags the runner into chosen lanes of the first level, then taps the result
// screen's button. Nothing is called on the game: only the finger and what the scene shows.
//
// The first level, as its layout has it (lanes at x -2.7, 0, 2.7):
//   z 20  2 . 4        z 34  4 2 8        z 60  16 4 8        z 74  spikes . spikes
// and a boss of 18 health: ten attackers per doubling above 2 fight it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameTestWorld.h"
#include "engine/core/Input.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UILayout.h"
#include "game/core/GameConfig.h"
#include "game/core/LevelPrefabManager.h"
#include "game/core/StorageManager.h"
#include "game/player/PlayerControl.h"
#include "game/track/Attacker.h"
#include "game/track/Boss.h"
#include "game/track/LevelControl.h"
#include "game/track/Money.h"
#include "game/track/Pickup.h"
#include "game/track/PlayerResources.h"
#include "game/track/ResourceCollector.h"
#include "game/ui/CanvasEffectManager.h"
#include "game/ui/CoinHud.h"
#include "game/ui/CompleteUI.h"
#include "game/ui/GameplayUI.h"
#include "game/ui/LvlUI.h"
#include "game/ui/UILevelCounter.h"
#include "game/ui/UISmoothBlackout.h"

namespace twofold {
namespace {

// Where the finger takes the runner: to x until the runner's z passes untilZ, then the next.
struct Waypoint {
    float untilZ, x;
};

class EndToEndTest : public GameTestWorld {
protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        Attacker::attackersAmount = 0;
        Launch();
    }
    void Launch() {
        LoadMainScene();
        ASSERT_NE(FindObjectOfType<PlayerControl>(), nullptr) << "the main scene has no runner";
        RunFrames(10);  // start-up; the app-events client becomes ready
    }

    PlayerControl& Runner() { return InstanceOf<PlayerControl>(); }
    LvlUI& Screens() { return InstanceOf<LvlUI>(); }
    StorageManager& Storage() { return InstanceOf<StorageManager>(); }
    int LevelCoins() { return InstanceOf<Money>().moneyCollectedThisLevel; }
    Handle LevelObject() { return InstanceOf<LevelPrefabManager>().CurrentLevelPrefab.GetHandle(); }
    // What the gold coins picked up in the level now standing are worth.
    int CoinsPickedUp() {
        int sum = 0;
        for (Pickup* p :
             InstanceOf<LevelPrefabManager>().CurrentLevelPrefab->gameObject().GetComponentsInChildren<Pickup>(true))
            if (p->Taken()) sum += p->coins;
        return sum;
    }

    // Press and release on the middle of a screen element.
    void TapOn(const Component& element) {
        auto corners = UILayout::WorldCorners(dynamic_cast<const RectTransform&>(element.transform()));
        Vector3 middle = (corners[0] + corners[2]) * 0.5f;
        Tap(middle.x, middle.y);
    }
    // A result screen's button once it has grown and the coin counter has run, as a player waits
    // for them; false after 30 s.
    bool WaitForButton(const Button& button) {
        for (int i = 0; i < 30 * 60 && button.transform().localScale().x < 1.2f - 1e-3f; ++i) Tick();
        RunFor(0.6f);
        return button.transform().localScale().x > 1.f;
    }

    // Holds the finger low on the screen and drags so the runner follows the waypoints, until the
    // runner stops (the boss fight, a knock-down); then lifts it. The drag per frame is the gap to
    // the target in pixels: a finger moving 1/1000 of the width moves the runner by
    // 10 x motionForceX x frame time.
    void Steer(const std::vector<Waypoint>& path) {
        PlayerControl& r = Runner();
        const float pixelsPerUnit = float(Screen::width) / (1000.f * 10 * r.motionForceX * kFrame);
        Press(Screen::width * 0.5f, Screen::height * 0.3f);
        float lastZ = r.transform().position().z;
        int still = 0;  // frames without progress (the body moves on physics steps, 50 a second)
        for (int i = 0; i < 60 * 60 && still < 10; ++i) {
            const Vector3 p = r.transform().position();
            auto next = std::find_if(path.begin(), path.end(), [&](const Waypoint& w) { return p.z < w.untilZ; });
            const float target = next == path.end() ? 0 : next->x;
            const float dx = std::clamp((target - p.x) * pixelsPerUnit, -200.f, 200.f);
            MoveTo(finger().x + dx, finger().y);
            Tick();
            still = r.transform().position().z > lastZ ? 0 : still + 1;
            lastZ = r.transform().position().z;
        }
        Release();
    }
    // The tutorial goes away with a tap; the runner sets off.
    void StartPlaying() {
        ASSERT_TRUE(Screens().tutorial->activeInHierarchy());
        TapOn(*Screens().tutorial->GetComponent<Button>());
        ASSERT_FALSE(Screens().tutorial->activeInHierarchy());
    }
};

TEST_F(EndToEndTest, WinningTheFirstLevelRaisesTheLevelAtOnceAndSavesItsCoinsOnContinue) {
    StartPlaying();
    // 2 merges to 4, 4 merges to 8, the 4 in the middle is punched (one punch's coins), between
    // the spikes over the gold coins there, then the 8 on the left merges to 16.
    Steer({{27, -2.7f}, {47, -2.7f}, {67, 0}, {97, 0}, {111, -2.7f}});
    EXPECT_EQ(Runner().playerValue, 16);
    const int picked = CoinsPickedUp();
    EXPECT_GE(picked, 3) << "the coins between the spikes";
    const int earned = GameConfig::Get().settings.MoneyPerHit + picked;
    EXPECT_EQ(LevelCoins(), earned);
    EXPECT_EQ(InstanceOf<CoinHud>().Shown(), 0) << "the counter shows the saved coins only";
    EXPECT_EQ(InstanceOf<CoinHud>().LevelShown(), earned) << "the level's coins show beside it as they come";
    ASSERT_TRUE(InstanceOf<CoinHud>().levelCount);
    EXPECT_EQ(InstanceOf<CoinHud>().levelCount->text, "+" + std::to_string(earned));

    // The boss fight: 30 attackers wear the boss's 24 health down; the level is won 5 s later.
    Boss& boss = InstanceOf<Boss>();
    for (int i = 0; i < 5 * 60 && !boss.needToRun; ++i) Tick();
    ASSERT_TRUE(boss.needToRun) << "the troop never formed";
    EXPECT_EQ(Attacker::attackersAmount, 30);
    // The win builds the next level, so the boss is read while its level still stands.
    for (int i = 0; i < 30 * 60 && boss.health > 0; ++i) Tick();
    EXPECT_EQ(boss.health, 0);
    // From the win until the screen is fully black, every frame still shows the won level and
    // nothing of the next one.
    const Handle wonLevel = LevelObject();
    const Image& black = *InstanceOf<CanvasEffectManager>().blackEffect;
    int blackFrames = 0;
    for (int i = 0; i < 20 * 60 && blackFrames < 2; ++i) {
        Tick();
        if (black.color.a >= 1) ++blackFrames;
        if (LevelObject() == wonLevel || black.color.a >= 1) continue;
        ASSERT_FALSE(InstanceOf<LevelPrefabManager>().CurrentLevelPrefab->gameObject().activeInHierarchy())
            << "the next level shows at black opacity " << black.color.a;
        ASSERT_NE(FindObjectOfType<Boss>(), nullptr) << "the won level is gone before the screen is black";
    }
    EXPECT_NE(LevelObject(), wonLevel) << "the win builds the next level";
    EXPECT_TRUE(InstanceOf<LevelPrefabManager>().CurrentLevelPrefab->gameObject().activeInHierarchy())
        << "the next level is in place under the black";
    ASSERT_TRUE(WaitForButton(*Screens().lvlCompleteButton)) << "no level-complete screen";

    // Before continue: the level counter is raised and saved, the coins are not.
    EXPECT_EQ(Storage().CurrentLevelIndex(), 1);
    EXPECT_EQ(Preferences::GetInt("HighScoreLevelIndex"), 1);
    EXPECT_EQ(Preferences::GetInt("ScoreMoneyKey"), 0);
    EXPECT_EQ(Screens().levelComplete->text, "Level 1 Completed!");
    EXPECT_EQ(Screens().collectedCoinsText->text, "+" + std::to_string(earned));
    // The stars say what earned them: the boss beaten, no spikes on the way, the coins taken.
    const AttemptNotes& notes = Screens().Notes();
    EXPECT_EQ(notes.spikesHit, 0);
    ASSERT_GT(notes.coinsOnTrack, 0);
    EXPECT_EQ(notes.coinsTaken, picked);
    const bool coinStar = float(picked) >= Screens().coinShareForStar * float(notes.coinsOnTrack) - 1e-4f;
    EXPECT_EQ(Screens().StarsEarned(), 2 + coinStar);
    ASSERT_EQ(Screens().starLabels.size(), 3u);
    EXPECT_EQ(Screens().starLabels[0]->text, "Boss beaten");
    EXPECT_EQ(Screens().starLabels[1]->text, "No spikes");
    EXPECT_EQ(Screens().starLabels[2]->text,
              std::to_string(picked) + "/" + std::to_string(notes.coinsOnTrack) + " coins");
    EXPECT_EQ(Screens().stars[2]->color == Screens().starOnColor, coinStar);

    TapOn(*Screens().lvlCompleteButton);
    EXPECT_EQ(Preferences::GetInt("ScoreMoneyKey"), earned);
    EXPECT_EQ(Storage().CurrentMoneyIndex(), earned);
    EXPECT_EQ(LevelCoins(), 0);
    // The level's coins fly into the counter: at every frame the counter and the coins in the air
    // are the saved coins, and once they landed the counter shows them.
    const CoinHud& hud = InstanceOf<CoinHud>();
    for (int i = 0; i < 3 * 60; ++i) {
        Tick();
        ASSERT_EQ(hud.Shown() + hud.HeldBack(), Preferences::GetInt("ScoreMoneyKey")) << "frame " << i;
    }
    EXPECT_EQ(hud.Shown(), earned);
    EXPECT_EQ(hud.LevelShown(), 0);
    RunFor(0.2f);  // the next level's controls are on
    EXPECT_TRUE(Runner().isPlayerControlActive);
    EXPECT_EQ(FindObjectOfType<UILevelCounter>()->lvlText->text, "Level 2");

    // The next launch starts at level 2 with the coins.
    Relaunch();
    Launch();
    EXPECT_EQ(Storage().CurrentLevelIndex(), 1);
    EXPECT_EQ(Storage().CurrentMoneyIndex(), earned);
    EXPECT_EQ(FindObjectOfType<UILevelCounter>()->lvlText->text, "Level 2");
}

TEST_F(EndToEndTest, LosingToALargerEnemyDropsTheLevelsCoinsAndReportsOneSecondAfterRestart) {
    StartPlaying();
    const Handle lostLevel = LevelObject();
    // 2 merges to 4, the 2 in the middle is punched (one punch's coins), then into the 16.
    Steer({{27, -2.7f}, {47, 0}, {67, -2.7f}});
    EXPECT_EQ(Runner().playerValue, 4);
    EXPECT_LT(Runner().transform().position().z, 62.f) << "knocked down at the 16";
    ASSERT_TRUE(WaitForButton(*Screens().lvlRestartButton)) << "no level-failed screen";
    EXPECT_EQ(Screens().lvlCompleteButton->transform().localScale().x, 0.f);
    EXPECT_EQ(LevelCoins(), GameConfig::Get().settings.MoneyPerHit + CoinsPickedUp());
    EXPECT_EQ(appEvents().Count("LevelFailed"), 0);
    // The card says why, in numbers, with the enemy's plate, and that the coins are lost.
    EXPECT_EQ(Screens().failReason->text, "Knocked down by 16");
    EXPECT_TRUE(Screens().failPlate->gameObject().activeInHierarchy());
    EXPECT_EQ(Screens().failPlateNumber->text, "16");
    EXPECT_TRUE(Screens().lostCoins->gameObject().activeInHierarchy());
    EXPECT_EQ(Screens().lostCoins->text, "\u2212" + std::to_string(LevelCoins()) + " coins");
    EXPECT_EQ(InstanceOf<CoinHud>().LevelShown(), 0) << "the lost coins' +N goes with the level";
    ASSERT_TRUE(InstanceOf<CoinHud>().pop);
    EXPECT_EQ(InstanceOf<CoinHud>().pop->color.a, 0.f) << "and no '+k' pops for the coins it took away";

    TapOn(*Screens().lvlRestartButton);
    const float pressed = Time::time;
    EXPECT_EQ(LevelCoins(), 0);
    EXPECT_EQ(Storage().CurrentMoneyIndex(), 0);
    RunFor(0.9f - (Time::time - pressed));
    EXPECT_EQ(appEvents().Count("LevelFailed"), 0);
    EXPECT_EQ(LevelObject(), lostLevel);
    RunFor(1.1f - (Time::time - pressed));
    EXPECT_EQ(appEvents().Count("LevelFailed"), 1);
    EXPECT_NE(LevelObject(), lostLevel) << "the level is built again";
    EXPECT_EQ(Storage().CurrentLevelIndex(), 0);
    EXPECT_EQ(Preferences::GetInt("ScoreMoneyKey"), 0);
    EXPECT_EQ(Runner().playerValue, 2);
}

TEST_F(EndToEndTest, ATroopTooSmallForTheBossLosesTheFight) {
    StartPlaying();
    // 4, punch, 8, then the spikes halve it back to 4: ten attackers against a stronger boss.
    Steer({{27, -2.7f}, {47, 0}, {67, 0}, {90, -2.7f}});
    EXPECT_EQ(Runner().playerValue, 4);
    Boss& boss = InstanceOf<Boss>();
    const int health = boss.health;
    ASSERT_GT(health, 10) << "the first level's boss outlasts ten attackers";
    for (int i = 0; i < 5 * 60 && !boss.needToRun; ++i) Tick();
    ASSERT_TRUE(boss.needToRun) << "the troop never formed";
    EXPECT_EQ(Attacker::attackersAmount, 10);
    ASSERT_TRUE(WaitForButton(*Screens().lvlRestartButton)) << "no level-failed screen";
    EXPECT_EQ(boss.health, health - 10);
    EXPECT_EQ(Attacker::attackersAmount, 0);
    EXPECT_EQ(Screens().failReason->text, "The boss had " + std::to_string(health - 10) + " left");
    EXPECT_EQ(Screens().failPlateNumber->text, "10");
    EXPECT_EQ(Screens().failPlateCaption->text, "your troop");
    EXPECT_EQ(Screens().Notes().spikesHit, 1);

    // Restarted, the next attempt starts with a clean sheet.
    TapOn(*Screens().lvlRestartButton);
    EXPECT_EQ(Screens().Notes().loss, AttemptNotes::Loss::None);
    EXPECT_EQ(Screens().Notes().spikesHit, 0);
    EXPECT_EQ(Storage().CurrentLevelIndex(), 0);
}

}  // namespace
}  // namespace twofold

namespace twofold {
namespace {

// A later launch: no "How to play" panel, a light start hint; the menu's buttons open their
// screens before the run and leave the screen once it runs.
TEST_F(EndToEndTest, ABonusLevelCountsItsGemsAndItsStarScreenLeadsBackToTheNormalFlow) {
    // The fifth level of the list is a bonus level: gems, a finish line, no boss.
    Storage().SetCurrentLevelIndex(4);
    Relaunch();
    Launch();
    LevelPrefab& bonus = *InstanceOf<LevelPrefabManager>().CurrentLevelPrefab;
    ASSERT_NE(bonus.GetComponent<LevelControl>(), nullptr) << "level 5 is not a bonus level";
    EXPECT_EQ(bonus.gameObject().GetComponentInChildren<Boss>(true), nullptr);
    const UILevelCounter& levelCounter = *FindObjectOfType<UILevelCounter>();
    EXPECT_EQ(levelCounter.lvlText->text, "Level 5") << "a bonus level has its number";
    ASSERT_TRUE(levelCounter.bonusBadge);
    EXPECT_TRUE(levelCounter.bonusBadge->activeSelf()) << "and says it is a bonus level";
    const Handle bonusLevel = LevelObject();
    const PlayerResources& count = *bonus.GetComponent<PlayerResources>();
    const Text& counter = *bonus.GetComponent<LevelControl>()->gameplayUI->text;
    const int perGem = Runner().GetComponent<ResourceCollector>()->coinsPerResource;
    const int savedBefore = Storage().CurrentMoneyIndex();
    TapOn(*Screens().startHint->GetComponent<Button>());
    EXPECT_TRUE(counter.gameObject().activeInHierarchy()) << "the first touch shows the counter";

    // Down the middle lane, over its jump pad, to the finish line.
    Steer({{1000, 0}});
    int taken = 0;
    for (const Collider* c : bonus.gameObject().GetComponentsInChildren<Collider>(true))
        taken += c->gameObject().CompareTag("Resource") && !c->gameObject().activeSelf();
    EXPECT_GE(taken, 10) << "the middle lane's gems";
    EXPECT_EQ(count.resourceQuantity, taken) << "each gem counted once";
    EXPECT_EQ(counter.text, std::to_string(taken));
    EXPECT_EQ(LevelCoins(), taken * perGem) << "each gem pays";
    EXPECT_FALSE(counter.gameObject().activeInHierarchy()) << "the counter goes at the finish";
    EXPECT_FALSE(Runner().isPlayerControlActive) << "the runner stops at the finish";

    // The star screen opens a second after the finish; its Next button pops last.
    CompleteUI& stars = InstanceOf<CompleteUI>();
    auto nextScale = [&] { return stars.next->transform().localScale().x; };
    for (int i = 0; i < 10 * 60 && nextScale() < 1.4f; ++i) Tick();  // popping up
    for (int i = 0; i < 60 && nextScale() > 1 + 1e-3f; ++i) Tick();  // and settling
    ASSERT_NEAR(nextScale(), 1, 1e-3f) << "no star screen";
    // Stars for the share of the gems taken (one for the finish, two from 40 %, three from 80 %).
    const LevelControl& flow = *bonus.GetComponent<LevelControl>();
    const float share = float(taken) / float(flow.PickupsInLevel());
    const int earned = 1 + (share >= 0.4f) + (share >= 0.8f);
    EXPECT_EQ(stars.starsQuantity, earned) << taken << " of " << flow.PickupsInLevel() << " gems";
    for (size_t i = 0; i < stars.stars.size(); ++i)
        EXPECT_NEAR(stars.stars[i]->transform().localScale().x, int(i) < earned ? 1 : 0, 1e-3f) << "star " << i;
    ASSERT_TRUE(stars.summary);
    EXPECT_EQ(stars.summary->text, std::to_string(taken) + " gems: +" + std::to_string(taken * perGem) + " coins")
        << "what it gave";
    EXPECT_EQ(Storage().CurrentLevelIndex(), 4) << "nothing is completed before Next";

    // Next: a blackout; the bonus level stays until it is fully black, then the next level stands
    // there, the runner at its start, and the bonus level's coins are saved.
    const Image& panel = *InstanceOf<UISmoothBlackout>().panel;
    RunFor(0.6f);
    TapOn(*stars.next);
    for (int i = 0; i < 5 * 60 && panel.color.a < 1; ++i) {
        ASSERT_EQ(LevelObject(), bonusLevel) << "the next level shows at opacity " << panel.color.a;
        Tick();
    }
    ASSERT_GE(panel.color.a, 1.f);
    EXPECT_EQ(Storage().CurrentLevelIndex(), 5);
    EXPECT_EQ(Preferences::GetInt("HighScoreLevelIndex"), 5);
    EXPECT_NE(LevelObject(), bonusLevel);
    EXPECT_EQ(InstanceOf<LevelPrefabManager>().CurrentLevelPrefab->GetComponent<LevelControl>(), nullptr);
    EXPECT_NEAR(Runner().transform().position().z, 0, 1e-3f) << "the runner is back at the start";
    EXPECT_EQ(Storage().CurrentMoneyIndex(), savedBefore + taken * perGem);
    EXPECT_EQ(Preferences::GetInt("ScoreMoneyKey"), savedBefore + taken * perGem);
    EXPECT_EQ(stars.next->transform().localScale(), Vector3(0)) << "the star screen closes";

    RunFor(1.2f);
    EXPECT_EQ(panel.color.a, 0.f) << "the blackout clears";
    RunFor(3);  // the normal flow: the controls come back and the runner sets off
    EXPECT_TRUE(Runner().isPlayerRun);
    EXPECT_EQ(levelCounter.lvlText->text, "Level 6") << "the level after the bonus level";
    EXPECT_FALSE(levelCounter.bonusBadge->activeSelf());
    const tf::AnalyticsEvent* start = analyticsEvents().Last("progression");
    ASSERT_NE(start, nullptr);
    EXPECT_NE(start->ToJson().find("\"Level - 6\""), std::string::npos) << "the reports carry the same number";
}

TEST_F(EndToEndTest, ALaterLaunchStartsWithTheHintAndTheMenuAnswersBeforeTheRun) {
    Storage().SetCurrentLevelIndex(1);
    Relaunch();
    Launch();
    EXPECT_FALSE(Screens().tutorial->activeInHierarchy()) << "the panel is for the first level only";
    ASSERT_TRUE(Screens().startHint->activeInHierarchy());
    EXPECT_FALSE(Runner().isPlayerControlActive) << "the runner waits for the start";

    GameObject& shop = world().Find("RewardsMenu")->transform().Find("Screens/Shop")->gameObject();
    const Button& shopButton = *world().Find("ShopButton")->GetComponent<Button>();
    TapOn(shopButton);
    RunFrames(2);
    EXPECT_TRUE(shop.activeInHierarchy()) << "the shop button opened its screen, not the run";
    EXPECT_FALSE(Runner().isPlayerRun);
    TapOn(*shop.transform().Find("ExitButton")->gameObject().GetComponent<Button>());
    RunFrames(2);
    EXPECT_FALSE(shop.activeInHierarchy());
    EXPECT_TRUE(Screens().startHint->activeInHierarchy());

    TapOn(*Screens().startHint->GetComponent<Button>());
    RunFor(1);
    EXPECT_TRUE(Runner().isPlayerRun);
    auto corners = UILayout::WorldCorners(dynamic_cast<const RectTransform&>(shopButton.transform()));
    EXPECT_LT(corners[2].x, 0) << "the side button left the screen while the runner runs";
}

}  // namespace
}  // namespace twofold

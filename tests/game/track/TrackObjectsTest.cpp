// Track objects: spikes, enemies' plates, merges settled by position, distance hiding, jump pads,
// the gravity modifier, gravity zones, the level's coins, pickups and the simple finish flow.
#include <vector>

#include "PlayerTestScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/rewards/RewardTickets.h"
#include "game/track/Finish.h"
#include "game/track/GravitationModifier.h"
#include "game/track/GravityZone.h"
#include "game/track/HideDistant.h"
#include "game/track/JumpPlatform.h"
#include "game/track/LevelControl.h"
#include "game/track/Pickup.h"
#include "game/track/PlayerResources.h"
#include "game/track/ResourceCollector.h"
#include "game/ui/CompleteUI.h"
#include "game/ui/GameplayUI.h"

namespace twofold {
namespace {

class TrackObjectsTest : public RunnerWorld {
protected:
    PlayerControl& Running(int value) {
        PlayerControl& r = BuildScene();
        AddGround();
        for (int v = 2; v < value; v *= 2) r.IncreasePlayersValue();
        StartRunning();
        Tick();
        return r;
    }
    const Power& Row(int k) { return At(Config().settings.powersList, k); }
    // Runs until the runner passes untilZ (or the level is lost): the flight's highest point and
    // where the runner was first down again after it.
    struct Flight {
        float highest = 0, landedAt = -1;
    };
    Flight Fly(PlayerControl& r, float untilZ, float maxSeconds) {
        Flight f;
        RunUntil(
            [&] {
                const Vector3 p = r.transform().position();
                f.highest = std::max(f.highest, p.y);
                if (f.highest > 1 && p.y < 0.02f && f.landedAt < 0) f.landedAt = p.z;
                return p.z > untilZ || Lost();
            },
            maxSeconds);
        return f;
    }
};

// ---- Spikes ----

TEST_F(TrackObjectsTest, SpikesHalveTheNumberOrEndTheLevelAtTwo) {
    struct Case {
        int start, spikes;  // the runner's number, spikes in a row
        int expected;       // its number after them
        bool lost;
    } cases[] = {{2, 1, 2, true},   {4, 1, 2, false}, {2048, 1, 1024, false},
                 {16, 1, 8, false}, {8, 2, 2, false}, {8, 3, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " through " + std::to_string(c.spikes) + " spikes");
        TearDown();
        SetUp();
        PlayerControl& r = Running(c.start);
        for (int i = 0; i < c.spikes; ++i) Place("prefabs/spikes.json", {0, 0, 6.f + 6 * float(i)});
        RunFor(0.6f * float(c.spikes) + 0.5f);
        EXPECT_EQ(r.playerValue, c.expected);
        EXPECT_EQ(Lost(), c.lost);
        EXPECT_EQ(r.isPlayerControlActive, !c.lost);
        int k = r.powerIndex;
        EXPECT_EQ(2 << k, c.expected);
        EXPECT_EQ(r.BodyRenderer()->material, Row(k).powerMaterial);
        EXPECT_EQ(r.canvasPlayerNumber->text, std::to_string(c.expected));
        EXPECT_EQ(r.canvasPlayerNumberImage->color, Row(k).powerMaterial.color);
        // The plate follows the digits down, as it follows them up on a merge.
        float w = r.sizeForFourDigit.x;
        float expectedWidth = c.expected < 10     ? w / 2.5f
                              : c.expected < 100  ? w / 1.5f
                              : c.expected < 1000 ? w / 1.2f
                                                  : w;
        EXPECT_NEAR(r.rectTransform->sizeDelta().x, expectedWidth, 1e-3);
        if (c.lost) {
            RunFrames(2);
            EXPECT_TRUE(runnerAnimator().GetBool("Down"));
            EXPECT_LT(glm::length(r.playerRb->velocity()), 1e-3f);
        }
        EXPECT_EQ(Errors(), "");
    }
}

TEST_F(TrackObjectsTest, SpikesIgnoreWhatIsNotThePlayer) {
    PlayerControl& r = Running(8);
    r.gameObject().tag = "Untagged";
    Place("prefabs/spikes.json", {0, 0, 6});
    RunFor(1.f);
    EXPECT_EQ(r.playerValue, 8);
}

// ---- Enemies ----

TEST_F(TrackObjectsTest, AnEnemyNumberOutsideThePowerTableIsALoadError) {
    EnemyControl enemy;
    for (int value : {1, 2, 2048}) {
        enemy.enemyValue = value;
        EXPECT_EQ(TypeOf<EnemyControl>().validate(&enemy), "") << value;
    }
    for (int value : {0, -5, 4096, 2147483647}) {
        enemy.enemyValue = value;
        EXPECT_EQ(TypeOf<EnemyControl>().validate(&enemy),
                  "enemyValue must be from 1 to 2048, got " + std::to_string(value));
    }
}

TEST_F(TrackObjectsTest, EnemyPlateShowsItsNumberInItsRowColour) {
    BuildScene();
    struct Case {
        int value, row;
    } cases[] = {{2, 0}, {16, 3}, {2048, 10}, {6, 0}};  // 6 is not in the table: the index stays 0
    std::vector<EnemyControl*> enemies;
    for (const Case& c : cases) enemies.push_back(&PlaceEnemy(c.value, {0, 0, 20}));
    Tick();
    for (size_t i = 0; i < enemies.size(); ++i) {
        EXPECT_EQ(enemies[i]->powerIndex, cases[i].row) << cases[i].value;
        EXPECT_EQ(enemies[i]->back->text, std::to_string(cases[i].value));
        EXPECT_EQ(enemies[i]->canvasEnemyNumberImage->color, Row(cases[i].row).powerMaterial.color);
    }
}

TEST_F(TrackObjectsTest, MergeWithARunnerAlreadyPastCompletesAtOnce) {
    PlayerControl& r = Running(4);
    EnemyControl& enemy = PlaceEnemy(4, {0, 0, -5});  // behind the runner
    Tick();
    enemy.Merge(r.playerRb);
    EXPECT_EQ(r.playerValue, 8) << "in the same frame";
    EXPECT_FALSE(enemy.gameObject().activeSelf());
}

// ---- Distance hiding ----

TEST_F(TrackObjectsTest, HideDistantShowsOnlyWithinTheDistance) {
    GameObject* cam = world().CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    const float configured = Config().settings.distanceToAppear;
    ASSERT_GT(configured, 40) << "the test needs the configured distance above the component's own 40";
    auto make = [&](float z) {
        GameObject* enemy = Place("prefabs/enemy.json", {0, 0, z});
        return enemy->GetComponent<HideDistant>();
    };
    HideDistant* near = make(30);           // within both distances
    HideDistant* between = make(50);        // beyond 40, within the configured one
    HideDistant* exact = make(configured);  // exactly at the distance: hidden
    Tick();                                 // the first check uses the component's 40
    EXPECT_TRUE(near->objRenderer->activeSelf());
    EXPECT_FALSE(between->objRenderer->activeSelf());
    EXPECT_FALSE(exact->objRenderer->activeSelf());
    Tick();  // later checks use the configuration's distance
    EXPECT_TRUE(between->objRenderer->activeSelf());
    EXPECT_FALSE(exact->objRenderer->activeSelf());
    EXPECT_EQ(exact->distance, configured);
}

TEST_F(TrackObjectsTest, HideDistantNarrowsThePlateByDigits) {
    struct Case {
        std::string text;
        float factor;  // the layout width is divided by it
    } cases[] = {{"8", 2.5f}, {"16", 1.5f}, {"128", 1.2f}, {"1024", 1}, {"", 1}};
    for (const Case& c : cases) {
        GameObject* plate = world().CreateObject("Plate");
        GameObject* back = world().CreateObject("Back", &plate->transform(), true);
        auto* image = back->AddComponent<Image>();
        auto* rt = static_cast<RectTransform*>(&back->transform());
        rt->SetSizeDelta({150, 70});
        world().CreateObject("Text", &back->transform(), true)->AddComponent<Text>()->text = c.text;
        GameObject* holder = world().CreateObject("Holder");
        holder->SetActive(false);
        auto* hide = holder->AddComponent<HideDistant>();
        hide->objRenderer = plate;
        holder->SetActive(true);
        Tick();
        EXPECT_NEAR(rt->sizeDelta().x, 150 / c.factor, 1e-3) << '"' << c.text << '"';
        EXPECT_EQ(rt->sizeDelta().y, 70);
        (void)image;
    }
}

// ---- Jump pad and gravity ----

TEST_F(TrackObjectsTest, JumpPadLaunchesTheFirstPlayerBodyOnce) {
    GameObject* pad = Place("prefabs/jump_platform.json", {0, 0, 5});
    auto* jump = pad->GetComponent<JumpPlatform>();
    GameObject* body = world().CreateObject("Body");
    body->tag = "Player";
    body->transform().SetPosition({0, 0.3f, 0});
    auto* rb = body->AddComponent<Rigidbody>();
    rb->useGravity = false;
    body->AddComponent<BoxCollider>()->center = {0, 0, 0};
    rb->SetVelocity({0, 0, 10});
    RunFor(1.f);
    EXPECT_TRUE(jump->notUsed);
    EXPECT_NEAR(rb->velocity().y, jump->jumpForce * Time::fixedDeltaTime, 1e-3);
    // Back over the pad: nothing more.
    rb->SetVelocity({0, 0, 0});
    body->transform().SetPosition({0, 0.3f, 0});
    RunFrames(2);
    rb->SetVelocity({0, 0, 10});
    RunFor(1.f);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-4);
}

TEST_F(TrackObjectsTest, AJumpPadCarriesTheRunnerOverWhatStandsBehindItAndItLandsRunning) {
    PlayerControl& r = Running(2);
    Place("prefabs/jump_platform.json", {0, 0, 6});
    PlaceEnemy(16, {0, 0, 12});
    Place("prefabs/spikes.json", {0, 0, 15});
    const auto [highest, landedAt] = Fly(r, 30, 5);
    EXPECT_FALSE(Lost()) << "the enemy and the spikes behind the pad are flown over";
    EXPECT_EQ(r.playerValue, 2);
    EXPECT_GT(highest, 3.f);
    EXPECT_GT(landedAt, 16.f);
    EXPECT_LT(landedAt, 21.f) << "down again before the next row of a level";
    EXPECT_NEAR(r.transform().position().y, 0, 0.02f);
    EXPECT_NEAR(r.playerRb->velocity().z, r.speedMotion, 1e-3f) << "still running";
}

TEST_F(TrackObjectsTest, GravityModifierPullsOnlyWhileFallingOffTheGround) {
    struct Case {
        bool onGround;
        float vy;
        bool pulled;
    } cases[] = {{false, -1, true}, {false, 1, false}, {true, -1, false}};
    for (const Case& c : cases) {
        GameObject* go = world().CreateObject("Falling");
        go->transform().SetPosition({0, 50, 0});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->useGravity = false;
        go->AddComponent<BoxCollider>();
        go->SetActive(false);
        auto* mod = go->AddComponent<GravitationModifier>();
        mod->addToGravForce = 1000;
        mod->rbToModifie = rb;
        mod->onGround = c.onGround;
        go->SetActive(true);
        Tick(Time::fixedDeltaTime);  // started
        mod->onGround = c.onGround;
        rb->SetVelocity({0, c.vy, 0});
        Tick(Time::fixedDeltaTime);  // one fixed step
        // Acceleration of addToGravForce * h over a step of h: the speed changes by addToGravForce * h^2.
        float h = Time::fixedDeltaTime;
        EXPECT_NEAR(rb->velocity().y, c.vy - (c.pulled ? 1000 * h * h : 0), 1e-4)
            << "onGround " << c.onGround << ", vy " << c.vy;
        world().Destroy(go);
    }
}

// ---- Gravity zones ----

TEST_F(TrackObjectsTest, AGravityZoneScalesTheFallOfAPlayerBodyOnlyWhileItIsInside) {
    struct Case {
        float scale;
        const char* tag;
        float pull;  // share of gravity felt inside
    } cases[] = {{0.5f, "Player", 0.5f}, {2, "Player", 2}, {0.5f, "Untagged", 1}};
    const float g = -Physics::gravity().y, h = Time::fixedDeltaTime;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " in a zone of " + std::to_string(c.scale));
        GameObject* zone = Place("prefabs/gravity_zone.json", {0, 0, 0});
        auto* gz = zone->GetComponent<GravityZone>();
        gz->gravityScale = c.scale;
        GameObject* go = world().CreateObject("Falling");
        go->tag = c.tag;
        go->transform().SetPosition({0, 12, 10});
        auto* rb = go->AddComponent<Rigidbody>();
        go->AddComponent<BoxCollider>();
        RunFrames(3);  // in, and pulled
        EXPECT_EQ(gz->Holds(*rb), c.tag == std::string("Player"));
        rb->SetVelocity({0, 0, 0});
        Tick(h);
        EXPECT_NEAR(rb->velocity().y, -g * c.pull * h, 1e-3f) << "inside";
        // Out of the zone: the usual pull again.
        go->transform().SetPosition({0, 12, 60});
        RunFrames(3);
        EXPECT_FALSE(gz->Holds(*rb));
        rb->SetVelocity({0, 0, 0});
        Tick(h);
        EXPECT_NEAR(rb->velocity().y, -g * h, 1e-3f) << "outside";
        world().Destroy(go);
        world().Destroy(zone);
        RunFrames(1);
    }
}

TEST_F(TrackObjectsTest, AGravityZoneScalesTheRunnersQuickerFallToo) {
    // Falling off the ground: gravity and the runner's own extra pull, both halved in a zone of 0.5.
    PlayerControl& r = Running(2);
    Place("prefabs/gravity_zone.json", {0, 0, 0});
    auto* extra = r.GetComponent<GravitationModifier>();
    r.transform().SetPosition({0, 6, r.transform().position().z});
    RunFrames(3);
    extra->onGround = false;
    r.playerRb->SetVelocity({0, -1, r.speedMotion});
    const float h = Time::fixedDeltaTime;
    Tick(h);
    const float usual = -Physics::gravity().y + extra->addToGravForce * h;
    EXPECT_NEAR(r.playerRb->velocity().y, -1 - 0.5f * usual * h, 1e-3f);
}

TEST_F(TrackObjectsTest, AJumpPadInALowGravityZoneFliesOverTheNextRowToo) {
    // Rows 14.5 apart as in the levels: a pad 6 short of a 16, a 16 on the next row, a 32 on the one after.
    struct Case {
        bool zone;
        bool lost;               // the 16 on the next row is met at 2
        float landFrom, landTo;  // where the runner is down again
    } cases[] = {{false, true, 16, 21}, {true, false, 30, 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone ? "in a zone" : "no zone");
        TearDown();
        SetUp();
        PlayerControl& r = Running(2);
        if (c.zone) Place("prefabs/gravity_zone.json", {0, 0, 4});
        Place("prefabs/jump_platform.json", {0, 0, 6});
        PlaceEnemy(16, {0, 0, 12});
        PlaceEnemy(16, {0, 0, 26.5f});
        PlaceEnemy(32, {2.7f, 0, 41});
        const auto [highest, landedAt] = Fly(r, 38, 8);
        EXPECT_EQ(Lost(), c.lost);
        EXPECT_GT(landedAt, c.landFrom);
        EXPECT_LT(landedAt, c.landTo);
        if (c.zone) {
            EXPECT_GT(highest, 7.f) << "higher as well as farther";
            EXPECT_EQ(r.playerValue, 2);
            EXPECT_NEAR(r.playerRb->velocity().z, r.speedMotion, 1e-3f) << "still running";
        }
    }
}

// ---- Coins and pickups ----

TEST_F(TrackObjectsTest, LevelCoinsGoToTheSavedTotal) {
    BuildScene();
    StorageManager& storage = InstanceOf<StorageManager>();
    storage.SetCurrentMoneyIndex(100);
    money().AddMoney(5);
    money().AddMoney(5);
    EXPECT_EQ(money().moneyCollectedThisLevel, 10);
    money().AddMoneyToStorage();
    EXPECT_EQ(storage.CurrentMoneyIndex(), 110);
}

TEST_F(TrackObjectsTest, PickupsAreTakenOnce) {
    PlayerControl& r = Running(2);
    // A resource is counted by the runner's collector into the level's count, once per pickup,
    // and pays the collector's coins.
    auto* resources = world().CreateObject("BonusLevel")->AddComponent<PlayerResources>();
    const int perResource = r.GetComponent<ResourceCollector>()->coinsPerResource;
    GameObject* resource = Place("prefabs/resource.json", {0, 0, 6});
    // A coin pays into the level's coins, a key into the saved keys, once each.
    GameObject* coin = Place("prefabs/coin.json", {0, 0, 9});
    GameObject* key = Place("prefabs/key.json", {0, 0, 12});
    const int before = money().moneyCollectedThisLevel;
    RunFor(1.6f);
    EXPECT_EQ(resources->resourceQuantity, 1);
    EXPECT_FALSE(resource->activeSelf());
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_FALSE(key->activeSelf());
    EXPECT_EQ(money().moneyCollectedThisLevel, before + perResource + 1);
    EXPECT_EQ(RewardTickets::Count(Pickup::kKeysTicket), 1);

    coin->GetComponent<Pickup>()->Collect();
    key->GetComponent<Pickup>()->Collect();
    EXPECT_EQ(money().moneyCollectedThisLevel, before + perResource + 1) << "a coin pays once";
    EXPECT_EQ(RewardTickets::Count(Pickup::kKeysTicket), 1) << "a key counts once";
    resource->SetActive(true);
    r.GetComponent<ResourceCollector>()->ResourceCollect(resource);
    EXPECT_EQ(resources->resourceQuantity, 2);
}

// ---- The simple level flow ----

TEST_F(TrackObjectsTest, BonusStarsFollowTheShareOfPickupsTaken) {
    Running(2);
    world().CreateObject("StarScreen")->AddComponent<CompleteUI>();
    struct Case {
        int taken;
        std::vector<float> shares;
        int stars;  // -1: the star screen's own count stays
    };
    // Five pickups; one star for the finish, two from 40 %, three from 80 %.
    const Case cases[] = {{0, {0, 0.4f, 0.8f}, 1}, {1, {0, 0.4f, 0.8f}, 1}, {2, {0, 0.4f, 0.8f}, 2},
                          {4, {0, 0.4f, 0.8f}, 3}, {5, {0, 0.4f, 0.8f}, 3}, {3, {}, -1}};
    for (const Case& c : cases) {
        GameObject* level = world().CreateObject("Bonus");
        level->SetActive(false);
        for (int i = 0; i < 5; ++i) {
            GameObject* gem = world().CreateObject("Gem", &level->transform());
            gem->tag = "Resource";
            gem->AddComponent<SphereCollider>()->isTrigger = true;
        }
        level->AddComponent<PlayerResources>();
        auto* flow = level->AddComponent<LevelControl>();
        flow->starShares = c.shares;
        level->SetActive(true);
        level->GetComponent<PlayerResources>()->resourceQuantity = c.taken;
        EXPECT_EQ(flow->PickupsInLevel(), 5);
        EXPECT_EQ(flow->StarsEarned(), c.stars) << c.taken << " taken";
        world().Destroy(level);
        Tick();
    }
}

TEST_F(TrackObjectsTest, FinishPullsTheRunnerInAndOpensThePanelASecondLater) {
    PlayerControl& r = Running(2);
    // The counter and the star screen, with what they draw.
    GameObject* counter = world().CreateObject("Counter", nullptr, true);
    auto* label = world().CreateObject("Label", &counter->transform(), true)->AddComponent<Text>();
    auto* gameplay = counter->AddComponent<GameplayUI>();
    gameplay->text = label;
    GameObject* panel = world().CreateObject("Panel", nullptr, true);
    panel->SetActive(false);
    auto* complete = panel->AddComponent<CompleteUI>();
    complete->background = world().CreateObject("Background", &panel->transform(), true)->AddComponent<Image>();
    complete->levelComplete = world().CreateObject("Banner", &panel->transform(), true)->AddComponent<Image>();
    GameObject* next = world().CreateObject("Next", &panel->transform(), true);
    next->AddComponent<Image>();
    complete->next = next->AddComponent<Button>();
    panel->SetActive(true);
    complete->background->transform().SetLocalScale(Vector3(0));

    GameObject* line = world().CreateObject("FinishLine");
    line->transform().SetPosition({0, 1, 8});
    line->SetActive(false);
    line->AddComponent<BoxCollider>()->isTrigger = true;
    auto* finish = line->AddComponent<Finish>();
    GameObject* centre = world().CreateObject("Centre");
    centre->transform().SetPosition({2, 5, 12});
    finish->finalPlayerPos = &centre->transform();
    GameObject* flow = world().CreateObject("Flow");
    flow->SetActive(false);
    auto* control = flow->AddComponent<LevelControl>();
    control->finish = finish;
    control->gameplayUI = gameplay;
    finish->levelControl = control;
    flow->SetActive(true);
    // A level cannot point at the scene: the runner and the star screen are found there.
    EXPECT_EQ(control->playerControl.Get(), &r);
    EXPECT_EQ(control->completeUI.Get(), complete);
    line->SetActive(true);
    label->gameObject().SetActive(false);

    Tap(540, 900);
    EXPECT_TRUE(control->levelStarted);
    EXPECT_TRUE(label->gameObject().activeSelf()) << "the counter shows once the level starts";

    ASSERT_TRUE(RunUntil([&] { return Tweens::IsTweening(r.playerRb.Get()); }, 2)) << "the finish pulls the body";
    EXPECT_FALSE(label->gameObject().activeSelf());
    EXPECT_FALSE(r.isPlayerControlActive) << "the runner stops at the finish, so the pull is not fought";
    EXPECT_FALSE(r.isPlayerRun);
    float y = r.playerRb->position().y;
    RunFor(0.9f);
    EXPECT_EQ(complete->background->transform().localScale(), Vector3(0)) << "the panel waits a second";
    RunFor(0.3f);
    Vector3 p = r.playerRb->position();
    EXPECT_NEAR(p.x, 2, 0.05f);
    EXPECT_NEAR(p.z, 12, 0.05f);
    EXPECT_NEAR(p.y, y, 0.05f) << "the body keeps its height";
    RunFor(0.5f);
    EXPECT_GT(complete->background->transform().localScale().x, 0) << "the panel opens";
}

}  // namespace
}  // namespace twofold

// The boss fight: the troop per number and its formation, the pool, and who wins.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "PlayerTestScene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "game/track/AttackerAnimation.h"
#include "game/track/Boss.h"
#include "game/track/BossFight.h"
#include "game/track/BossFightCameraView.h"
#include "game/track/CombatAreaCentre.h"
#include "game/track/FightReach.h"
#include "game/track/ObjectPool.h"

namespace twofold {
namespace {

constexpr float kArena = 10;  // z of the "StartBossCollider" volume in these tests

class BossFightTest : public RunnerWorld {
protected:
    // The runner at `value` running into an arena at z = 10 with a boss of `health` beyond it.
    PlayerControl& Fight(int value, int health) {
        PlayerControl& r = BuildScene();
        AddGround();
        for (int v = 2; v < value; v *= 2) r.IncreasePlayersValue();
        Place("prefabs/arena.json", {0, 0, kArena});
        boss_ = Place("prefabs/boss.json", {0, 0, kArena + 34})->GetComponent<Boss>();
        boss_->health = health;
        StartRunning();
        Tick();
        return r;
    }
    // Runs until the troop has formed (StartBattle + 2 s); returns false if it never did.
    bool RunToFormation() {
        return RunUntil([&] { return boss().needToRun || Lost(); }, 6);
    }
    Boss& boss() { return *boss_; }
    ObjectPool& pool() { return *runner().GetComponent<ObjectPool>(); }
    int ActiveAttackers() {
        int n = 0;
        for (auto& a : pool().pool) n += a->activeSelf() ? 1 : 0;
        return n;
    }
    static Collision Touch(GameObject& other) {
        Collision c;
        c.gameObject = &other;
        c.transform = &other.transform();
        return c;
    }

private:
    Ref<Boss> boss_;
};

// ---- Formation rules ----

TEST_F(BossFightTest, TenAttackersPerDoublingAboveTwo) {
    struct Case {
        int value, attackers;
    } cases[] = {{2, 0},    {4, 10},   {8, 20},   {16, 30},   {32, 40},   {64, 50},
                 {128, 60}, {256, 70}, {512, 80}, {1024, 90}, {2048, 100}};
    for (const Case& c : cases) EXPECT_EQ(BossFight::AttackersFor(c.value), c.attackers) << c.value;
}

TEST_F(BossFightTest, RowOffsetsAlternateOutward) {
    const int expected[] = {0, 1, -2, 3, -4, 5, -6, 7, -8, 9};
    int x = 0;
    for (int want : expected) {
        EXPECT_EQ(x, want);
        x = BossFight::NextOffsetX(x);
    }
}

TEST_F(BossFightTest, PoolMakesItsAttackersOnceUnderTheCamera) {
    BuildScene();
    ASSERT_EQ(pool().pool.size(), 101u);
    Transform& cam = Camera::main()->transform();
    for (auto& a : pool().pool) {
        ASSERT_TRUE(a);
        EXPECT_FALSE(a->activeSelf());
        EXPECT_EQ(a->transform().parent(), &cam);
        EXPECT_TRUE(a->CompareTag("Attacker"));
    }
    EXPECT_EQ(Attacker::attackersAmount, 0) << "nothing is counted until a fight takes them";
}

TEST_F(BossFightTest, FormationStandsInRowsAheadOfTheRunner) {
    PlayerControl& r = Fight(8, 5);
    ASSERT_TRUE(RunUntil([&] { return !rig().follow; }, 3)) << "leaving the volume stops the rig following";
    const Vector3 at = r.transform().position();
    EXPECT_FALSE(r.isPlayerRun);
    EXPECT_FALSE(r.isPlayerControlActive);
    RunFor(1.6f);
    Transform& view = InstanceOf<BossFightCameraView>().transform();
    EXPECT_NEAR(glm::distance(rig().transform().position(), view.position()), 0, 1e-3)
        << "the camera swung to the arena view";
    EXPECT_FALSE(boss().needToRun);
    ASSERT_TRUE(RunToFormation());
    EXPECT_EQ(ActiveAttackers(), 20);
    EXPECT_EQ(Attacker::attackersAmount, 20);
    EXPECT_FALSE(r.BodyRenderer()->enabled());
    EXPECT_FALSE(r.canvasPlayerNumber->enabled());
    EXPECT_FALSE(r.canvasPlayerNumberImage->enabled());
    EXPECT_EQ(r.transform().position(), Vector3(0));
    EXPECT_EQ(r.GetComponent<BossFight>()->offsetX, 0);

    // Each attacker's place is where its collider comes on (the end of its formation tween).
    const int offsets[] = {0, 1, -2, 3, -4, 5, -6, 7, -8, 9};
    std::vector<Vector3> places(20);
    std::vector<bool> placed(20, false);
    RunUntil(
        [&] {
            bool all = true;
            for (int i = 0; i < 20; ++i) {
                GameObject& a = *pool().pool[size_t(i)];
                if (!placed[size_t(i)] && a.GetComponent<CapsuleCollider>()->enabled()) {
                    placed[size_t(i)] = true;
                    places[size_t(i)] = a.transform().position();
                }
                all = all && placed[size_t(i)];
            }
            return all;
        },
        1);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(placed[size_t(i)]) << "attacker " << i << " never reached its place";
        float x = at.x + float(offsets[i % 10]), z = at.z + 2 + float(i / 10);
        EXPECT_NEAR(places[size_t(i)].x, x, 0.3f + 1e-3) << i;
        EXPECT_NEAR(places[size_t(i)].z, z, 0.3f + 1e-3) << i;
    }
    EXPECT_FALSE(pool().pool[20]->activeSelf());
    // On their way to the centre they run (their walk moves the transform, not the body).
    RunFor(0.3f);
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(pool().pool[size_t(i)]->GetComponent<AttackerAnimation>()->attackerAnimator->GetBool("Run/Stay"))
            << i;
    EXPECT_EQ(Errors(), "");
}

TEST_F(BossFightTest, FullPowerFillsTenRowsAndLeavesOneInThePool) {
    Fight(2048, 5);
    ASSERT_TRUE(RunToFormation());
    EXPECT_EQ(ActiveAttackers(), 100);
    EXPECT_FALSE(pool().pool[100]->activeSelf());
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(pool().pool[size_t(i)]->GetComponentInChildren<SkinnedMeshRenderer>()->material,
                  runner().BodyRenderer()->material)
            << "attackers wear the runner's body material";
}

TEST_F(BossFightTest, LayoutsThatCannotHoldAFightAreRefused) {
    Boss boss;
    ObjectPool pool;
    EXPECT_EQ(boss.Validate(), "");
    EXPECT_EQ(pool.Validate(), "");
    boss.health = 0;
    pool.poolSize = 99;
    EXPECT_NE(boss.Validate(), "");
    EXPECT_NE(pool.Validate(), "") << "a runner at 2048 needs 100 attackers";
}

TEST_F(BossFightTest, FightersWhoseCollidersCannotMeetAreRefused) {
    // An attacker's and the boss's capsule must take in a point of their axis within the first
    // unit above their feet: that is where the fight's contacts happen.
    struct Case {
        Vector3 center;
        float radius, height;
        int direction;
        bool fine;
    } cases[] = {
        {{0, 0.7f, 0}, 0.3f, 1.2f, 1, true},      // the shipped attacker
        {{0, 2.7f, 0}, 1.8f, 5.4f, 1, true},      // the shipped boss
        {{0, 0.7f, 0}, 0.0001f, 1.2f, 1, true},   // thin, but at its feet (the fight's stall rule ends it)
        {{0, 1.2f, 0}, 0.3f, 0.2f, 1, true},      // a ball touching the band's top
        {{0, 1.31f, 0}, 0.3f, 0.6f, 1, false},    // a ball just above it
        {{0, 2048, 0}, 0.3f, 1.2f, 1, false},     // floating over the arena (found by the play fuzz)
        {{0, -1, 0}, 0.3f, 1.2f, 1, false},       // under the ground
        {{2048, 0.7f, 0}, 0.3f, 1.2f, 1, false},  // far to a side
        {{0, 0.5f, 2}, 0.3f, 1.2f, 1, false},     // ahead of its feet, out of reach
        {{0, 0.5f, 2}, 0.3f, 4.2f, 2, true},      // ... but lying along z back over them
    };
    for (const Case& c : cases) {
        for (const char* prefab : {"prefabs/attacker.json", "prefabs/boss.json"}) {
            GameObject* fighter = Spawn(prefab);
            auto* capsule = fighter->GetComponent<CapsuleCollider>();
            capsule->center = c.center;
            capsule->radius = c.radius;
            capsule->height = c.height;
            capsule->direction = c.direction;
            std::string problem = fighter->GetComponent<Attacker>() ? fighter->GetComponent<Attacker>()->Validate()
                                                                    : fighter->GetComponent<Boss>()->Validate();
            EXPECT_EQ(problem.empty(), c.fine) << prefab << " center y " << c.center.y << ": " << problem;
            if (!c.fine) {
                EXPECT_NE(problem.find("CapsuleCollider (center ["), std::string::npos) << problem;
            }
        }
    }
    GameObject* bare = world().CreateObject("Bare");
    EXPECT_NE(FightReach::Problem(*bare, "an attacker").find("needs a CapsuleCollider"), std::string::npos);
}

TEST_F(BossFightTest, AFloatingAttackerPrefabIsRefusedWithItsFileAndField) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("twofold-floating-attacker-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(Assets::Root(), dir, fs::copy_options::recursive);
    const fs::path original = Assets::Root();
    auto doc = nlohmann::json::parse(Assets::ReadText("prefabs/attacker.json"));
    bool moved = false;
    for (auto& c : doc["root"]["components"])
        if (c["type"] == "CapsuleCollider") {
            c["center"] = {0, 2048, 0};
            moved = true;
        }
    ASSERT_TRUE(moved) << "the attacker prefab has no CapsuleCollider";
    std::ofstream(dir / "prefabs/attacker.json", std::ios::trunc) << doc.dump(2);
    Assets::SetRoot(dir);
    auto problems = Assets::CheckFiles({"prefabs/attacker.json"}, false);
    Assets::SetRoot(original);
    fs::remove_all(dir);
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_EQ(problems[0].rfind("prefabs/attacker.json: root.components[", 0), 0u) << problems[0];
    EXPECT_NE(problems[0].find("center [0, 2048, 0]"), std::string::npos) << problems[0];
}

// ---- Outcomes ----

TEST_F(BossFightTest, HealthGoneFirstWinsFiveSecondsLater) {
    Fight(4, 5);
    ASSERT_TRUE(RunToFormation());
    ASSERT_TRUE(RunUntil([&] { return boss().health <= 0; }, 15)) << "health left: " << boss().health << Errors();
    EXPECT_FALSE(Lost());
    EXPECT_EQ(Attacker::attackersAmount, 5) << "the fifth contact won";
    EXPECT_EQ(ActiveAttackers(), 5);
    EXPECT_EQ(InstanceOf<LvlUI>().confetti->isPlaying(), true);
    EXPECT_EQ(boss().slider->value(), 0);
    RunFor(1.f);
    for (auto& a : pool().pool)
        if (a->activeSelf()) {
            Animator& anim = *a->GetComponent<AttackerAnimation>()->attackerAnimator;
            EXPECT_FALSE(anim.GetBool("Run/Stay"));
            EXPECT_TRUE(anim.IsInState("Chicken") || anim.GetBool("Chicken"));
        }
    EXPECT_FALSE(Won());
    RunFor(4.1f);
    EXPECT_TRUE(Won());
    EXPECT_EQ(ActiveAttackers(), 0) << "the win returns every attacker to the pool";
    EXPECT_EQ(log().Count(LogLevel::Info, LevelManager::kWinLine), 1);
}

TEST_F(BossFightTest, AttackersGoneFirstLoseAtTheLastContact) {
    Fight(4, 12);
    ASSERT_TRUE(RunToFormation());
    ASSERT_TRUE(RunUntil([&] { return Lost(); }, 15)) << "health left: " << boss().health << Errors();
    EXPECT_EQ(boss().health, 2);
    EXPECT_EQ(Attacker::attackersAmount, 0);
    EXPECT_EQ(ActiveAttackers(), 0);
    RunFor(6.f);
    EXPECT_FALSE(Won());
    EXPECT_EQ(log().Count(LogLevel::Info, LevelManager::kLoseLine), 1) << "lost once";
}

TEST_F(BossFightTest, NoAttackersLoseWhenTheBossReachesTheCentre) {
    Fight(2, 5);
    ASSERT_TRUE(RunToFormation());
    EXPECT_EQ(ActiveAttackers(), 0);
    EXPECT_FALSE(Lost()) << "the boss is still on its way";
    ASSERT_TRUE(RunUntil([&] { return Lost(); }, 5));
    EXPECT_FALSE(boss().needToRun);
    EXPECT_EQ(boss().health, 5);
    RunFor(3.f);
    EXPECT_EQ(log().Count(LogLevel::Info, LevelManager::kLoseLine), 1);
}

TEST_F(BossFightTest, AFightNobodyCanDecideIsLostOnceNothingHasMovedForAWhile) {
    // Colliders that never meet (here the troop's, lifted far over the arena): the troop walks to
    // the centre and stands there, the boss stands in front of it, and no contact can ever come.
    Fight(8, 5);
    for (auto& a : pool().pool) a->GetComponent<CapsuleCollider>()->center = {0, 2048, 0};
    ASSERT_TRUE(RunToFormation());
    EXPECT_EQ(ActiveAttackers(), 20);
    RunFor(Boss::kStallSeconds);
    EXPECT_FALSE(Lost()) << "the troop and the boss are still walking in";
    ASSERT_TRUE(RunUntil([&] { return Lost(); }, 3 * Boss::kStallSeconds)) << Errors();
    EXPECT_EQ(boss().health, 5);
    EXPECT_EQ(ActiveAttackers(), 0) << "the troop goes back to the pool";
    for (auto& a : pool().pool) EXPECT_FALSE(a->GetComponent<CapsuleCollider>()->enabled());
    RunFor(2 * Boss::kStallSeconds);
    EXPECT_FALSE(Won());
    EXPECT_EQ(log().Count(LogLevel::Info, LevelManager::kLoseLine), 1) << "lost once";
}

TEST_F(BossFightTest, ABossThatCannotWalkToTheCentreStillEndsAFightWithoutAttackers) {
    Fight(2, 5);
    boss().moveSpeed = 0;
    ASSERT_TRUE(RunToFormation());
    RunFor(Boss::kStallSeconds - 0.5f);
    EXPECT_FALSE(Lost());
    ASSERT_TRUE(RunUntil([&] { return Lost(); }, 1)) << Errors();
    RunFor(3.f);
    EXPECT_EQ(log().Count(LogLevel::Info, LevelManager::kLoseLine), 1);
}

TEST_F(BossFightTest, OnlyAttackersWithHealthLeftCount) {
    Fight(4, 2);
    Tick();
    GameObject* stranger = world().CreateObject("Stranger");
    boss().OnCollisionEnter(Touch(*stranger));
    EXPECT_EQ(boss().health, 2) << "an untagged object is not an attacker";
    GameObject* a = pool().EnableObjectInPool();
    ASSERT_NE(a, nullptr);
    boss().OnCollisionEnter(Touch(*a));
    EXPECT_EQ(boss().health, 1);
    EXPECT_FALSE(a->activeSelf()) << "spent";
    boss().health = 0;
    GameObject* b = pool().EnableObjectInPool();
    boss().OnCollisionEnter(Touch(*b));
    EXPECT_EQ(boss().health, 0);
    EXPECT_TRUE(b->activeSelf()) << "after the win contacts change nothing";
}

TEST_F(BossFightTest, AnAttackerWalksOnlyOnceItsColliderIsOn) {
    Fight(4, 5);
    GameObject* a = pool().EnableObjectInPool();
    ASSERT_NE(a, nullptr);
    a->transform().SetParent(nullptr);
    a->transform().SetPosition({3, 0, kArena + 5});
    EXPECT_FALSE(a->GetComponent<CapsuleCollider>()->enabled());
    RunFor(0.5f);
    Vector3 p = a->transform().position();
    EXPECT_NEAR(p.x, 3, 1e-3);
    EXPECT_NEAR(p.z, kArena + 5, 1e-3);
    Vector3 centre = InstanceOf<CombatAreaCentre>().transform().position();
    float before = glm::distance(p, centre);
    runner().GetComponent<BossFight>()->ActivateCollider(a);
    RunFor(0.5f);
    EXPECT_LT(glm::distance(a->transform().position(), centre), before - 1.5f) << "walks toward the centre";
}

TEST_F(BossFightTest, ASpentAttackerComesBackFromThePoolStandingStill) {
    Fight(4, 5);
    GameObject* a = pool().EnableObjectInPool();
    a->GetComponent<CapsuleCollider>()->SetEnabled(true);
    boss().OnCollisionEnter(Touch(*a));  // spent with its collider on
    ASSERT_FALSE(a->activeSelf());
    GameObject* again = pool().EnableObjectInPool();
    ASSERT_EQ(again, a) << "the first inactive attacker in pool order";
    EXPECT_FALSE(again->GetComponent<CapsuleCollider>()->enabled()) << "it waits for its formation tween";
}

}  // namespace
}  // namespace twofold

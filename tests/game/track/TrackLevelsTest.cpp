// The level templates: each is a LevelPrefab with a track, an arena and a boss, grows on the one
// before it, and can be won: a path of punches and merges exists (checked on the layout) and a
// runner steered along it beats the boss (played).
#include <algorithm>
#include <cmath>
#include <map>

#include "PlayerTestScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/core/LevelPrefab.h"
#include "game/core/LevelPrefabManager.h"
#include "game/track/Boss.h"
#include "game/track/BossFight.h"
#include "game/track/BossFightCameraView.h"
#include "game/track/CombatAreaCentre.h"
#include "game/track/GravityZone.h"
#include "game/track/JumpPlatform.h"
#include "game/track/SpikesHit.h"

namespace twofold {
namespace {

constexpr int kLevels = 40;

std::string LevelPath(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "levels/level%02d.json", i);
    return name;
}

// What a row of the track does to a runner that meets it.
struct Hazard {
    float x, halfWidth;
    int value;        // 0: spikes, -1: a jump pad in a gravity zone
    float reach = 0;  // a pad in a zone: its flight clears every row up to this z
};
struct Row {
    float z;
    std::vector<Hazard> hazards;
};

// The rows of a level template: enemies' hit volumes and spikes, grouped by z. What stands in a
// jump pad's lane from 2 to 10 units past it is flown over: it is left out, the pad's lane is clear.
// A pad in a gravity zone is a row of its own: its flight clears whatever the rows up to its reach
// hold (in a zone of half the pull, 24 units past the pad, as scripts/levels steps the flight).
std::vector<Row> RowsOf(const GameObject& level) {
    std::vector<Row> rows;
    std::vector<Vector3> pads;
    std::vector<std::pair<Vector3, float>> zonedPads;  // and their reach
    for (auto* pad : level.GetComponentsInChildren<JumpPlatform>(true)) {
        const Vector3 at = pad->transform().position();
        float scale = 1;
        for (auto* zone : level.GetComponentsInChildren<GravityZone>(true)) {
            const auto* box = zone->GetComponent<BoxCollider>();
            const float z0 = zone->transform().position().z + box->center.z - box->size.z / 2;
            if (at.z >= z0 && at.z <= z0 + box->size.z) scale = zone->gravityScale;
        }
        if (scale == 1) pads.push_back(at);
        else zonedPads.push_back({at, at.z + 2 + 11 / scale});
    }
    auto add = [&](const Transform& at, float halfWidth, int value, float reach = 0) {
        float z = at.position().z;
        for (const Vector3& pad : pads)
            if (std::fabs(at.position().x - pad.x) < 1.2f && z > pad.z + 2 && z < pad.z + 10) return;
        auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return std::fabs(r.z - z) < 0.5f; });
        if (it == rows.end()) {
            rows.push_back({z, {}});
            it = rows.end() - 1;
        }
        it->hazards.push_back({at.position().x, halfWidth, value, reach});
    };
    for (auto* e : level.GetComponentsInChildren<EnemyControl>(true)) {
        auto* hit = e->transform().Find("Hit");
        auto* box = hit ? hit->gameObject().GetComponent<BoxCollider>() : nullptr;
        if (box) add(hit->transform(), box->size.x * hit->lossyScale().x / 2, e->enemyValue);
    }
    for (auto* s : level.GetComponentsInChildren<SpikesHit>(true)) {
        auto* box = s->GetComponent<BoxCollider>();
        if (box) add(s->transform(), box->size.x * s->transform().lossyScale().x / 2, 0);
    }
    for (auto* pad : level.GetComponentsInChildren<JumpPlatform>(true))
        for (const auto& [at, reach] : zonedPads)
            if (pad->transform().position() == at) {
                auto* box = pad->GetComponent<BoxCollider>();
                add(pad->transform(), box->size.x * pad->transform().lossyScale().x / 2, -1, reach);
            }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.z < b.z; });
    return rows;
}

// The runner's number after a row when it crosses at x; 0 when the level is lost there. Touching
// two hazards at once counts as lost, so a path found here never relies on the order of two
// contacts. A pad in a zone sets flyTo, the z up to which the rows are flown over.
int Cross(int value, const Row& row, float x, float radius, float* flyTo = nullptr) {
    const Hazard* met = nullptr;
    for (const Hazard& h : row.hazards)
        if (std::fabs(h.x - x) < h.halfWidth + radius) {
            if (met) return 0;
            met = &h;
        }
    if (!met) return value;
    if (met->value < 0) {
        if (flyTo) *flyTo = met->reach;
        return value;
    }
    if (met->value == 0) return value > 2 ? value / 2 : 0;
    if (met->value < value) return value;
    if (met->value == value) return std::min(value * 2, 2048);
    return 0;
}

// How far x keeps from deciding something else at a row: the least distance to the edge of any
// hazard's reach (inside the one it meets, outside the others).
float Clearance(const Row& row, float x, float radius) {
    float c = 1e9f;
    for (const Hazard& h : row.hazards) c = std::min(c, std::fabs(std::fabs(h.x - x) - (h.halfWidth + radius)));
    return c;
}

// The best number a runner can reach, and the x to cross each row at to reach it (for each
// outcome, the x with the most room either way, so a real runner's contacts match the plan).
struct Plan {
    int value = 0;
    std::vector<float> xs;
};
Plan BestPath(const std::vector<Row>& rows, float radius, int start = 2) {
    using State = std::pair<int, float>;  // the number, and the z a flight in a zone clears up to
    std::map<State, std::vector<float>> reach{{{start, 0.f}, {}}};
    for (const Row& row : rows) {
        std::map<State, std::pair<float, std::vector<float>>> next;  // -> (clearance, path)
        for (auto& [state, path] : reach) {
            const auto [v, flying] = state;
            if (row.z + 1 <= flying) {  // flown over: held where it is
                next[state] = {1e9f, path};
                next[state].second.push_back(path.empty() ? 0 : path.back());
                continue;
            }
            for (float x = -PlayerControl::kBandX; x <= PlayerControl::kBandX + 1e-4f; x += 0.05f) {
                float flyTo = 0;
                int w = Cross(v, row, x, radius, &flyTo);
                float room = Clearance(row, x, radius);
                const State to{w, flyTo};
                if (w && (!next.count(to) || room > next[to].first)) {
                    next[to] = {room, path};
                    next[to].second.push_back(x);
                }
            }
        }
        reach.clear();
        for (auto& [w, entry] : next) reach[w] = std::move(entry.second);
        if (reach.empty()) return {};
    }
    auto best = reach.rbegin();
    return {best->first.first, best->second};
}

// A winning path that punches where it can: at each row, a punch when the rest of the level can
// still be won from the number kept, else the first move of the best path from the number held.
Plan MostPunches(const std::vector<Row>& rows, float radius, const GameObject& level) {
    const int health = level.GetComponentsInChildren<Boss>(true).at(0)->health;
    Plan plan;
    int v = 2;
    for (size_t k = 0; k < rows.size(); ++k) {
        const std::vector<Row> rest(rows.begin() + long(k) + 1, rows.end());
        bool punched = false;
        for (const Hazard& h : rows[k].hazards) {
            if (h.value <= 0 || h.value >= v || Cross(v, rows[k], h.x, radius) != v) continue;
            const int end = rest.empty() ? v : BestPath(rest, radius, v).value;
            if (end && BossFight::AttackersFor(end) >= health) {
                plan.xs.push_back(h.x);
                punched = true;
                break;
            }
        }
        if (punched) continue;
        const Plan best = BestPath(std::vector<Row>(rows.begin() + long(k), rows.end()), radius, v);
        if (!best.value) return {};
        plan.xs.push_back(best.xs.front());
        v = Cross(v, rows[k], best.xs.front(), radius);
    }
    plan.value = v;
    return plan;
}

class TrackLevelsTest : public RunnerWorld {
protected:
    GameObject* Template(int i) {
        try {
            return Assets::LoadPrefab(LevelPath(i));
        } catch (const AssetError& e) {
            std::string all;
            for (auto& p : e.problems()) all += "\n  " + p;
            ADD_FAILURE() << LevelPath(i) << " does not load:" << all;
            return nullptr;
        }
    }
    // Steers the scene's runner through `level` along its best path (or, with punch, along the
    // best path that punches the most on the way) until the boss fight starts. The runner must
    // be free to run.
    void PlayToTheBoss(const GameObject& level, bool punch = false) {
        PlayerControl& r = runner();
        const std::vector<Row> rows = RowsOf(level);
        const Plan plan = punch ? MostPunches(rows, RunnerRadius(), level) : BestPath(rows, RunnerRadius());
        ASSERT_GT(plan.value, 0) << "no winning path";
        // Each frame: move the finger so the runner heads for the x of the next row.
        const float pixelsPerUnit = float(Screen::width) / (1000.f * 10 * r.motionForceX * kFrame);
        Press(540, 300);
        size_t next = 0;
        std::string trace;  // per row: where the runner crossed and what it carried after
        bool fought = RunUntil(
            [&] {
                float z = r.transform().position().z;
                // Once clear of a row (its depth and the runner's grown capsule), head for the next one.
                while (next < rows.size() && rows[next].z + 3 < z) {
                    char line[96];
                    std::snprintf(line, sizeof line,
                                  "\n  row at z %.0f: planned x %.2f, crossed at %.2f (y %.1f), number %d",
                                  rows[next].z, plan.xs[next], r.transform().position().x, r.transform().position().y,
                                  r.playerValue);
                    trace += line;
                    ++next;
                }
                float target = next < rows.size() ? plan.xs[next] : 0;
                float dx = std::clamp((target - r.transform().position().x) * pixelsPerUnit, -300.f, 300.f);
                MoveTo(finger().x + dx, finger().y);
                return InstanceOf<Boss>().needToRun || Lost();
            },
            60);
        Release();
        ASSERT_TRUE(fought) << "never reached the boss" << Errors();
        ASSERT_FALSE(Lost()) << "lost on the track at z " << r.transform().position().z << trace;
        EXPECT_EQ(r.playerValue, plan.value) << trace;
    }

    // The runner's reach sideways: its capsule grows with it, 1 / 0.95 a merge, ten merges at most.
    float RunnerRadius() {
        float r = Assets::LoadPrefab("prefabs/runner.json")->GetComponent<CapsuleCollider>()->radius;
        return r / std::pow(0.95f, 10.f);
    }
};

TEST_F(TrackLevelsTest, EveryLevelHasATrackAnArenaAndABoss) {
    for (int i = 1; i <= kLevels; ++i) {
        SCOPED_TRACE(LevelPath(i));
        GameObject* level = Template(i);
        ASSERT_NE(level, nullptr);
        EXPECT_NE(level->GetComponent<LevelPrefab>(), nullptr);
        EXPECT_EQ(level->GetComponentsInChildren<Boss>(true).size(), 1u);
        EXPECT_EQ(level->GetComponentsInChildren<CombatAreaCentre>(true).size(), 1u);
        EXPECT_EQ(level->GetComponentsInChildren<BossFightCameraView>(true).size(), 1u);
        int starts = 0;
        for (auto* c : level->GetComponentsInChildren<BoxCollider>(true))
            starts += c->gameObject().CompareTag("StartBossCollider") && c->isTrigger ? 1 : 0;
        EXPECT_EQ(starts, 1);
        EXPECT_NE(level->transform().Find("Ground"), nullptr);
        EXPECT_NE(level->transform().Find("WallL"), nullptr);
        EXPECT_NE(level->transform().Find("WallR"), nullptr);
        for (const Row& row : RowsOf(*level))
            EXPECT_GT(row.z, 10) << "the start stays clear: the runner waits there between levels";
        // Enemies wear their number's colour, so an equal one reads as a merge at a glance.
        for (auto* e : level->GetComponentsInChildren<EnemyControl>(true)) {
            int row = PowerIndexOf(e->enemyValue, -1);
            ASSERT_GE(row, 0) << e->gameObject().name << ": " << e->enemyValue << " is not in the power table";
            EXPECT_EQ(e->GetComponentInChildren<SkinnedMeshRenderer>(true)->material.color,
                      At(Config().settings.powersList, row).powerMaterial.color)
                << e->gameObject().name;
        }
    }
}

// Over the campaign the levels grow: each is at least as long as the one before and asks for at
// least the number the one before asked for; the boss may dip for a breather now and then, but
// never below the boss four levels back.
TEST_F(TrackLevelsTest, LevelsGrowInLengthAndDifficulty) {
    std::vector<int> healths;
    float lastLength = 0;
    int lastBest = 0;
    const float radius = RunnerRadius();
    for (int i = 1; i <= kLevels; ++i) {
        SCOPED_TRACE(LevelPath(i));
        GameObject* level = Template(i);
        ASSERT_NE(level, nullptr);
        Boss* boss = level->GetComponentsInChildren<Boss>(true).at(0);
        float length = boss->transform().position().z;
        int best = BestPath(RowsOf(*level), radius).value;
        EXPECT_GE(length, lastLength);
        EXPECT_GE(best, lastBest);
        if (healths.size() >= 4) {
            EXPECT_GE(boss->health, healths[healths.size() - 4]);
        }
        lastLength = length;
        lastBest = best;
        healths.push_back(boss->health);
    }
    EXPECT_EQ(lastBest, 2048) << "the last levels ask for the top number";
}

TEST_F(TrackLevelsTest, EveryLevelHasAWinningPath) {
    const float radius = RunnerRadius();
    for (int i = 1; i <= kLevels; ++i) {
        SCOPED_TRACE(LevelPath(i));
        GameObject* level = Template(i);
        ASSERT_NE(level, nullptr);
        Plan plan = BestPath(RowsOf(*level), radius);
        ASSERT_GT(plan.value, 0) << "every path loses";
        int health = level->GetComponentsInChildren<Boss>(true).at(0)->health;
        EXPECT_GE(BossFight::AttackersFor(plan.value), health) << "the best number " << plan.value << " is too weak";
    }
}

// A runner steered along the best path wins every level.
class TrackLevelPlayTest : public TrackLevelsTest, public ::testing::WithParamInterface<int> {};

TEST_P(TrackLevelPlayTest, SteeredAlongTheBestPathWins) {
    BuildScene();
    GameObject* tmpl = Template(GetParam());
    ASSERT_NE(tmpl, nullptr);
    GameObject* level = world().Instantiate(*tmpl);
    StartRunning();
    PlayToTheBoss(*level);
    EXPECT_TRUE(RunUntil([&] { return Won() || Lost(); }, 30)) << Errors();
    EXPECT_TRUE(Won()) << "boss health left " << InstanceOf<Boss>().health;
}

// The main scene, as the game runs it.
class TrackMainSceneTest : public TrackLevelsTest {
protected:
    PlayerControl& LoadGame() {
        LoadMainScene();
        Tick();
        EXPECT_TRUE(InstanceOf<LvlUI>().tutorial->activeSelf()) << "the first start shows the tutorial";
        StartRunning();
        return runner();
    }
};

// A won level pays its coins on continue, and the runner starts the next level from the origin.
TEST_F(TrackMainSceneTest, AWonLevelGoesOnToTheNextLevel) {
    PlayerControl& r = LoadGame();
    auto& levels = InstanceOf<LevelPrefabManager>();
    GameObject* first = &levels.CurrentLevelPrefab->gameObject();
    int coinsBefore = InstanceOf<StorageManager>().CurrentMoneyIndex();
    PlayToTheBoss(*first, /*punch=*/true);
    ASSERT_TRUE(RunUntil([&] { return Won(); }, 30)) << Errors();
    const int earned = money().moneyCollectedThisLevel;
    EXPECT_GT(earned, 0) << "the punches on the way paid";
    EXPECT_EQ(InstanceOf<StorageManager>().CurrentLevelIndex(), 1) << "the level is completed at the win";
    EXPECT_NE(&levels.CurrentLevelPrefab->gameObject(), first) << "the next level is already built";

    InstanceOf<LvlUI>().ContinueToNextLevel();
    EXPECT_EQ(InstanceOf<StorageManager>().CurrentMoneyIndex(), coinsBefore + earned);
    RunFor(1.2f);
    EXPECT_EQ(r.playerValue, 2);
    EXPECT_NEAR(glm::length(r.transform().position()), 0, 0.05f) << "back at the start";
    EXPECT_TRUE(r.BodyRenderer()->enabled()) << "shown again";
    EXPECT_FALSE(r.isPlayerControlActive);
    RunFor(2.f);
    EXPECT_TRUE(r.isPlayerControlActive) << "controls two seconds after the fade back";
    RunFor(1.f);
    EXPECT_GT(r.transform().position().z, 5) << "running the next level";
    EXPECT_EQ(Errors(), "");
}

// A runner knocked down drops the level's coins on restart and runs the same level again.
TEST_F(TrackMainSceneTest, ALostLevelStartsAgain) {
    PlayerControl& r = LoadGame();
    auto& levels = InstanceOf<LevelPrefabManager>();
    GameObject* first = &levels.CurrentLevelPrefab->gameObject();
    // Into the first row's largest enemy.
    const std::vector<Row> rows = RowsOf(*first);
    ASSERT_FALSE(rows.empty());
    const Hazard* big = &rows[0].hazards[0];
    for (const Hazard& h : rows[0].hazards)
        if (h.value > big->value) big = &h;
    ASSERT_GT(big->value, 2);
    r.transform().SetPosition({big->x, 0, 0});
    money().AddMoney(7);
    ASSERT_TRUE(RunUntil([&] { return Lost(); }, 5)) << Errors();
    EXPECT_FALSE(r.isPlayerControlActive);
    InstanceOf<LvlUI>().RestartThisLvl();
    EXPECT_EQ(money().moneyCollectedThisLevel, 0) << "the lost level's coins are dropped";
    RunFor(1.2f);
    EXPECT_NE(&levels.CurrentLevelPrefab->gameObject(), first) << "rebuilt";
    EXPECT_EQ(InstanceOf<StorageManager>().CurrentLevelIndex(), 0) << "the same level";
    EXPECT_NEAR(glm::length(r.transform().position()), 0, 0.05f);
    RunFor(2.f);
    EXPECT_TRUE(r.isPlayerControlActive);
    EXPECT_FALSE(runnerAnimator().GetBool("Down")) << "up again";
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Levels, TrackLevelPlayTest, ::testing::Range(1, kLevels + 1));

}  // namespace
}  // namespace twofold

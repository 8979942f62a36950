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
#include "game/track/Boss.h"
#include "game/track/BossFight.h"
#include "game/track/BossFightCameraView.h"
#include "game/track/CombatAreaCentre.h"
#include "game/track/SpikesHit.h"

namespace twofold {
namespace {

constexpr int kLevels = 10;

std::string LevelPath(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "levels/level%02d.json", i);
    return name;
}

// What a row of the track does to a runner that meets it.
struct Hazard {
    float x, halfWidth;
    int value;  // 0: spikes
};
struct Row {
    float z;
    std::vector<Hazard> hazards;
};

// The rows of a level template: enemies' hit volumes and spikes, grouped by z.
std::vector<Row> RowsOf(const GameObject& level) {
    std::vector<Row> rows;
    auto add = [&](const Transform& at, float halfWidth, int value) {
        float z = at.position().z;
        auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return std::fabs(r.z - z) < 0.5f; });
        if (it == rows.end()) {
            rows.push_back({z, {}});
            it = rows.end() - 1;
        }
        it->hazards.push_back({at.position().x, halfWidth, value});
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
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.z < b.z; });
    return rows;
}

// The runner's number after a row when it crosses at x; 0 when the level is lost there. Touching
// two hazards at once counts as lost, so a path found here never relies on the order of two
// contacts.
int Cross(int value, const Row& row, float x, float radius) {
    const Hazard* met = nullptr;
    for (const Hazard& h : row.hazards)
        if (std::fabs(h.x - x) < h.halfWidth + radius) {
            if (met) return 0;
            met = &h;
        }
    if (!met) return value;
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
Plan BestPath(const std::vector<Row>& rows, float radius) {
    std::map<int, std::vector<float>> reach{{2, {}}};
    for (const Row& row : rows) {
        std::map<int, std::pair<float, std::vector<float>>> next;  // value -> (clearance, path)
        for (auto& [v, path] : reach)
            for (float x = -PlayerControl::kBandX; x <= PlayerControl::kBandX + 1e-4f; x += 0.05f) {
                int w = Cross(v, row, x, radius);
                float room = Clearance(row, x, radius);
                if (w && (!next.count(w) || room > next[w].first)) {
                    next[w] = {room, path};
                    next[w].second.push_back(x);
                }
            }
        reach.clear();
        for (auto& [w, entry] : next) reach[w] = std::move(entry.second);
        if (reach.empty()) return {};
    }
    auto best = reach.rbegin();
    return {best->first, best->second};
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
    }
}

TEST_F(TrackLevelsTest, LevelsGrowInLengthAndDifficulty) {
    float lastLength = 0;
    size_t lastRows = 0;
    int lastHealth = 0;
    for (int i = 1; i <= kLevels; ++i) {
        SCOPED_TRACE(LevelPath(i));
        GameObject* level = Template(i);
        ASSERT_NE(level, nullptr);
        Boss* boss = level->GetComponentsInChildren<Boss>(true).at(0);
        float length = boss->transform().position().z;
        size_t rows = RowsOf(*level).size();
        EXPECT_GT(length, lastLength);
        EXPECT_GE(rows, lastRows);
        EXPECT_GT(boss->health, lastHealth);
        lastLength = length;
        lastRows = rows;
        lastHealth = boss->health;
    }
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
    const int i = GetParam();
    PlayerControl& r = BuildScene();
    GameObject* tmpl = Template(i);
    ASSERT_NE(tmpl, nullptr);
    const std::vector<Row> rows = RowsOf(*tmpl);
    const Plan plan = BestPath(rows, RunnerRadius());
    ASSERT_GT(plan.value, 0);
    world().Instantiate(*tmpl);
    StartRunning();

    // Each frame: move the finger so the runner heads for the x of the next row.
    const float pixelsPerUnit = float(Screen::width) / (1000.f * 10 * r.motionForceX * kFrame);
    Press(540, 300);
    size_t next = 0;
    std::string trace;  // per row: where the runner crossed and what it carried after
    bool fought = RunUntil([&] {
        float z = r.transform().position().z;
        // Once clear of a row (its depth and the runner's grown capsule), head for the next one.
        while (next < rows.size() && rows[next].z + 3 < z) {
            char line[96];
            std::snprintf(line, sizeof line, "\n  row at z %.0f: planned x %.2f, crossed at %.2f, number %d",
                          rows[next].z, plan.xs[next], r.transform().position().x, r.playerValue);
            trace += line;
            ++next;
        }
        float target = next < rows.size() ? plan.xs[next] : 0;
        float dx = std::clamp((target - r.transform().position().x) * pixelsPerUnit, -300.f, 300.f);
        MoveTo(finger().x + dx, finger().y);
        return InstanceOf<Boss>().needToRun || Lost();
    }, 60);
    Release();
    ASSERT_TRUE(fought) << "never reached the boss" << Errors();
    ASSERT_FALSE(Lost()) << "lost on the track at z " << r.transform().position().z << trace;
    EXPECT_EQ(r.playerValue, plan.value) << trace;
    EXPECT_TRUE(RunUntil([&] { return Won() || Lost(); }, 30)) << Errors();
    EXPECT_TRUE(Won()) << "boss health left " << InstanceOf<Boss>().health;
}

INSTANTIATE_TEST_SUITE_P(Levels, TrackLevelPlayTest, ::testing::Range(1, kLevels + 1));

}  // namespace
}  // namespace twofold

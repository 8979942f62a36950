// The track check: a level whose runner can never reach the goal (the ground stops short, the
// arena is moved away or raised, a solid wall stands across the lanes, the goal volume leaves part
// of the lanes out, no boss to fight) is refused naming what is wrong; every shipped level passes.
#include <filesystem>

#include "PlayerTestScene.h"
#include "engine/physics/BoxCollider.h"
#include "game/track/TrackPath.h"

namespace twofold {
namespace {

class TrackPathTest : public RunnerWorld {
protected:
    // A solid box (a collider on an object scaled to the box) under level.
    void Box(GameObject* level, const char* name, Vector3 position, Vector3 scale) {
        GameObject* go = world().CreateObject(name, &level->transform());
        go->transform().SetLocalPosition(position);
        go->transform().SetLocalScale(scale);
        go->AddComponent<BoxCollider>();
    }
};

TEST_F(TrackPathTest, ALevelWhoseRunnerCannotReachTheGoalIsRefused) {
    struct Case {
        const char* what;
        Vector3 arena;               // where the arena stands
        float groundFrom, groundTo;  // the track's ground along z (a gap from 40 to 45 if gap)
        bool gap, wall;              // a gap in the ground; a wall across the arena's entrance
        const char* expected;        // "" or a part of the line
    };
    const Case cases[] = {
        {"a fine track", {0, 0, 100}, -10, 100, false, false, ""},
        {"a gap in the ground", {0, 0, 100}, -10, 100, true, false, "stops at z = 40"},
        {"the arena moved far", {0, 0, 2048}, -10, 100, false, false, "stops at z = 100 but the goal"},
        {"the ground moved back", {0, 0, 100}, -90, 20, false, false, "stops at z = 20"},
        {"the ground after the start", {0, 0, 100}, 5, 100, false, false, "no ground under the lanes"},
        {"the arena raised", {0, 1, 100}, -10, 100, false, false, "stops at z = 100"},
        {"the arena to a side", {3, 0, 100}, -10, 100, false, false, "spans x = -2 to 8"},
        {"no boss", {0, 0, 100}, -10, 100, false, false, "no Boss"},
        {"a wall across the entrance", {0, 0, 100}, -10, 100, false, true, "\"Block\" stands in the lanes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* level = world().CreateObject(c.what);
        const auto ground = [&](const char* name, float from, float to) {
            // Wide enough that an arena moved to a side still has ground under the lanes.
            Box(level, name, {0, -0.25f, (from + to) / 2}, {30, 0.5f, to - from});
        };
        if (c.gap) {
            ground("Ground", c.groundFrom, 40);
            ground("Ground2", 45, c.groundTo);
        } else {
            ground("Ground", c.groundFrom, c.groundTo);
        }
        Box(level, "WallL", {-5.25f, 0.5f, 50}, {0.5f, 1, 100});
        Box(level, "WallR", {5.25f, 0.5f, 50}, {0.5f, 1, 100});
        if (c.wall) Box(level, "Block", {0, 0.5f, c.arena.z}, {27, 1, 0.5f});
        GameObject* arena = Place("prefabs/arena.json", c.arena);
        arena->transform().SetParent(&level->transform());
        if (std::string(c.what) != "no boss")
            Place("prefabs/boss.json", c.arena + Vector3(0, 0, 22))->transform().SetParent(&level->transform());
        const std::string problem = TrackPath::Problem(*level);
        if (*c.expected == 0) EXPECT_EQ(problem, "");
        else EXPECT_NE(problem.find(c.expected), std::string::npos) << problem;
    }
    // A level without a goal volume (made by a test) is not the track's business.
    EXPECT_EQ(TrackPath::Problem(*world().CreateObject("Empty")), "");
}

TEST_F(TrackPathTest, EveryShippedLevelPasses) {
    std::vector<std::string> levels;
    for (auto& e : std::filesystem::directory_iterator(Assets::Root() / "levels"))
        if (e.path().extension() == ".json" && e.path().filename() != "index.json")
            levels.push_back("levels/" + e.path().filename().string());
    ASSERT_GT(levels.size(), 10u);
    EXPECT_EQ(Assets::CheckFiles(levels, false), std::vector<std::string>{});
}

}  // namespace
}  // namespace twofold

// The bot's lane planner alone, on hand-made rows: the regions a row is cut into, the way it picks
// (merge over punch, never a larger number, spikes only when they leave something, a pad's flight,
// only lanes it can reach in time), a pad's longer flight in a gravity zone and the noise of a less
// practised player.
#include <gtest/gtest.h>

#include <vector>

#include "app/AutoplayPlanner.h"

namespace app {
namespace {

using Kind = AutoplayPlanner::Kind;
using Seen = AutoplayPlanner::Seen;

Seen Enemy(float x, float z, int value, bool readable = true) {
    return {.x = x,
            .z = z,
            .halfWidth = 0.5f,
            .halfDepth = 0.5f,
            .kind = Kind::Enemy,
            .value = value,
            .readable = readable};
}
Seen Spikes(float x, float z) { return {.x = x, .z = z, .halfWidth = 1.5f, .halfDepth = 0.5f, .kind = Kind::Spikes}; }
Seen Pad(float x, float z) { return {.x = x, .z = z, .halfWidth = 0.6f, .halfDepth = 0.5f, .kind = Kind::Jump}; }

AutoplayPlanner::Runner At(float x, int value) {
    AutoplayPlanner::Runner r;
    r.x = x;
    r.z = 0;
    r.value = value;
    return r;
}

float PlanFor(const std::vector<Seen>& seen, const AutoplayPlanner::Runner& runner,
              const AutoplayPlanner::Choice& choice = {}) {
    AutoplayPlanner planner;
    planner.See(seen.data(), int(seen.size()), runner.z, runner.radius, runner.band);
    return planner.Plan(runner, choice);
}

TEST(AutoplayPlanner, ARowIsCutWhereTheRunnerWouldMeetOtherVolumes) {
    AutoplayPlanner::Row row;
    row.items[0] = Enemy(-2, 10, 4);
    row.items[1] = Enemy(-1.2f, 10, 8);  // overlaps the first once the runner's width is added
    row.items[2] = Enemy(2, 10, 2);
    row.count = 3;
    AutoplayPlanner::BuildRegions(row, 0.5f, 4);
    // Free, first only, both, second only, free, third, free; stretches that touch cover the band.
    ASSERT_EQ(row.regionCount, 7);
    EXPECT_FLOAT_EQ(row.regions[0].lo, -4);
    EXPECT_FLOAT_EQ(row.regions[0].hi, -3);
    EXPECT_EQ(row.regions[2].hitCount, 2);
    EXPECT_FLOAT_EQ(row.regions[2].lo, -2.2f);
    EXPECT_FLOAT_EQ(row.regions[2].hi, -1);
    EXPECT_EQ(row.regions[5].hitCount, 1);
    EXPECT_EQ(row.regions[5].hits[0], 2);
    EXPECT_FLOAT_EQ(row.regions[6].hi, 4);
    for (int i = 0; i + 1 < row.regionCount; ++i) EXPECT_FLOAT_EQ(row.regions[i].hi, row.regions[i + 1].lo);
}

TEST(AutoplayPlanner, PicksTheWayThatEndsWithTheHighestNumber) {
    struct Case {
        const char* what;
        std::vector<Seen> seen;
        int value;
        float runnerX;
        float lo, hi;  // where the first crossing must be
    };
    // An enemy at x is met anywhere in [x - 1, x + 1] (its half width and the runner's).
    const std::vector<Case> cases = {
        {"merge with the equal number rather than punch the smaller", {Enemy(-2, 10, 2), Enemy(2, 10, 4)}, 4, 0, 1, 3},
        {"a larger number is never met", {Enemy(-2, 10, 8), Enemy(0, 10, 8), Enemy(2, 10, 8)}, 4, 2, 3, 4},
        {"the way that merges twice, not the nearer punch",
         {Enemy(-2, 10, 4), Enemy(2, 10, 8), Enemy(-2, 20, 16), Enemy(2, 20, 2)},
         8,
         0,
         1,
         3},
        {"spikes are crossed when everything else is larger",
         {Enemy(-3, 10, 64), Spikes(0, 10), Enemy(3, 10, 64)},
         8,
         0,
         -2,
         2},
        {"spikes that would leave nothing are gone round", {Spikes(0, 10), Enemy(3, 10, 64)}, 2, 0, -4, -2},
        {"a pad flies over a wall of larger numbers to a merge behind it",
         {Pad(-2, 10), Enemy(2, 10, 64), Enemy(-3, 16, 64), Enemy(-1, 16, 64), Enemy(1, 16, 64), Enemy(3, 16, 64),
          Enemy(-2, 26, 8), Enemy(2, 26, 2)},
         8,
         0,
         -3.1f,
         -0.9f},
    };
    for (const Case& c : cases) {
        const float x = PlanFor(c.seen, At(c.runnerX, c.value));
        EXPECT_GE(x, c.lo) << c.what;
        EXPECT_LE(x, c.hi) << c.what;
    }
}

TEST(AutoplayPlanner, APadsReachIsTheUsualOneUnlessAZoneIsOnTheWay) {
    using Zone = AutoplayPlanner::Zone;
    struct Case {
        const char* what;
        std::vector<Zone> zones;
        float fromLo, fromHi, toLo, toHi;  // the reach, past the take-off at z 0
    } cases[] = {
        {"no zone",
         {},
         AutoplayPlanner::kFlyFrom,
         AutoplayPlanner::kFlyFrom,
         AutoplayPlanner::kFlyTo,
         AutoplayPlanner::kFlyTo},
        {"a zone far ahead",
         {{80, 112, 0.5f}},
         AutoplayPlanner::kFlyFrom,
         AutoplayPlanner::kFlyFrom,
         AutoplayPlanner::kFlyTo,
         AutoplayPlanner::kFlyTo},
        // The game's flight: clear of the volumes from 2.8 to 12.6 units past the take-off at normal
        // pull; at half the pull over twice as far, and higher, so as soon as usual.
        {"a zone of normal pull: the stepped flight matches the usual reach", {{-2, 30, 1}}, 2.8f, 3.2f, 10.8f, 11.2f},
        {"inside a zone of half the pull", {{-2, 30, 0.5f}}, 2.5f, 3.2f, 24, 26.5f},
        {"a zone of double pull: too low to clear anything", {{-2, 30, 2}}, 0, 0, 0, 0},
        {"a zone that starts mid-flight stretches only the fall", {{8, 40, 0.5f}}, 2.5f, 3.2f, 12, 20},
    };
    for (const Case& c : cases) {
        float from = 0, to = 0;
        AutoplayPlanner::Reach(0, 10, c.zones.data(), int(c.zones.size()), AutoplayPlanner::Flight{}, from, to);
        EXPECT_GE(from, c.fromLo) << c.what;
        EXPECT_LE(from, c.fromHi) << c.what;
        EXPECT_GE(to, c.toLo) << c.what;
        EXPECT_LE(to, c.toHi) << c.what;
    }
}

TEST(AutoplayPlanner, InALowGravityZoneAPadFliesOverTheNextRowTooOnTheGroundOrInTheAir) {
    // Rows 14.5 apart: a pad 6 short of spikes, beside two small enemies; then a wall of 64; then merges.
    std::vector<Seen> seen = {Pad(-2.7f, 4),       Spikes(-2.7f, 10), Enemy(0, 10, 2),   Enemy(2.7f, 10, 2),
                              Enemy(-2.7f, 39, 8), Enemy(0, 39, 8),   Enemy(2.7f, 39, 8)};
    for (float x : {-3.6f, -1.8f, 0.f, 1.8f, 3.6f}) seen.push_back(Enemy(x, 24.5f, 64));  // no gap in the wall
    const AutoplayPlanner::Zone zone{2, 34, 0.5f};
    struct Case {
        const char* what;
        bool zone, inAir;
        int planned;  // the number the chosen way ends with
    } cases[] = {{"no zone: the wall cannot be passed", false, false, 8},
                 {"a zone: over the spikes and the wall to the merge", true, false, 16},
                 {"in the air over the wall, no zone: it comes down on it", false, true, -1},
                 {"in the air over the wall in the zone", true, true, 16}};
    for (const Case& c : cases) {
        AutoplayPlanner planner;
        planner.SetZones(&zone, c.zone ? 1 : 0, AutoplayPlanner::Flight{}, 10);
        AutoplayPlanner::Runner runner = At(0, 8);
        if (c.inAir) {
            runner.x = -2.7f;
            runner.z = 15;
            runner.inAir = true;
            runner.takeOffZ = 3;
        }
        planner.See(seen.data(), int(seen.size()), runner.z, runner.radius, runner.band);
        const float x = planner.Plan(runner);
        EXPECT_EQ(planner.PlannedValue(), c.planned) << c.what;
        if (c.zone && !c.inAir) {
            EXPECT_LT(x, -1.6f) << c.what << ": onto the pad (met from x -3.8 to -1.6)";
        }
    }
}

TEST(AutoplayPlanner, OnlyLanesItCanReachInTime) {
    // A merge far to the left, a punch just ahead: too slow a finger cannot get there.
    const std::vector<Seen> seen = {Enemy(-3, 4, 4), Enemy(0.5f, 4, 2)};
    AutoplayPlanner::Runner quick = At(1, 4), slow = At(1, 4);
    quick.lateral = 20;
    slow.lateral = 1;
    EXPECT_LT(PlanFor(seen, quick), -2);
    const float x = PlanFor(seen, slow);
    EXPECT_GT(x, 0);
    EXPECT_LT(x, 2);
}

TEST(AutoplayPlanner, UnreadRowsAndEmptyTracks) {
    AutoplayPlanner planner;
    // Nothing ahead: the middle of the track.
    planner.See(nullptr, 0, 0, 0.5f);
    EXPECT_EQ(planner.Plan(At(2.5f, 4)), 0);
    // Planning stops before a row whose number is not showing yet.
    const std::vector<Seen> seen = {Enemy(-2, 10, 4), Enemy(2, 20, 4, false), Enemy(-2, 30, 4)};
    planner.See(seen.data(), int(seen.size()), 0, 0.5f);
    EXPECT_EQ(planner.RowCount(), 1);
    // Obstacles wholly behind the runner are passed; one whose back the runner's back has only just
    // cleared is still kept (a contact may still come on the next physics step).
    planner.See(seen.data(), 1, 12, 0.5f);
    EXPECT_EQ(planner.RowCount(), 0);
    planner.See(seen.data(), 1, 11.2f, 0.5f);
    EXPECT_EQ(planner.RowCount(), 1);
    // Every way fatal: the runner holds its line.
    const std::vector<Seen> wall = {Enemy(-3, 10, 64), Enemy(-1.5f, 10, 64), Enemy(0, 10, 64), Enemy(1.5f, 10, 64),
                                    Enemy(3, 10, 64)};
    planner.See(wall.data(), int(wall.size()), 0, 0.5f);
    EXPECT_FLOAT_EQ(planner.Plan(At(1.2f, 4)), 1.2f);
    EXPECT_EQ(planner.PlannedValue(), -1);
}

TEST(AutoplayPlanner, ALessPractisedChoiceIsTheDrawsOnly) {
    // Two merges in reach; behind the left one a second merge, behind the right one a punch.
    const std::vector<Seen> seen = {Enemy(-2, 10, 4), Enemy(2, 10, 4), Enemy(-2, 20, 8), Enemy(2, 20, 2)};
    AutoplayPlanner planner;
    planner.See(seen.data(), int(seen.size()), 0, 0.5f);
    const AutoplayPlanner::Runner runner = At(0, 4);
    EXPECT_LT(planner.Plan(runner), 0);
    EXPECT_EQ(planner.PlannedValue(), 16);
    // Noise drawn against the double merge: the smaller of the two growing ends wins.
    AutoplayPlanner::Choice noisy;
    noisy.endNoise = 2;
    for (float& d : noisy.endDraws) d = 1;
    const int leftRegion = 1;  // free, the left enemy, ...
    noisy.endDraws[leftRegion * AutoplayPlanner::kValues + 4] = -1;
    EXPECT_GT(planner.Plan(runner, noisy), 0);
    EXPECT_EQ(planner.PlannedValue(), 8);
    // The same draws give the same lane.
    EXPECT_EQ(planner.Plan(runner, noisy), planner.Plan(runner, noisy));
    // However the noise falls, a merge in reach beats keeping the number.
    const std::vector<Seen> one = {Enemy(-2, 10, 2), Enemy(2, 10, 4)};
    planner.See(one.data(), int(one.size()), 0, 0.5f);
    for (float& d : noisy.endDraws) d = 1;
    for (int j = 0; j < AutoplayPlanner::kMaxRegions; ++j) noisy.endDraws[j * AutoplayPlanner::kValues + 3] = -1;
    EXPECT_GT(planner.Plan(runner, noisy), 1);
    EXPECT_EQ(planner.PlannedValue(), 8);
    // A lane taken unread: the region named, whatever it holds (the larger number too).
    const std::vector<Seen> bad = {Enemy(-2, 10, 16), Enemy(2, 10, 4)};
    planner.See(bad.data(), int(bad.size()), 0, 0.5f);
    AutoplayPlanner::Choice blind;
    blind.blindRegion = 1;  // free, the left enemy, ...
    const float x = planner.Plan(runner, blind);
    EXPECT_GE(x, -3);
    EXPECT_LE(x, -1);
}

}  // namespace
}  // namespace app

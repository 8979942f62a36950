#pragma once
// AutoplayPlanner: the bot's choice of lane, from what it has seen ahead. Pure logic: it knows
// nothing of scenes, only of the obstacles it is handed and the runner's state.
//
//   AutoplayPlanner planner;
//   planner.See(seen, count, runner.z, runner.radius);  // the rows ahead, up to the first unread
//   const float x = planner.Plan(runner);               // where to steer the runner now
//
// Rows: obstacles closer than kRowGap along z are one row. Each row is cut into regions, the
// stretches of x where the runner would meet the same volumes. A search over the rows keeps, per
// region and number, the best way there: a larger enemy ends a way, a smaller one is punched, an
// equal one merges, spikes halve. A jump pad carries the runner high over what stands from about
// kFlyFrom to kFlyTo units past where it leaves the ground: rows wholly in that stretch are flown
// over (a player learns the pad's reach). Inside a gravity zone (SetZones) the reach is worked out
// from the flight as the physics steps it, with the zone's share of the pull: a low-gravity pad
// clears the next row too. The way that ends with the highest number wins, then the
// one with the fewest risky contacts (two volumes at once, a narrow gap, a jump pad), the most
// punches, the least travel; the answer is where that way crosses the nearest row. A way is kept
// only if the runner can reach each crossing in time at the given sideways and forward speeds.
//
// A less practised player (Choice) weighs the ends with noise and may take a lane without looking
// at its numbers; the draws come from the caller, so a plan is the same for the same draws.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace app {

class AutoplayPlanner {
public:
    // ---- Limits ----
    static constexpr int kMaxSeen = 256;  // obstacles handed to one See
    static constexpr int kMaxRows = 16;   // rows planned over at once
    static constexpr int kMaxPerRow = 8;  // obstacles of one row
    static constexpr int kMaxRegions = 2 * kMaxPerRow + 1;
    static constexpr int kValues = 12;                 // numbers 2^0 .. 2^11
    static constexpr float kRowGap = 1.5f;             // obstacles closer than this along z are one row
    static constexpr float kFlyFrom = 3, kFlyTo = 11;  // a pad's reach, from where the runner leaves the ground
    static constexpr int kMaxZones = 8;

    // ---- Gravity zones ----
    struct Zone {  // a stretch of track where the pull is a share of the usual
        float zNear = 0, zFar = 0;
        float gravityScale = 1;
    };
    struct Flight {             // what throws the runner up and brings it down (the game's values by default)
        float launch = 9;       // upward speed a pad gives, units per second
        float gravity = 9.81f;  // the usual pull
        float fallPull = 20;    // the runner's extra pull while it falls
        float clearance = 2;    // feet above this clear the volumes of a row
        float step = 0.02f;     // the physics step
    };

    // ---- What is seen ----
    enum class Kind : uint8_t { Enemy, Spikes, Jump };
    struct Seen {  // an obstacle ahead: its volume's centre and half extents on the ground
        float x = 0, z = 0;
        float halfWidth = 0, halfDepth = 0;
        Kind kind = Kind::Enemy;
        int value = 0;         // enemies: the number on the plate
        bool readable = true;  // its number is showing (planning stops before a row that is not)
    };
    struct Region {  // a stretch of x where the runner meets the same obstacles of a row
        float lo = 0, hi = 0;
        uint8_t hits[kMaxPerRow] = {};  // indices into the row's items
        uint8_t hitCount = 0;
    };
    struct Row {
        float zNear = 0, zFar = 0;  // where the row's volumes start and end along z
        Seen items[kMaxPerRow];
        float flyFrom[kMaxPerRow] = {}, flyTo[kMaxPerRow] = {};  // a pad's reach (z), zones included
        int count = 0;
        Region regions[kMaxRegions];
        int regionCount = 0;
    };

    // ---- The runner ----
    struct Runner {
        float x = 0, z = 0;
        float radius = 0.5f;  // its half width
        int value = 2;        // its number
        float lateral = 10;   // fastest sideways speed the finger gives it, units per second
        float forward = 10;   // forward speed, units per second
        float band = 4;       // its x stays within +-band
        bool inAir = false;   // off the ground after a jump pad
        float takeOffZ = 0;   // where it left the ground
    };
    // How the plan is chosen: the defaults are a practised player's (the best way, always).
    struct Choice {
        float endNoise = 0;  // added to each end's number (in doublings), times a draw in [-1, 1]
        float endDraws[kMaxRegions * kValues] = {};  // one draw per end (region x number) of the last row
        int blindRegion = -1;  // >= 0: the nearest row is crossed in this region (mod the count), numbers unread
    };

    AutoplayPlanner();

    // ---- Planning ----
    // Sorts the obstacles ahead into rows (those wholly behind the runner are left out) and cuts
    // each into regions, stopping before the first row with an unread number.
    void See(const Seen* seen, int count, float runnerZ, float runnerRadius, float band = 4);
    // The zones and the flight the next See and Plan reckon with (none: every pad has its usual reach).
    void SetZones(const Zone* zones, int count, const Flight& flight, float forward);
    void Clear() { rowCount_ = 0; }
    // Where to steer the runner now: the crossing of the nearest row on the best way. With no row
    // ahead the middle of the track; when every way is fatal the runner's own x.
    float Plan(const Runner& runner, const Choice& choice);
    float Plan(const Runner& runner) { return Plan(runner, Choice{}); }

    // ---- What the last See and Plan found (tests, the bot's noise) ----
    int RowCount() const { return rowCount_; }
    const Row& RowAt(int i) const { return rows_[i]; }
    int PlannedValue() const { return plannedValue_; }  // the number the chosen way ends with (-1: none)
    // The regions of one row, cut for a runner of the given half width within +-band.
    static void BuildRegions(Row& row, float runnerRadius, float band = 4);
    // The stretch of z flown over high after leaving the ground at takeOffZ, moving forward at
    // `forward`: the usual kFlyFrom..kFlyTo where no zone is near, else stepped through the zones.
    static void Reach(float takeOffZ, float forward, const Zone* zones, int count, const Flight& flight, float& from,
                      float& to);

private:
    struct Cell {  // the best way to a region of a row with a number
        bool ok = false;
        int8_t fromRegion = -1;        // the previous row's region on that way
        int8_t fromValue = -1;         // and the number there (as a power of two)
        int risk = 0;                  // narrow or doubled contacts, jump pads on the way
        int coins = 0;                 // punches on the way
        float move = 0;                // sideways travel on the way
        float x = 0;                   // where the runner crosses this row
        float flyFrom = 0, flyTo = 0;  // after a jump pad: the stretch of z flown over high
    };
    Cell& CellAt(int row, int region, int k) {
        return cells_[(size_t(row) * kMaxRegions + size_t(region)) * kValues + size_t(k)];
    }

    Row rows_[kMaxRows];
    int rowCount_ = 0;
    Zone zones_[kMaxZones];
    int zoneCount_ = 0;
    Flight flight_;
    float forward_ = 10;
    int plannedValue_ = -1;
    std::vector<Cell> cells_;  // kMaxRows x kMaxRegions x kValues, made once
};

}  // namespace app

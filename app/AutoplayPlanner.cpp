#include "app/AutoplayPlanner.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

constexpr float kMargin = 0.3f;      // the runner keeps this far inside a region's ends
constexpr float kPassMargin = 0.5f;  // a row counts as passed this far behind the runner's back

int Log2(int v) {
    int k = 0;
    while (v > 1 && k < AutoplayPlanner::kValues - 1) {
        v >>= 1;
        ++k;
    }
    return k;
}

// Where in [lo, hi] the runner crosses, coming from x: as little travel as the margin allows.
float CrossingX(float lo, float hi, float from) {
    const float m = std::min(kMargin, 0.5f * (hi - lo));
    return std::clamp(from, lo + m, hi - m);
}

// a is a better way than b to the same place: fewer risks, then more coins, then less travel.
template <class C>
bool Better(const C& a, const C& b) {
    if (!b.ok) return a.ok;
    if (!a.ok) return false;
    if (a.risk != b.risk) return a.risk < b.risk;
    if (a.coins != b.coins) return a.coins > b.coins;
    return a.move < b.move;
}

}  // namespace

AutoplayPlanner::AutoplayPlanner() { cells_.resize(size_t(kMaxRows) * kMaxRegions * kValues); }

void AutoplayPlanner::SetZones(const Zone* zones, int count, const Flight& flight, float forward) {
    zoneCount_ = 0;
    for (int i = 0; i < count && zoneCount_ < kMaxZones; ++i)
        if (zones[i].gravityScale > 0.01f && zones[i].zFar > zones[i].zNear) zones_[zoneCount_++] = zones[i];
    flight_ = flight;
    forward_ = std::max(forward, 1.f);
}

void AutoplayPlanner::Reach(float takeOffZ, float forward, const Zone* zones, int count, const Flight& flight,
                            float& from, float& to) {
    from = takeOffZ + kFlyFrom;
    to = takeOffZ + kFlyTo;
    // A zone anywhere the flight could reach (the lowest pull stretches it the most).
    float lowest = 1;
    for (int i = 0; i < count; ++i) lowest = std::min(lowest, zones[i].gravityScale);
    const float farthest = takeOffZ + 2 * kFlyTo / std::max(lowest, 0.05f);
    bool near = false;
    for (int i = 0; i < count; ++i) near = near || (zones[i].zFar > takeOffZ && zones[i].zNear < farthest);
    if (!near || flight.step <= 0) return;
    // Stepped as the physics steps it; the margins are those of the usual reach against its own
    // stepped flight (clear of the volumes from 2.8 to 12.6 past the take-off).
    constexpr float kInFrom = 0.2f, kInTo = 1.6f;
    float z = takeOffZ, y = 0, vy = flight.launch, first = -1, last = -1;
    for (int n = 0; n < 4000; ++n) {
        float scale = 1;
        for (int i = 0; i < count; ++i)
            if (z >= zones[i].zNear - 0.4f && z <= zones[i].zFar + 0.4f) scale = zones[i].gravityScale;
        vy -= (flight.gravity + (vy < 0 ? flight.fallPull : 0)) * scale * flight.step;
        y += vy * flight.step;
        z += forward * flight.step;
        if (y > flight.clearance) {
            if (first < 0) first = z;
            last = z;
        }
        if (y <= 0) break;
    }
    if (first < 0) {  // never clear of anything
        from = to = takeOffZ;
        return;
    }
    from = first + kInFrom;
    to = std::max(from, last - kInTo);
}

void AutoplayPlanner::See(const Seen* seen, int count, float runnerZ, float runnerRadius, float band) {
    // Everything not yet passed, nearest first.
    Seen ahead[kMaxSeen];
    int n = 0;
    for (int i = 0; i < count && n < kMaxSeen; ++i) {
        const Seen& s = seen[i];
        // Passed, with a physics step or two to spare: contacts are settled on the steps, so a runner
        // that turns for the next row the moment its front clears this one can still brush its back.
        if (s.z + s.halfDepth < runnerZ - runnerRadius - kPassMargin) continue;
        int j = n++;
        while (j > 0 && ahead[j - 1].z > s.z) {
            ahead[j] = ahead[j - 1];
            --j;
        }
        ahead[j] = s;
    }
    // Rows: obstacles side by side. Planning stops before the first row with an unread number.
    rowCount_ = 0;
    for (int i = 0; i < n;) {
        if (rowCount_ >= kMaxRows) break;
        Row& row = rows_[rowCount_];
        row.count = 0;
        bool readable = true;
        const float z0 = ahead[i].z;
        row.zNear = ahead[i].z - ahead[i].halfDepth;
        row.zFar = ahead[i].z + ahead[i].halfDepth;
        for (; i < n && ahead[i].z - z0 < kRowGap; ++i) {
            readable = readable && ahead[i].readable;
            if (row.count < kMaxPerRow) row.items[row.count++] = ahead[i];
            row.zNear = std::min(row.zNear, ahead[i].z - ahead[i].halfDepth);
            row.zFar = std::max(row.zFar, ahead[i].z + ahead[i].halfDepth);
        }
        if (!readable) break;
        BuildRegions(row, runnerRadius, band);
        for (int k = 0; k < row.count; ++k)
            if (row.items[k].kind == Kind::Jump)
                Reach(row.items[k].z - row.items[k].halfDepth - runnerRadius, forward_, zones_, zoneCount_, flight_,
                      row.flyFrom[k], row.flyTo[k]);
        ++rowCount_;
    }
}

void AutoplayPlanner::BuildRegions(Row& row, float r, float band) {
    float cuts[2 * kMaxPerRow + 2];
    int n = 0;
    cuts[n++] = -band;
    cuts[n++] = band;
    for (int i = 0; i < row.count; ++i) {
        const Seen& s = row.items[i];
        cuts[n++] = std::clamp(s.x - s.halfWidth - r, -band, band);
        cuts[n++] = std::clamp(s.x + s.halfWidth + r, -band, band);
    }
    std::sort(cuts, cuts + n);
    row.regionCount = 0;
    for (int c = 0; c + 1 < n; ++c) {
        const float lo = cuts[c], hi = cuts[c + 1];
        if (hi - lo < 1e-3f) continue;
        const float mid = 0.5f * (lo + hi);
        Region region;
        region.lo = lo;
        region.hi = hi;
        for (int i = 0; i < row.count; ++i)
            if (std::fabs(mid - row.items[i].x) < row.items[i].halfWidth + r)
                region.hits[region.hitCount++] = uint8_t(i);
        if (row.regionCount > 0) {
            Region& last = row.regions[row.regionCount - 1];
            if (last.hitCount == region.hitCount && std::equal(last.hits, last.hits + last.hitCount, region.hits)) {
                last.hi = hi;
                continue;
            }
        }
        if (row.regionCount < kMaxRegions) row.regions[row.regionCount++] = region;
    }
}

float AutoplayPlanner::Plan(const Runner& runner, const Choice& choice) {
    plannedValue_ = -1;
    // Nothing readable ahead: line up in the middle, where every lane is close.
    if (rowCount_ == 0) return 0;
    const float r = runner.radius;
    const float lateral = runner.lateral;
    const float forward = std::max(runner.forward, 1.f);
    const float runnerX = runner.x, runnerZ = runner.z;

    // A lane taken without reading its numbers: the nearest row's region, wherever it leads.
    if (choice.blindRegion >= 0 && rows_[0].regionCount > 0) {
        const Region& region = rows_[0].regions[choice.blindRegion % rows_[0].regionCount];
        return CrossingX(region.lo, region.hi, runnerX);
    }

    for (int i = 0; i < rowCount_; ++i)
        for (int j = 0; j < rows_[i].regionCount; ++j)
            for (int k = 0; k < kValues; ++k) CellAt(i, j, k) = Cell{};

    // What meeting a region's obstacles does to the number k (as a power of two): false when fatal.
    auto meet = [](const Row& row, const Region& region, Cell& way, int& k, int& coins, int& risk) {
        if (row.zNear >= way.flyFrom && row.zFar <= way.flyTo) return true;  // flown over
        int doubles = 0;
        for (int h = 0; h < region.hitCount; ++h) {
            const Seen& s = row.items[region.hits[h]];
            switch (s.kind) {
                case Kind::Enemy: {
                    const int v = 1 << k;
                    if (s.value < v) ++coins;
                    else if (s.value == v) ++doubles;  // the number doubles once the merge lands
                    else return false;
                    break;
                }
                case Kind::Spikes:
                    if (k <= 1) return false;
                    --k;
                    break;
                case Kind::Jump:
                    ++risk;
                    way.flyFrom = row.flyFrom[region.hits[h]];
                    way.flyTo = row.flyTo[region.hits[h]];
                    break;
            }
        }
        k = std::min(k + doubles, kValues - 1);
        if (region.hitCount > 1) risk += 2;        // straddling two volumes: a small slip changes it
        if (region.hi - region.lo < 0.8f) ++risk;  // a narrow gap
        return true;
    };

    const int k0 = Log2(std::max(runner.value, 1));
    float inAirFrom = 0, inAirTo = 0;
    if (runner.inAir) Reach(runner.takeOffZ, forward, zones_, zoneCount_, flight_, inAirFrom, inAirTo);
    for (int i = 0; i < rowCount_; ++i) {
        const Row& row = rows_[i];
        for (int j = 0; j < row.regionCount; ++j) {
            const Region& region = row.regions[j];
            if (region.hi - region.lo < 0.2f) continue;  // too narrow to hold
            for (int kPrev = 0; kPrev < kValues; ++kPrev) {
                // Where this way comes from: the runner now, or a region of the row before.
                const int fromRegions = i == 0 ? 1 : rows_[i - 1].regionCount;
                for (int f = 0; f < fromRegions; ++f) {
                    Cell from;
                    if (i == 0) {
                        if (kPrev != k0) continue;
                        from.ok = true;
                        from.x = runnerX;
                        if (runner.inAir) {
                            from.flyFrom = inAirFrom;
                            from.flyTo = inAirTo;
                        }
                    } else {
                        from = CellAt(i - 1, f, kPrev);
                        if (!from.ok) continue;
                    }
                    const float x = CrossingX(region.lo, region.hi, from.x);
                    const float travel = std::fabs(x - from.x);
                    if (i == 0) {
                        // Already among the row's volumes: the runner stays where it is.
                        if (runnerZ + r > row.zNear) {
                            if (runnerX < region.lo || runnerX > region.hi) continue;
                        } else if (travel > lateral * (row.zNear - r - runnerZ) / forward + 0.05f) {
                            continue;  // cannot get there in time
                        }
                    } else if (travel > lateral * std::max(0.f, row.zNear - rows_[i - 1].zFar) / forward + 0.05f) {
                        continue;
                    }
                    int k = kPrev, coins = from.coins, risk = from.risk;
                    Cell next;
                    next.flyFrom = from.flyFrom;
                    next.flyTo = from.flyTo;
                    if (!meet(row, region, next, k, coins, risk)) continue;
                    next.ok = true;
                    next.fromRegion = int8_t(i == 0 ? -1 : f);
                    next.fromValue = int8_t(kPrev);
                    next.risk = risk;
                    next.coins = coins;
                    next.move = from.move + travel;
                    next.x = x;
                    if (Better(next, CellAt(i, j, k))) CellAt(i, j, k) = next;
                }
            }
        }
    }

    // The best end: the highest number (with the chooser's noise), then the way's own merits;
    // walked back to the first row.
    for (int last = rowCount_ - 1; last >= 0; --last) {
        int bestJ = -1, bestK = -1;
        float bestScore = 0;
        for (int k = kValues - 1; k >= 0; --k)
            for (int j = 0; j < rows_[last].regionCount; ++j) {
                const Cell& c = CellAt(last, j, k);
                if (!c.ok) continue;
                // The noise reorders the ways that grow the number, never below one that does not: a
                // merge in reach is always taken over none.
                float score = float(k) + choice.endNoise * choice.endDraws[j * kValues + k];
                if (k > k0) score = std::max(score, float(k0) + 0.5f);
                else score = std::min(score, float(k));
                if (bestJ < 0 || score > bestScore + 1e-6f ||
                    (std::fabs(score - bestScore) <= 1e-6f && k == bestK && Better(c, CellAt(last, bestJ, bestK)))) {
                    bestJ = j;
                    bestK = k;
                    bestScore = score;
                }
            }
        if (bestJ < 0) continue;  // every way into this row is fatal: plan for the rows before it
        plannedValue_ = 1 << bestK;
        int j = bestJ, k = bestK;
        for (int i = last; i > 0; --i) {
            const Cell& c = CellAt(i, j, k);
            j = c.fromRegion;
            k = c.fromValue;
        }
        return CellAt(0, j, k).x;
    }
    return runnerX;  // nothing survives: hold on
}

}  // namespace app

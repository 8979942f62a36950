// The autoplay report's frame-time percentiles: close to the exact ones in fixed memory.
#include "app/AutoplayReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "AllocationCounter.h"

namespace {

// Compares the report's percentiles with those of the fully sorted times, over spreads that are
// flat, even, long-tailed and very wide.
TEST(AutoplayReport, PercentilesStayWithinATenthOfAPercentOfTheSortedTimes) {
    // A fixed seed, so a failure can be repeated.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> uniform(0, 1);
    struct Case {
        const char* name;
        std::function<double()> frame;
    };
    const Case cases[] = {
        {"all equal", [] { return 0.1; }},
        {"uniform", [&] { return 0.01 + 2 * uniform(random); }},
        {"rare long frames",
         [&] { return uniform(random) < 0.02 ? 5 + 200 * uniform(random) : 0.05 + 0.01 * uniform(random); }},
        {"from nothing to minutes",
         [&] { return uniform(random) < 0.5 ? 0.0 : std::pow(10.0, -5 + 10 * uniform(random)); }},
    };
    for (const Case& c : cases) {
        app::AutoplayReport report;
        std::vector<double> times;
        for (int i = 0; i < 20011; ++i) {
            times.push_back(c.frame());
            report.AddFrame(times.back());
        }
        std::sort(times.begin(), times.end());
        // The nearest rank: with 20011 times, the 0.99 quantile is 19809.9, plus 0.5 cut down to
        // index 19810.
        auto exact = [&](double q) { return times[size_t(q * double(times.size() - 1) + 0.5)]; };
        const app::AutoplayReport::FrameStats s = report.Frames();
        EXPECT_EQ(s.frames, long(times.size())) << c.name;
        // The tolerance is relative, so where the exact value is 0 the report must give exactly 0.
        EXPECT_NEAR(s.p50, exact(0.5), exact(0.5) * 1e-3) << c.name;
        EXPECT_NEAR(s.p99, exact(0.99), exact(0.99) * 1e-3) << c.name;
        // The largest time must be exact, with no tolerance.
        EXPECT_EQ(s.max, times.back()) << c.name;
        if (std::string(c.name) == "all equal") {
            EXPECT_EQ(s.p50, 0.1) << "equal times read exactly";
        }
    }
    EXPECT_EQ(app::AutoplayReport().Frames().p99, 0) << "no frames, no times";
}

TEST(AutoplayReport, AMillionFramesTakeNoMoreMemory) {
    app::AutoplayReport report;
    // Added before counting starts, so whatever the first frame sets up is not held against the
    // loop.
    report.AddFrame(1);
    tf::AllocationCounter count;
    // Cycles through 97 values from 0.02 to 0.98, so memory must not grow with the number of
    // frames.
    for (int i = 0; i < 1000000; ++i) report.AddFrame(0.02 + (i % 97) * 0.01);
    EXPECT_EQ(count.Allocations(), 0u);
    EXPECT_EQ(report.Frames().frames, 1000001);
}

}  // namespace

// How far ahead of what plays a sound queue is kept (the window's SDL output and the page's worklet).
#include <gtest/gtest.h>

#include "app/QueueLead.h"

namespace app {
namespace {

constexpr int kRate = 44100, kBlock = 128;
constexpr int kFloor = kRate * 60 / 1000 + kBlock;  // 60 ms and a block
constexpr int kMost = kRate / 5;

TEST(QueueLead, StartsGenerousAndTopsTheQueueUpToTheLead) {
    const QueueLead lead(kRate, kBlock);
    EXPECT_EQ(lead.lead(), std::min(3 * kFloor, kMost));
    EXPECT_EQ(lead.Wanted(0), lead.lead());
    EXPECT_EQ(lead.Wanted(1000), lead.lead() - 1000);
    EXPECT_EQ(lead.Wanted(lead.lead() + 5), 0);
    // A large block has a longer floor, still never more than a fifth of a second.
    EXPECT_EQ(QueueLead(kRate, 4096).lead(), kMost);
}

TEST(QueueLead, ADryQueueRaisesTheFloorByTheStallAndCalmBringsItBack) {
    struct Case {
        const char* name;
        uint64_t stallMs;  // the wait before the block that found the queue dry
        int floorAfter;    // the floor the lead settles back to
    };
    const Case cases[] = {
        {"a short stall: half as much again", 20, kFloor * 3 / 2},
        {"a 150 ms stall: covered, and half the floor more", 150, kRate * 150 / 1000 + kFloor / 2},
        {"a 190 ms stall: a fifth of a second at most", 190, kMost},
        {"a stall no lead covers (a load): the floor stays", 900, kFloor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QueueLead lead(kRate, kBlock);
        uint64_t now = 1000;
        lead.Queued(735, false, now);
        EXPECT_EQ(lead.underruns(), 0);
        // Calm: each two seconds of 60 Hz blocks bring the start's lead halfway to the floor.
        for (int i = 0; i < 60 * 20; ++i) lead.Queued(735, false, now += 16);
        EXPECT_NEAR(lead.lead(), kFloor, kFloor / 100);
        lead.Queued(735, true, now += c.stallMs);
        EXPECT_EQ(lead.underruns(), 1);
        EXPECT_NEAR(lead.lead(), c.floorAfter, c.floorAfter / 100);
        for (int i = 0; i < 60 * 20; ++i) lead.Queued(735, false, now += 16);
        EXPECT_NEAR(lead.lead(), c.floorAfter, c.floorAfter / 100) << "the raised floor stays";
    }
    // The first block finding nothing queued is no underrun (nothing played yet).
    QueueLead first(kRate, kBlock);
    first.Queued(735, true, 5);
    EXPECT_EQ(first.underruns(), 0);
}

TEST(QueueLead, TheTimeOfAPauseIsNoStall) {
    QueueLead lead(kRate, kBlock);
    lead.Queued(735, false, 1000);
    for (uint64_t now = 1016; now < 9000; now += 16) lead.Queued(735, false, now);
    const int settled = lead.lead();
    lead.Resumed(60000);  // back after a minute away; the queue ran out meanwhile
    lead.Queued(735, true, 60016);
    EXPECT_EQ(lead.lead(), std::max(settled, kFloor * 3 / 2)) << "the minute away counts as a short stall";
}

}  // namespace
}  // namespace app

#pragma once
// Counts heap allocations made by this program, for "nothing allocated per frame" checks. The test
// programs and the benchmarks link this one counter: it replaces every form of operator new.
//
//   AllocationCounter count;
//   effect->Simulate(kFrame);
//   EXPECT_EQ(count.Allocations(), 0);
#include <cstddef>

namespace tf {

class AllocationCounter {
public:
    AllocationCounter();
    size_t Allocations() const;  // operator new calls since construction

    static size_t Total();  // operator new calls since the program started
    // Called on each counted allocation while set (not for allocations the hook itself makes),
    // e.g. to record where a measured frame allocates. nullptr: none.
    static void SetHook(void (*hook)());

private:
    size_t start_;
};

}  // namespace tf

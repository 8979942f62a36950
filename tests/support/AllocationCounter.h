#pragma once
// Counts heap allocations made by this test program, for "nothing allocated per frame" checks.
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

private:
    size_t start_;
};

}  // namespace tf

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<size_t> gAllocations{0};
}

// The program's own operator new, counting calls; delete pairs with it through free.
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tf {

AllocationCounter::AllocationCounter() : start_(gAllocations.load()) {}
size_t AllocationCounter::Allocations() const { return gAllocations.load() - start_; }

}  // namespace tf

/*
 * Replaces the global operator new and delete so that each call to new adds to one shared atomic
 * total before the memory is requested. An AllocationCounter keeps the total at its construction
 * and subtracts it later, so several can overlap without resetting one another. The total spans
 * threads, so work on another thread shows up in a measurement too; direct malloc calls do not.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Our operator new and delete pair with malloc and free throughout; GCC cannot see that once they
// are inlined into the library's own calls.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<size_t> gAllocations{0};
void (*gHook)() = nullptr;
// Set while this thread runs the hook. An allocation made by the hook is still counted but does
// not call the hook again, which would recurse without end.
thread_local bool gInHook = false;

void Count() {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gHook && !gInHook) {
        gInHook = true;
        gHook();
        gInHook = false;
    }
}
void* Plain(std::size_t size) {
    Count();
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* Aligned(std::size_t size, std::align_val_t align) {
    Count();
    const std::size_t a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 70 bytes at
    // 64 become 133 / 64 * 64 = 128.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

// The program's own operator new, counting calls; delete pairs with it through free.
void* operator new(std::size_t size) { return Plain(size); }
void* operator new[](std::size_t size) { return Plain(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) { return Aligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return Aligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace tf {

AllocationCounter::AllocationCounter() : start_(gAllocations.load()) {}
size_t AllocationCounter::Allocations() const { return gAllocations.load() - start_; }
size_t AllocationCounter::Total() { return gAllocations.load(); }
void AllocationCounter::SetHook(void (*hook)()) { gHook = hook; }

}  // namespace tf

#include "engine/core/Pool.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace tf::pool {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPassThrough = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPassThrough = true;
#else
constexpr bool kPassThrough = false;
#endif
#else
constexpr bool kPassThrough = false;
#endif

constexpr std::size_t kSlab = 64 * 1024;
// 16..256 in steps of 16, then 384, 512, 768, 1024, 1536, 2048, 3072, 4096, 6144, 8192.
constexpr std::array<std::size_t, 26> kSizes = {16,  32,  48,  64,  80,  96,  112,  128,  144,  160,  176,  192,  208,
                                                224, 240, 256, 384, 512, 768, 1024, 1536, 2048, 3072, 4096, 6144, 8192};

std::size_t ClassOf(std::size_t bytes) {
    if (bytes <= 256) return bytes == 0 ? 0 : (bytes - 1) / 16;
    std::size_t c = 16;
    while (kSizes[c] < bytes) ++c;
    return c;
}

struct FreeBlock {
    FreeBlock* next;
};
struct SizeClass {
    FreeBlock* free = nullptr;
    unsigned char* bump = nullptr;  // the rest of the newest slab
    unsigned char* end = nullptr;
};
struct State {
    std::array<SizeClass, kSizes.size()> classes{};
    std::size_t slabBytes = 0;
};
State& Pools() {
    static State s;  // trivially destructible: blocks freed during exit still find it
    return s;
}

}  // namespace

void* Allocate(std::size_t bytes) {
    if (kPassThrough || bytes > kLargest) return ::operator new(bytes);
    State& s = Pools();
    const std::size_t c = ClassOf(bytes);
    SizeClass& sc = s.classes[c];
    if (FreeBlock* b = sc.free) {
        sc.free = b->next;
        return b;
    }
    const std::size_t size = kSizes[c];
    if (std::size_t(sc.end - sc.bump) < size) {
        // A fresh slab; what was left of the old one is too small for a block of this class.
        sc.bump = static_cast<unsigned char*>(::operator new(kSlab));
        sc.end = sc.bump + kSlab;
        s.slabBytes += kSlab;
    }
    void* p = sc.bump;
    sc.bump += size;
    return p;
}

void Release(void* block, std::size_t bytes) {
    if (!block) return;
    if (kPassThrough || bytes > kLargest) {
        ::operator delete(block);
        return;
    }
    SizeClass& sc = Pools().classes[ClassOf(bytes)];
    auto* b = static_cast<FreeBlock*>(block);
    b->next = sc.free;
    sc.free = b;
}

std::size_t SlabBytes() { return Pools().slabBytes; }
bool Reuses() { return !kPassThrough; }

}  // namespace tf::pool

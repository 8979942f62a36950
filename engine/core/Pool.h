#pragma once
// Pool: storage for the scene's objects, components and their small lists, reused across levels.
//
// Blocks come in size classes (16-byte steps up to 256 bytes, then halves and doubles up to 8 KiB);
// each class keeps a free list and carves 64 KiB slabs as it grows. A freed block goes back on its
// class's list and the next object of that size takes it, so once a level has been built, tearing
// it down and building the next one allocates nothing from the heap. Slabs are kept for the run.
// Larger blocks go to the heap as usual.
//
// Main thread only, as the scene is. Built with AddressSanitizer every block comes from the heap,
// so a use after free is still caught.
#include <cstddef>
#include <new>
#include <vector>

namespace tf::pool {

void* Allocate(std::size_t bytes);             // a block of at least bytes, aligned to 16
void Release(void* block, std::size_t bytes);  // bytes: as asked of Allocate
std::size_t SlabBytes();                       // slab memory held so far
bool Reuses();                                 // false with AddressSanitizer (every block from the heap)
constexpr std::size_t kLargest = 8192;         // bigger blocks come from the heap

// An allocator for the standard containers that keeps their storage in the pool.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { Release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const {
        return true;
    }
};

// A list kept in the pool: for what each copy of a template holds (its fields' lists, its buffers).
template <class T>
using List = std::vector<T, Allocator<T>>;

}  // namespace tf::pool

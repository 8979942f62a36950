#pragma once
// Object: the base of everything a Ref<T> can point at (game objects and components).
//
// Every live object owns one slot in a process-wide table; a Handle is (slot, generation). When the
// object dies its slot's generation moves on, so every handle to it resolves to nothing from then on
// and a recycled slot is never mistaken for the old object.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Pool.h"

namespace tf {

struct TypeInfo;

// A generational handle: slot 0 is the null handle.
struct Handle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
    explicit operator bool() const { return slot != 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Objects and components live in the pool: a level built where the last one stood takes its
    // storage again instead of asking the heap (the size is the dynamic type's, as the destructor
    // is virtual).
    static void* operator new(std::size_t bytes) { return pool::Allocate(bytes); }
    static void operator delete(void* p, std::size_t bytes) { pool::Release(p, bytes); }

    Handle GetHandle() const { return handle_; }
    // 32-bit id unique in a run; asset roots carry a stable hash of their asset path instead.
    int32_t GetInstanceID() const { return instanceId_; }
    void SetInstanceID(int32_t id) { instanceId_ = id; }

    virtual const TypeInfo& Type() const = 0;  // the reflected type (set by TF_OBJECT)

    // Resolves a handle to a live object or nullptr (inline: every Ref read comes here).
    static Object* Resolve(Handle h);
    static size_t LiveCount();  // objects alive in the process (leak checks in tests)

private:
    Handle handle_;
    int32_t instanceId_;
};

namespace detail {
// The handle table's slots as Resolve reads them (kept by Object.cpp; empty before the first object).
struct HandleSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
};
inline const HandleSlot* gHandleSlots = nullptr;
inline uint32_t gHandleSlotCount = 0;
}  // namespace detail

inline Object* Object::Resolve(Handle h) {
    if (h.slot == 0 || h.slot >= detail::gHandleSlotCount) return nullptr;
    const detail::HandleSlot& s = detail::gHandleSlots[h.slot];
    return s.generation == h.generation ? s.object : nullptr;
}

}  // namespace tf

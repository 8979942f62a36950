#include "engine/core/Object.h"

#include <vector>

#include "engine/core/Assert.h"

namespace tf {

namespace {
using Slot = detail::HandleSlot;
struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is the null handle
    uint32_t freeHead = 0;
    size_t live = 0;
    int32_t nextId = 1;
};
Table& GetTable() {
    static Table t;
    return t;
}
}  // namespace

Object::Object() {
    auto& t = GetTable();
    uint32_t slot;
    if (t.freeHead) {
        slot = t.freeHead;
        t.freeHead = t.slots[slot].nextFree;
    } else {
        slot = uint32_t(t.slots.size());
        t.slots.emplace_back();
        detail::gHandleSlots = t.slots.data();
        detail::gHandleSlotCount = uint32_t(t.slots.size());
    }
    t.slots[slot].object = this;
    handle_ = {slot, t.slots[slot].generation};
    instanceId_ = t.nextId++;
    ++t.live;
}

Object::~Object() {
    auto& t = GetTable();
    Slot& s = t.slots[handle_.slot];
    TF_ASSERT(s.object == this, "handle table slot held by another object");
    s.object = nullptr;
    // A handle holding generation 1 stops matching once the slot moves to 2. A counter that wraps
    // skips 0, the generation of a default Handle.
    if (++s.generation == 0) s.generation = 1;
    s.nextFree = t.freeHead;
    t.freeHead = handle_.slot;
    --t.live;
}

size_t Object::LiveCount() { return GetTable().live; }

}  // namespace tf

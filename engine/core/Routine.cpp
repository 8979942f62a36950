#include "engine/core/Routine.h"

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace tf {

// ---- Frame pool: coroutine frames come from size-classed free lists ----
namespace {
constexpr size_t kClasses = 8;  // 64 .. 8192 bytes
struct FreeNode {
    FreeNode* next;
};
FreeNode* gFree[kClasses] = {};
// Rounds a frame size up to its class: 100 bytes does not fit 64 but fits 128, so class 1.
// Anything over 8192 yields kClasses, which both operators take to mean the plain heap.
size_t ClassOf(size_t size) {
    size_t c = 0, cap = 64;
    while (cap < size && c < kClasses) cap <<= 1, ++c;
    return c;
}
}  // namespace

void Routine::ReserveFrames() {
    // A few frames of each common size, made once: the first routines of a kind in a level take
    // these instead of allocating mid-frame.
    static bool done = false;
    if (done) return;
    done = true;
    constexpr int kEach = 16;
    // Makes 16 blocks of each size, 64512 bytes in all. The 4096 and 8192 classes start empty and
    // fill only as frames of those sizes are freed.
    for (size_t c = 0; c < 6; ++c)  // 64 .. 2048 bytes
        for (int i = 0; i < kEach; ++i) {
            auto* n = static_cast<FreeNode*>(::operator new(size_t(64) << c));
            n->next = gFree[c];
            gFree[c] = n;
        }
}

void* Routine::promise_type::operator new(std::size_t size) {
    size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeNode* n = gFree[c]) {
        gFree[c] = n->next;
        return n;
    }
    // Allocates the full class size, not the requested one, because the block later joins the free
    // list and must fit any frame of its class.
    return ::operator new(size_t(64) << c);
}

// The size must lead to the same class as in operator new, or the block would land in the wrong
// list. Pooled blocks go back to the list, not to the heap.
void Routine::promise_type::operator delete(void* p, std::size_t size) {
    size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* n = static_cast<FreeNode*>(p);
    n->next = gFree[c];
    gFree[c] = n;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();  // never started
}

void WaitAwaiter::await_suspend(Routine::HandleType h) const noexcept {
    auto& p = h.promise();
    p.waitKind = kind;
    p.suspendedFrame = Time::frameCount;
    double now = kind == WaitKind::Realtime ? double(Time::realtimeSinceStartup) : double(Time::time);
    // A zero or negative wait is due straight away, yet ResumeDue still holds it until a later
    // frame through suspendedFrame.
    p.wakeAt = now + (seconds > 0 ? seconds : 0);
}

// ---- Scheduler ----

struct RoutineScheduler::Entry {
    Routine::HandleType h;
    Handle owner;
    uint32_t generation = 1;
    RoutineState state = RoutineState::None;
    // A coroutine may not be destroyed while it is executing, so a stop during its own step only
    // sets abortRequested.
    bool stepping = false;  // inside resume(): destroy after it suspends
    bool abortRequested = false;
    uint32_t nextFree = 0;
};

RoutineScheduler::RoutineScheduler() { Grow(); }

RoutineScheduler::~RoutineScheduler() {
    Clear();
    delete[] entries_;
}

void RoutineScheduler::Grow() {
    uint32_t cap = capacity_ ? capacity_ * 2 : 64;
    auto* e = new Entry[cap];
    for (uint32_t i = 0; i < capacity_; ++i) e[i] = entries_[i];
    delete[] entries_;
    entries_ = e;
    capacity_ = cap;
    // Keeping slot 0 out of use also lets freeHead_ == 0 mean that the free list is empty.
    if (count_ == 0) count_ = 1;  // slot 0 is the null handle
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    auto h = routine.Release();
    if (!h) return {};
    uint32_t slot;
    if (freeHead_) {
        slot = freeHead_;
        freeHead_ = entries_[slot].nextFree;
        ++entries_[slot].generation;  // old handles to this slot go stale
    } else {
        if (count_ >= capacity_) Grow();
        slot = count_++;
    }
    Entry& e = entries_[slot];
    e.h = h;
    e.owner = owner ? owner->GetHandle() : Handle{};
    e.state = RoutineState::Running;
    e.stepping = false;
    e.abortRequested = false;
    ++running_;
    // Built before Step, since the routine may start others and make Grow replace the array that e
    // points into.
    RoutineHandle handle{slot, e.generation};
    Step(slot);  // the first step runs at once, in this frame
    return handle;
}

void RoutineScheduler::Step(uint32_t slot) {
    entries_[slot].stepping = true;
    Routine::HandleType h = entries_[slot].h;
    {
        World::StepScope scope(static_cast<Behaviour*>(Object::Resolve(entries_[slot].owner)));
        h.resume();
    }
    Entry& e = entries_[slot];  // entries_ may have grown while the routine ran
    e.stepping = false;
    if (e.abortRequested) {
        Finish(slot, RoutineState::Aborted);
    } else if (h.done()) {
        if (auto err = h.promise().error) {
            Finish(slot, RoutineState::Failed);
            std::string what = "unknown error";
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& ex) {
                what = ex.what();
            } catch (...) {
            }
            if (auto* b = static_cast<Behaviour*>(Object::Resolve(e.owner)))
                World::ReportFailure(*b, "routine", what.c_str());
            else Log::Error(std::string("routine failed: ") + what);
        } else {
            Finish(slot, RoutineState::Succeeded);
        }
    }
}

// Call only for a Running slot that is not stepping: running_ drops by one and the slot joins the
// free list, so a second call would link it twice.
void RoutineScheduler::Finish(uint32_t slot, RoutineState state) {
    Entry& e = entries_[slot];
    if (e.h) e.h.destroy();
    e.h = {};
    e.state = state;
    --running_;
    // The slot keeps its end state for its handle until it is reused.
    e.nextFree = freeHead_;
    freeHead_ = slot;
}

void RoutineScheduler::Stop(RoutineHandle rh) {
    if (rh.slot == 0 || rh.slot >= count_) return;
    Entry& e = entries_[rh.slot];
    if (e.generation != rh.generation || e.state != RoutineState::Running) return;
    if (e.stepping) e.abortRequested = true;
    else Finish(rh.slot, RoutineState::Aborted);
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    if (!owner || running_ == 0) return;
    Handle oh = owner->GetHandle();
    for (uint32_t i = 1; i < count_; ++i) {
        Entry& e = entries_[i];
        if (e.state != RoutineState::Running || !(e.owner == oh)) continue;
        if (e.stepping) e.abortRequested = true;
        else Finish(i, RoutineState::Aborted);
    }
}

RoutineState RoutineScheduler::State(RoutineHandle rh) const {
    if (rh.slot == 0 || rh.slot >= count_) return RoutineState::None;
    const Entry& e = entries_[rh.slot];
    return e.generation == rh.generation ? e.state : RoutineState::None;
}

void RoutineScheduler::ResumeDue() {
    if (running_ == 0) return;
    const int64_t frame = Time::frameCount;
    const double now = Time::time, real = Time::realtimeSinceStartup;
    // Routines appended during the pass lie beyond n. One started into a lower, reused slot is
    // passed over by the suspendedFrame test, as it suspended in this frame.
    const uint32_t n = count_;
    for (uint32_t i = 1; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.state != RoutineState::Running || e.stepping || !e.h) continue;
        auto& p = e.h.promise();
        if (p.suspendedFrame >= frame) continue;
        // The small tolerance absorbs rounding: a 0.5 second wait begun at 2.0 has wakeAt 2.5 and
        // is due from 2.499999.
        bool due = p.waitKind == WaitKind::NextFrame || (p.waitKind == WaitKind::Scaled && now >= p.wakeAt - 1e-6) ||
                   (p.waitKind == WaitKind::Realtime && real >= p.wakeAt - 1e-6);
        if (due) Step(i);
    }
}

void RoutineScheduler::Clear() {
    for (uint32_t i = 1; i < count_; ++i)
        if (entries_[i].state == RoutineState::Running && !entries_[i].stepping) Finish(i, RoutineState::Aborted);
}

}  // namespace tf

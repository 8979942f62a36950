#pragma once
// Routines: timed steps written as C++20 coroutines.
//
//   Routine Blink(float seconds) {
//       while (true) { co_await Wait(seconds); Toggle(); }
//   }
//   StartCoroutine(Blink(0.5f));   // runs up to its first co_await at once, in this frame
//
// A routine resumes in phase 4 of the first frame at which its wait is over (never in the frame it
// suspended in). It belongs to the behaviour that started it and is destroyed, never resumed, when
// that behaviour's object is deactivated or destroyed; its end state then reads Aborted.
#include <coroutine>
#include <cstdint>
#include <exception>

#include "engine/core/Object.h"

namespace tf {

enum class RoutineState { Running, Succeeded, Failed, Aborted, None };

enum class WaitKind { NextFrame, Scaled, Realtime };

// The coroutine type a routine function returns. Move-only; StartCoroutine takes it over.
class Routine {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::NextFrame;
        double wakeAt = 0;  // game or real seconds, by waitKind
        int64_t suspendedFrame = 0;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        static void* operator new(std::size_t size);  // pooled: no allocation in steady state
        static void operator delete(void* p, std::size_t size);
    };
    using HandleType = std::coroutine_handle<promise_type>;

    // Fills the frame pool with a few frames of each common size, once per process (a world does
    // this as it is made), so routines started during play take pooled frames.
    static void ReserveFrames();

    Routine() = default;
    explicit Routine(HandleType h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();
    HandleType Release() {
        auto h = h_;
        h_ = {};
        return h;
    }

private:
    HandleType h_;
};

// Awaitable: suspend for a time or a frame.
struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitAwaiter Wait(float seconds) { return {WaitKind::Scaled, seconds}; }            // game time
inline WaitAwaiter WaitRealtime(float seconds) { return {WaitKind::Realtime, seconds}; }  // real time
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0}; }

// Identifies a started routine; stale handles do nothing.
struct RoutineHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return slot != 0; }
};

class Behaviour;

// Runs every routine of a world (owned by World).
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineHandle Start(Behaviour* owner, Routine routine);  // runs the first step now
    void Stop(RoutineHandle h);                              // aborts it
    void StopAll(const Behaviour* owner);                    // aborts every routine of owner
    RoutineState State(RoutineHandle h) const;               // None for a stale handle
    void ResumeDue();                                        // phase 4
    size_t RunningCount() const { return running_; }
    void Clear();  // abort everything (world teardown)

private:
    struct Entry;
    void Step(uint32_t slot);
    void Finish(uint32_t slot, RoutineState state);
    Entry* entries_ = nullptr;
    uint32_t capacity_ = 0;
    uint32_t count_ = 0;  // slots in use or ended (high-water mark)
    uint32_t freeHead_ = 0;
    size_t running_ = 0;
    void Grow();
};

}  // namespace tf

#pragma once
// TF_ASSERT: the engine's check for programmer errors (a broken invariant, a call that is never
// valid), live in every build, release ones included. A false condition writes
//   engine/core/World.cpp:76: assertion failed: gCurrent (no World is running)
// to stderr and aborts. Costs one test and branch when it holds; bad data and failed steps are
// reported through Log and exceptions instead, never through this.
//
//   TF_ASSERT(index < size_, "slot outside the table");
namespace tf::detail {
[[noreturn]] void AssertFailed(const char* file, int line, const char* condition, const char* message);
}

#define TF_ASSERT(condition, message) \
    (static_cast<bool>(condition) ? void(0) : ::tf::detail::AssertFailed(__FILE__, __LINE__, #condition, message))

namespace tf {
// Whether this is the program's main thread (the one that ran its start-up). Headers that say
// "main thread only" check it on entry:
//   TF_ASSERT_MAIN_THREAD("Preferences");   // "Preferences: main thread only"
bool OnMainThread();
}  // namespace tf

#define TF_ASSERT_MAIN_THREAD(what) TF_ASSERT(::tf::OnMainThread(), what ": main thread only")

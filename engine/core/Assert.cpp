#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace tf {

namespace {
// Set while the program starts, on the thread that runs main.
const std::thread::id gMainThread = std::this_thread::get_id();
}  // namespace

bool OnMainThread() { return std::this_thread::get_id() == gMainThread; }

}  // namespace tf

namespace tf::detail {

void AssertFailed(const char* file, int line, const char* condition, const char* message) {
    // Straight to stderr: the log's sinks may be what is broken.
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, condition, message);
    std::fflush(stderr);
    std::abort();
}

}  // namespace tf::detail

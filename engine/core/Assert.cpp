#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace tf::detail {

void AssertFailed(const char* file, int line, const char* condition, const char* message) {
    // Straight to stderr: the log's sinks may be what is broken.
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, condition, message);
    std::fflush(stderr);
    std::abort();
}

}  // namespace tf::detail

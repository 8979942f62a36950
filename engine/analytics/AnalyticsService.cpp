/*
 * Turns the two event enums into their lower-case words.
 */
#include "engine/analytics/AnalyticsService.h"

namespace tf {

const char* ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "start";
}

const char* ToString(ResourceFlow flow) { return flow == ResourceFlow::Sink ? "sink" : "source"; }

}  // namespace tf

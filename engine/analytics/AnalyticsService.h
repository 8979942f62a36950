#pragma once
// AnalyticsService: the analytics-service client the game reports progression and resources to.
// The default (TransportAnalyticsService) writes events to a transport; a platform build may
// install a real service's client through Analytics::Install.
//
//   Analytics::Service().Initialize();
//   Analytics::Service().AddProgressionEvent(ProgressionStatus::Start, "Level - 1", "GameConfiVer - 0", 120);
//   Analytics::Service().AddResourceEvent(ResourceFlow::Source, "Coins", 50.f, "DailyReward", "1250");
#include <string_view>

namespace tf {

// A progression event's status.
enum class ProgressionStatus { Start, Complete, Fail };
// A resource event's direction: gained (source) or spent (sink).
enum class ResourceFlow { Source, Sink };

const char* ToString(ProgressionStatus status);  // "start", "complete", "fail"
const char* ToString(ResourceFlow flow);         // "source", "sink"

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    // ---- Session ----
    virtual void Initialize() = 0;           // starts the session
    virtual bool IsInitialized() const = 0;  // Initialize has run

    // ---- Events ----
    // A progression step with up to three progression strings ("" for none) and a score.
    virtual void AddProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                     std::string_view progression02, std::string_view progression03, int score) = 0;
    // The same with two progression strings (the game's usual form).
    void AddProgressionEvent(ProgressionStatus status, std::string_view progression01, std::string_view progression02,
                             int score) {
        AddProgressionEvent(status, progression01, progression02, {}, score);
    }
    // A currency gained or spent: amount as a float, the item type and id it came from or went to.
    virtual void AddResourceEvent(ResourceFlow flow, std::string_view currency, float amount, std::string_view itemType,
                                  std::string_view itemId) = 0;
};

}  // namespace tf

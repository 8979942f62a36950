#pragma once
// TransportAnalyticsService: the default analytics-service client. Each event becomes one
// AnalyticsEvent on its transport:
//   progression: {"status", "progression01", "progression02"[, "progression03"], "score" (integer)}
//   resource:    {"flow", "currency", "amount" (float), "itemType", "itemId"}
// Events sent before Initialize are kept (up to kMaxPending, the oldest kept) and delivered, in
// order, when it runs: the scene's components may report a level start before the component that
// initialises the service has woken.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/analytics/AnalyticsService.h"
#include "engine/analytics/EventTransport.h"

namespace tf {

class TransportAnalyticsService : public AnalyticsService {
public:
    static constexpr size_t kMaxPending = 256;

    explicit TransportAnalyticsService(std::shared_ptr<EventTransport> transport);

    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    using AnalyticsService::AddProgressionEvent;
    void AddProgressionEvent(ProgressionStatus status, std::string_view progression01, std::string_view progression02,
                             std::string_view progression03, int score) override;
    void AddResourceEvent(ResourceFlow flow, std::string_view currency, float amount, std::string_view itemType,
                          std::string_view itemId) override;

private:
    void Deliver(AnalyticsEvent event);

    std::shared_ptr<EventTransport> transport_;
    bool initialized_ = false;
    bool warnedFull_ = false;
    std::vector<AnalyticsEvent> pending_;
};

}  // namespace tf

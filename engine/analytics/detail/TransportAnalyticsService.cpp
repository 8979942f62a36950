/*
 * Turns progression and resource reports into named events for a transport. Both Add methods build
 * an event and hand it to Deliver, which stamps it and either sends it or parks it in pending_.
 * Initialize empties that queue and switches to direct sending.
 */
#include "engine/analytics/detail/TransportAnalyticsService.h"

#include <string>

#include "engine/core/Log.h"

namespace tf {

TransportAnalyticsService::TransportAnalyticsService(std::shared_ptr<EventTransport> transport)
    : transport_(std::move(transport)) {}

void TransportAnalyticsService::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    // The queue moves to a local and initialized_ is already set, so an event added during this
    // loop goes straight to the transport and cannot change the vector being walked.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& e : pending) transport_->Send(e);
}

void TransportAnalyticsService::AddProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                                    std::string_view progression02, std::string_view progression03,
                                                    int score) {
    AnalyticsEvent e;
    e.event = "progression";
    e.parameters.Set("status", ToString(status));
    e.parameters.Set("progression01", std::string(progression01));
    e.parameters.Set("progression02", std::string(progression02));
    // An empty third level leaves its key out; the first two are written even when empty.
    if (!progression03.empty()) e.parameters.Set("progression03", std::string(progression03));
    e.parameters.Set("score", score);
    Deliver(std::move(e));
}

void TransportAnalyticsService::AddResourceEvent(ResourceFlow flow, std::string_view currency, float amount,
                                                 std::string_view itemType, std::string_view itemId) {
    AnalyticsEvent e;
    e.event = "resource";
    e.parameters.Set("flow", ToString(flow));
    e.parameters.Set("currency", std::string(currency));
    e.parameters.Set("amount", amount);
    e.parameters.Set("itemType", std::string(itemType));
    e.parameters.Set("itemId", std::string(itemId));
    Deliver(std::move(e));
}

void TransportAnalyticsService::Deliver(AnalyticsEvent event) {
    // Stamped before the queue check, so a waiting event keeps the time it was reported, not the
    // time of Initialize.
    event.timestamp = AnalyticsEvent::Now();
    if (initialized_) {
        transport_->Send(event);
        return;
    }
    if (pending_.size() >= kMaxPending) {
        if (!warnedFull_)
            Log::Warning("Analytics: the service is not initialised and " + std::to_string(kMaxPending) +
                         " events wait; later ones are dropped");
        warnedFull_ = true;
        return;
    }
    pending_.push_back(std::move(event));
}

}  // namespace tf

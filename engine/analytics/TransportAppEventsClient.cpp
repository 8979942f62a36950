/*
 * Counts down frames after Init, then forwards events to the transport. Init only starts the
 * countdown and queues callbacks; Update, called once a frame, finishes the countdown and runs
 * them. Until then ActivateApp and LogAppEvent return false and the event is lost, not queued.
 */
#include "engine/analytics/TransportAppEventsClient.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace tf {

TransportAppEventsClient::TransportAppEventsClient(std::shared_ptr<EventTransport> transport, int initFrames)
    : transport_(std::move(transport)), initFrames_(initFrames < 0 ? 0 : initFrames) {}

void TransportAppEventsClient::Init(std::function<void()> onComplete) {
    // Queued before the early return, so repeated Inits lose no callback; one passed after
    // completion runs at the next Update.
    if (onComplete) callbacks_.push_back(std::move(onComplete));
    if (initialized_ || initializing_) return;
    initializing_ = true;
    framesLeft_ = initFrames_;
}

void TransportAppEventsClient::Update() {
    if (initializing_) {
        // With initFrames 3 the counter goes 2, 1, 0 and the third Update completes; with 0 the
        // first one does.
        if (framesLeft_ > 0) --framesLeft_;
        if (framesLeft_ == 0) {
            initializing_ = false;
            initialized_ = true;
        }
    }
    if (!initialized_ || callbacks_.empty()) return;
    // The list is taken out first, so a callback that calls Init again adds to callbacks_ without
    // disturbing this loop.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& cb : callbacks) {
        // A failing callback is the caller's failure, not the frame's.
        try {
            cb();
        } catch (const std::exception& e) {
            Log::Error(std::string("AppEvents: the initialisation callback failed: ") + e.what());
        } catch (...) {
            Log::Error("AppEvents: the initialisation callback failed");
        }
    }
}

bool TransportAppEventsClient::ActivateApp() {
    if (!initialized_) return Refuse("ActivateApp");
    transport_->Send({"ActivateApp", {}, AnalyticsEvent::Now()});
    return true;
}

bool TransportAppEventsClient::LogAppEvent(std::string_view name, const EventParameters& parameters) {
    if (!initialized_) return Refuse(name);
    transport_->Send({std::string(name), parameters, AnalyticsEvent::Now()});
    return true;
}

bool TransportAppEventsClient::Refuse(std::string_view name) const {
    Log::Warning("AppEvents: \"" + std::string(name) + "\" refused: the client is not initialised yet");
    return false;
}

}  // namespace tf

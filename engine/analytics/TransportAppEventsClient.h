#pragma once
// TransportAppEventsClient: the default app-events client. Initialisation completes kInitFrames
// Update calls (frames) after Init; events then go to its transport as
//   {"event": <name>, "parameters": {...}}   and   {"event": "ActivateApp", "parameters": {}}.
// Before that, ActivateApp and LogAppEvent are refused with the warning
//   AppEvents: "<name>" refused: the client is not initialised yet
#include <functional>
#include <memory>
#include <vector>

#include "engine/analytics/AppEventsClient.h"
#include "engine/analytics/EventTransport.h"

namespace tf {

class TransportAppEventsClient : public AppEventsClient {
public:
    static constexpr int kInitFrames = 3;

    explicit TransportAppEventsClient(std::shared_ptr<EventTransport> transport, int initFrames = kInitFrames);

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onComplete) override;
    void Update() override;
    bool ActivateApp() override;
    bool LogAppEvent(std::string_view name, const EventParameters& parameters) override;

private:
    bool Refuse(std::string_view name) const;

    std::shared_ptr<EventTransport> transport_;
    int initFrames_;
    int framesLeft_ = 0;
    bool initializing_ = false;
    bool initialized_ = false;
    std::vector<std::function<void()>> callbacks_;
};

}  // namespace tf

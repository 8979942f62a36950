#include "engine/analytics/Analytics.h"

#include "engine/analytics/FileEventTransport.h"
#include "engine/analytics/TransportAnalyticsService.h"

namespace tf {

namespace {

struct Clients {
    std::unique_ptr<AnalyticsService> service;
    std::unique_ptr<AppEventsClient> appEvents;
};
Clients& Current() {
    static Clients c;
    return c;
}
void EnsureClients() {
    auto& c = Current();
    if (!c.service || !c.appEvents) Analytics::UseMemoryTransports();
}

}  // namespace

AnalyticsService& Analytics::Service() {
    EnsureClients();
    return *Current().service;
}

AppEventsClient& Analytics::AppEvents() {
    EnsureClients();
    return *Current().appEvents;
}

void Analytics::UseFileTransports(const std::filesystem::path& dataDir) {
    auto& c = Current();
    c.service =
        std::make_unique<TransportAnalyticsService>(std::make_shared<FileEventTransport>(dataDir / kServiceFile));
    c.appEvents =
        std::make_unique<TransportAppEventsClient>(std::make_shared<FileEventTransport>(dataDir / kAppEventsFile));
}

MemoryAnalyticsLogs Analytics::UseMemoryTransports(int appEventsInitFrames) {
    MemoryAnalyticsLogs logs{std::make_shared<MemoryEventTransport>(), std::make_shared<MemoryEventTransport>()};
    auto& c = Current();
    c.service = std::make_unique<TransportAnalyticsService>(logs.analytics);
    c.appEvents = std::make_unique<TransportAppEventsClient>(logs.appEvents, appEventsInitFrames);
    return logs;
}

void Analytics::Install(std::unique_ptr<AnalyticsService> service, std::unique_ptr<AppEventsClient> appEvents) {
    EnsureClients();
    auto& c = Current();
    if (service) c.service = std::move(service);
    if (appEvents) c.appEvents = std::move(appEvents);
}

void Analytics::Update() {
    if (auto& c = Current(); c.appEvents) c.appEvents->Update();
}

}  // namespace tf

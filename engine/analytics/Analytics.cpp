#include "engine/analytics/Analytics.h"

#include "engine/analytics/detail/FileEventTransport.h"
#include "engine/analytics/detail/TransportAnalyticsService.h"
#include "engine/core/Assert.h"

namespace tf {

namespace {

struct Clients {
    std::unique_ptr<AnalyticsService> service;
    std::unique_ptr<AppEventsClient> appEvents;
    std::vector<std::shared_ptr<EventTransport>> transports;  // of the clients made here, for Flush
};
Clients& Current() {
    static Clients c;
    return c;
}
void EnsureClients() {
    TF_ASSERT_MAIN_THREAD("Analytics");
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

void Analytics::UseFileTransports(const std::filesystem::path& dataDir, size_t maxFileBytes) {
    auto& c = Current();
    auto service = std::make_shared<FileEventTransport>(dataDir / kServiceFile, maxFileBytes);
    auto appEvents = std::make_shared<FileEventTransport>(dataDir / kAppEventsFile, maxFileBytes);
    c.service = std::make_unique<TransportAnalyticsService>(service);
    c.appEvents = std::make_unique<TransportAppEventsClient>(appEvents);
    c.transports = {service, appEvents};
}

MemoryAnalyticsLogs Analytics::UseMemoryTransports(int appEventsInitFrames) {
    MemoryAnalyticsLogs logs{std::make_shared<MemoryEventTransport>(), std::make_shared<MemoryEventTransport>()};
    auto& c = Current();
    c.service = std::make_unique<TransportAnalyticsService>(logs.analytics);
    c.appEvents = std::make_unique<TransportAppEventsClient>(logs.appEvents, appEventsInitFrames);
    c.transports = {logs.analytics, logs.appEvents};
    return logs;
}

void Analytics::Install(std::unique_ptr<AnalyticsService> service, std::unique_ptr<AppEventsClient> appEvents) {
    // Fills both slots before either is replaced. Were only a service given on first use, the
    // empty app-events slot would make the next access rebuild both clients and discard that
    // service.
    EnsureClients();
    auto& c = Current();
    if (service) c.service = std::move(service);
    if (appEvents) c.appEvents = std::move(appEvents);
}

void Analytics::Flush() {
    for (auto& t : Current().transports) t->Flush();
}

void Analytics::Update() {
    if (auto& c = Current(); c.appEvents) c.appEvents->Update();
}

}  // namespace tf

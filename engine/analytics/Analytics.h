#pragma once
// Analytics: the process's two outside clients, the analytics service and the app events, and
// where their events go.
//
//   Analytics::UseFileTransports(dataDir);          // the host: analytics.ndjson, app_events.ndjson
//   auto logs = Analytics::UseMemoryTransports();   // tests: read logs.appEvents->Events()
//   Analytics::Service().AddProgressionEvent(...);
//   Analytics::AppEvents().LogAppEvent("LevelStart", params);
//
// Each Use... call installs fresh, uninitialised clients (a new launch, as far as the services
// can tell). If none was installed, the first access installs memory clients, silently.
// Analytics::Update must run once per frame (the analytics system does it) so that the app-events
// client's initialisation completes. Main thread only.
#include <filesystem>
#include <memory>

#include "engine/analytics/AnalyticsService.h"
#include "engine/analytics/AppEventsClient.h"
#include "engine/analytics/MemoryEventTransport.h"
#include "engine/analytics/TransportAppEventsClient.h"

namespace tf {

// What the memory clients sent (tests).
struct MemoryAnalyticsLogs {
    std::shared_ptr<MemoryEventTransport> analytics;  // the analytics service's events
    std::shared_ptr<MemoryEventTransport> appEvents;  // the app-events client's events
};

class Analytics {
public:
    static constexpr const char* kServiceFile = "analytics.ndjson";     // in the data folder
    static constexpr const char* kAppEventsFile = "app_events.ndjson";  // in the data folder

    // ---- The clients ----
    static AnalyticsService& Service();
    static AppEventsClient& AppEvents();

    // ---- Setting them up ----
    // Fresh clients appending one JSON line per event to the two files in dataDir; maxFileBytes
    // > 0 bounds each file (the older lines move to "<name>.1", see FileEventTransport.h).
    static void UseFileTransports(const std::filesystem::path& dataDir, size_t maxFileBytes = 0);
    // Fresh clients keeping their events in memory; the app events initialise after initFrames frames.
    static MemoryAnalyticsLogs UseMemoryTransports(int appEventsInitFrames = TransportAppEventsClient::kInitFrames);
    // Other clients (a platform kit). Either may be null to keep the current one.
    static void Install(std::unique_ptr<AnalyticsService> service, std::unique_ptr<AppEventsClient> appEvents);

    // ---- The frame ----
    static void Update();  // once per frame: completes the app events' initialisation, runs callbacks
    // At the end of each frame, after the preferences' Flush: the file clients write the frame's
    // lines after its saves, so a killed game never logs what it did not save.
    static void Flush();
};

}  // namespace tf

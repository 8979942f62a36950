#pragma once
// AppEventsClient: the app-events client of the social network's kit: named events with a
// parameter map. It initialises asynchronously: Init returns at once and its callback arrives on
// the main loop some frames later (Update delivers it). Until then it refuses to log.
//
//   if (client.IsInitialized()) client.ActivateApp();
//   else client.Init([] { ... });
//   if (!client.LogAppEvent("LevelStart", params)) { /* not ready: the event was dropped */ }
#include <functional>
#include <string_view>

#include "engine/analytics/EventParameters.h"

namespace tf {

class AppEventsClient {
public:
    virtual ~AppEventsClient() = default;

    // ---- Initialisation ----
    virtual bool IsInitialized() const = 0;
    // Starts initialising; onComplete runs on the main loop once done (on the next Update when
    // already initialised). Every call's callback runs once.
    virtual void Init(std::function<void()> onComplete) = 0;
    // Once per frame, on the main loop: finishes a pending initialisation and runs its callbacks.
    virtual void Update() = 0;

    // ---- Events ----
    // Marks the app as opened. Refused (warning, false) before initialisation.
    virtual bool ActivateApp() = 0;
    // Logs a named event with its parameters. Refused before initialisation: a warning is logged,
    // the event is dropped and false comes back.
    virtual bool LogAppEvent(std::string_view name, const EventParameters& parameters) = 0;
};

}  // namespace tf

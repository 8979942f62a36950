#pragma once
// AnalyticsManager: the game's one gateway to the analytics service and the app events. Callers
// pick the operation and its values; the wording on the wire is fixed here. Callers make the
// analytics-service call first and the app-events call right after, with the same values.
//
//   Level events (level number from 1, coins owned, configuration variant):
//     service:    start/complete/fail, "Level - {n}", "GameConfiVer - {v}", score = coins
//     app events: "LevelStart", "LevelRestart", "LevelComplete", "LevelFailed" with
//                 "CurrentLevelIndex", "CoinsScore", "CurrentGameConfiVer" (integers)
//   Gains and purchases: currency "Coins", item type "Item" with amount 1; the source is
//   "ChestRoom", "DailyReward", "RailsDrop", "FortuneWheel" or "Chest"; amounts are floats.
//
// Both clients are initialised when the component wakes. A level start sent before the app events
// are ready is held back and sent again from their initialisation callback. Other app events sent
// that early are dropped by the client with a warning; the game expects it ready before a level ends.
#include <string>

#include "engine/analytics/EventParameters.h"
#include "game/core/Common.h"

namespace twofold {

class AnalyticsManager : public Behaviour {
    TF_OBJECT(AnalyticsManager, Behaviour)
public:
    void Awake() override;  // initialises the analytics service, then AppEventsInit()

    // ---- Level events: analytics service ----
    void LevelStartStats(int currentLevelIndex, int coinsScore, int currentGameConfiVer);
    void LevelCompleteStats(int currentLevelIndex, int coinsScore, int currentGameConfiVer);
    void LevelFailedStats(int currentLevelIndex, int coinsScore, int currentGameConfiVer);

    // ---- Level events: app events ----
    void LevelStartAppEvent(int currentLevelIndex, int coinsScore,
                            int currentGameConfiVer);            // held back when not ready
    void LevelStartAppEvent(const EventParameters& parameters);  // the held-back start, from InitCallback
    void LevelRestartAppEvent(int currentLevelIndex, int coinsScore, int currentGameConfiVer);
    void LevelCompleteAppEvent(int currentLevelIndex, int coinsScore, int currentGameConfiVer);
    void LevelFailedAppEvent(int currentLevelIndex, int coinsScore, int currentGameConfiVer);

    // ---- Gains and purchases ----
    // A currency gain; itemId carries the amount owned afterwards, as decimal text.
    void AddResourcesStats(const std::string& currencyType, float amountOfAddCurrency, const std::string& getType,
                           int amountOfAllCurrencyNow);
    void AddResourcesAppEvent(const std::string& currencyType, float amountOfAddCurrency, const std::string& getType,
                              int amountOfAllCurrencyNow);
    // A purchase: the amount is the price, itemType/itemName the item's name, itemId its identifier.
    void SpendResourcesStats(const std::string& currencyType, float amountOfCurrency, const std::string& itemType,
                             const std::string& itemId);
    void SpendResourcesAppEvent(const std::string& currencyType, float amountOfCurrency, const std::string& itemName,
                                const std::string& itemId);
    // An item gained.
    void AddItemStats(const std::string& itemType, float amountOfAddItem, const std::string& getType,
                      const std::string& itemId);
    void AddItemAppEvent(const std::string& itemType, float amountOfAddItem, const std::string& getType,
                         const std::string& itemId);

    // ---- App-events start-up ----
    void AppEventsInit();  // activates the app when ready, else starts initialising with InitCallback
    void InitCallback();   // activates the app and sends a held-back level start

    // A level start waits for the app events (diagnostics, tests).
    bool IsLevelStartHeldBack() const { return !isInitializedProperly; }

private:
    static EventParameters LevelParameters(int currentLevelIndex, int coinsScore, int currentGameConfiVer);

    bool isInitializedProperly = true;  // false while a level start waits to be sent again
    EventParameters StartParameters;    // that level start's parameters
};

}  // namespace twofold

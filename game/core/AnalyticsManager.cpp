/*
 * Turns plain values into events with fixed names and keys and hands them to one of two clients:
 * the Stats methods use Analytics::Service(), the AppEvent methods Analytics::AppEvents(). Calls
 * leave nothing behind except a level start the app-events client refuses. That one is kept in
 * StartParameters with isInitializedProperly set to false, and InitCallback sends it once the
 * client reports that it is initialised.
 */
#include "game/core/AnalyticsManager.h"

#include "engine/analytics/Analytics.h"

namespace twofold {

namespace {

// Level 7 gives "Level - 7". Changing the wording here would make new events carry different text
// from those already recorded.
std::string LevelText(int level) { return "Level - " + std::to_string(level); }
std::string VariantText(int variant) { return "GameConfiVer - " + std::to_string(variant); }

}  // namespace

void AnalyticsManager::Awake() {
    Analytics::Service().Initialize();
    AppEventsInit();
}

// ---- Level events ----

void AnalyticsManager::LevelStartStats(int currentLevelIndex, int coinsScore, int currentGameConfiVer) {
    // Level 3 with 120 coins and variant 1 goes out as Start, "Level - 3", "GameConfiVer - 1",
    // 120. No result is looked at, so the hold-back does not cover this path.
    Analytics::Service().AddProgressionEvent(ProgressionStatus::Start, LevelText(currentLevelIndex),
                                             VariantText(currentGameConfiVer), coinsScore);
}

void AnalyticsManager::LevelCompleteStats(int currentLevelIndex, int coinsScore, int currentGameConfiVer) {
    Analytics::Service().AddProgressionEvent(ProgressionStatus::Complete, LevelText(currentLevelIndex),
                                             VariantText(currentGameConfiVer), coinsScore);
}

void AnalyticsManager::LevelFailedStats(int currentLevelIndex, int coinsScore, int currentGameConfiVer) {
    Analytics::Service().AddProgressionEvent(ProgressionStatus::Fail, LevelText(currentLevelIndex),
                                             VariantText(currentGameConfiVer), coinsScore);
}

// Shared by the four level app events, so their keys cannot drift apart; level and variant stay
// integers here instead of becoming text.
EventParameters AnalyticsManager::LevelParameters(int currentLevelIndex, int coinsScore, int currentGameConfiVer) {
    EventParameters p;
    p.Set("CurrentLevelIndex", currentLevelIndex);
    p.Set("CoinsScore", coinsScore);
    p.Set("CurrentGameConfiVer", currentGameConfiVer);
    return p;
}

void AnalyticsManager::LevelStartAppEvent(int currentLevelIndex, int coinsScore, int currentGameConfiVer) {
    EventParameters p = LevelParameters(currentLevelIndex, coinsScore, currentGameConfiVer);
    // Sending is tried first and the returned bool decides. On success the flag goes back to true,
    // and whatever StartParameters still holds is ignored.
    if (Analytics::AppEvents().LogAppEvent("LevelStart", p)) {
        isInitializedProperly = true;
    } else {
        StartParameters = std::move(p);  // a later failure replaces it: one start waits at most
        isInitializedProperly = false;
    }
}

void AnalyticsManager::LevelStartAppEvent(const EventParameters& parameters) {
    // A refusal leaves the flag false. InitCallback passes StartParameters itself, which this
    // overload does not change, so the same start is still there for another try.
    isInitializedProperly = Analytics::AppEvents().LogAppEvent("LevelStart", parameters);
}

void AnalyticsManager::LevelRestartAppEvent(int currentLevelIndex, int coinsScore, int currentGameConfiVer) {
    // The result is ignored: unlike a level start, this event is not kept for later.
    Analytics::AppEvents().LogAppEvent("LevelRestart",
                                       LevelParameters(currentLevelIndex, coinsScore, currentGameConfiVer));
}

void AnalyticsManager::LevelCompleteAppEvent(int currentLevelIndex, int coinsScore, int currentGameConfiVer) {
    Analytics::AppEvents().LogAppEvent("LevelComplete",
                                       LevelParameters(currentLevelIndex, coinsScore, currentGameConfiVer));
}

void AnalyticsManager::LevelFailedAppEvent(int currentLevelIndex, int coinsScore, int currentGameConfiVer) {
    Analytics::AppEvents().LogAppEvent("LevelFailed",
                                       LevelParameters(currentLevelIndex, coinsScore, currentGameConfiVer));
}

// ---- Gains and purchases ----

void AnalyticsManager::AddResourcesStats(const std::string& currencyType, float amountOfAddCurrency,
                                         const std::string& getType, int amountOfAllCurrencyNow) {
    // A gain of 50 that leaves 200 sends 50 as the amount and "200" as the item id; the app event
    // keeps both as numbers.
    Analytics::Service().AddResourceEvent(ResourceFlow::Source, currencyType, amountOfAddCurrency, getType,
                                          std::to_string(amountOfAllCurrencyNow));
}

void AnalyticsManager::AddResourcesAppEvent(const std::string& currencyType, float amountOfAddCurrency,
                                            const std::string& getType, int amountOfAllCurrencyNow) {
    EventParameters p;
    p.Set("CurrencyType", currencyType);
    p.Set("AmountOfAddCurrency", amountOfAddCurrency);
    p.Set("GetType", getType);
    p.Set("AmountOfAllCurrencyNow", amountOfAllCurrencyNow);
    Analytics::AppEvents().LogAppEvent("AddResources", p);
}

void AnalyticsManager::SpendResourcesStats(const std::string& currencyType, float amountOfCurrency,
                                           const std::string& itemType, const std::string& itemId) {
    // The amount is passed on without a sign change; Sink alone marks it as spending.
    Analytics::Service().AddResourceEvent(ResourceFlow::Sink, currencyType, amountOfCurrency, itemType, itemId);
}

void AnalyticsManager::SpendResourcesAppEvent(const std::string& currencyType, float amountOfCurrency,
                                              const std::string& itemName, const std::string& itemId) {
    EventParameters p;
    p.Set("CurrencyType", currencyType);
    p.Set("AmountOfCurrency", amountOfCurrency);
    p.Set("ItemName", itemName);
    p.Set("ItemID", itemId);
    Analytics::AppEvents().LogAppEvent("SpendResources", p);
}

void AnalyticsManager::AddItemStats(const std::string& itemType, float amountOfAddItem, const std::string& getType,
                                    const std::string& itemId) {
    // The item type takes the argument place that holds the currency in the other resource events.
    Analytics::Service().AddResourceEvent(ResourceFlow::Source, itemType, amountOfAddItem, getType, itemId);
}

void AnalyticsManager::AddItemAppEvent(const std::string& itemType, float amountOfAddItem, const std::string& getType,
                                       const std::string& itemId) {
    EventParameters p;
    p.Set("ItemType", itemType);
    p.Set("AmountOfAddItem", amountOfAddItem);
    p.Set("GetType", getType);
    p.Set("ItemID", itemId);
    Analytics::AppEvents().LogAppEvent("AddItem", p);
}

// ---- App-events start-up ----

void AnalyticsManager::AppEventsInit() {
    AppEventsClient& client = Analytics::AppEvents();
    // No Init is started in this case, so InitCallback will not follow and the app is activated
    // right here.
    if (client.IsInitialized()) {
        client.ActivateApp();
        return;
    }
    // The manager may be gone by the time the client answers.
    client.Init([self = Ref<AnalyticsManager>(this)] {
        if (AnalyticsManager* m = self.Get()) m->InitCallback();
    });
}

void AnalyticsManager::InitCallback() {
    AppEventsClient& client = Analytics::AppEvents();
    // Still not initialised after the answer: a held-back start stays held.
    if (!client.IsInitialized()) return;
    client.ActivateApp();
    // Without this check a callback with nothing waiting would send a "LevelStart" with empty or
    // outdated parameters. It runs after the readiness test, so the resend meets an initialised
    // client.
    if (!isInitializedProperly) LevelStartAppEvent(StartParameters);
}

}  // namespace twofold

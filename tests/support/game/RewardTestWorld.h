#pragma once
// RewardTestWorld: the game test world with helpers for the reward screens: item templates with
// stable identifiers, an item storage built from them, UI pieces, the player's money, and the
// real reward screens placed in the scene.
#include <string>
#include <vector>

#include "GameTestWorld.h"
#include "engine/analytics/MemoryEventTransport.h"
#include "engine/core/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "game/core/StorageManager.h"
#include "game/rewards/ItemStorage.h"
#include "game/rewards/PlayerInventory.h"

namespace twofold {

class RewardTestWorld : public GameTestWorld {
protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        // Singleton types join the test reset at their first Instance() call, while destroying
        // one sets its shutting-down flag: ask once so the reset covers the rewards' singletons.
        static bool once = [this] {
            (void)Singleton<ItemStorage>::Instance();
            (void)Singleton<PlayerInventory>::Instance();
            world().DestroyAll();
            ResetSingletonsForTests();
            return true;
        }();
        (void)once;
    }

    // ---- Items ----
    // An item template as a prefab file at items/<file>.json would be: its identifier is the
    // stable hash of that path.
    GameObject* MakeItem(const std::string& name, const std::string& file = "") {
        std::string path = "test/items/" + (file.empty() ? name : file) + ".json";
        GameObject* root = world().CreatePending(name, nullptr, false);
        world().MakeTemplate(root, path);
        root->SetInstanceID(Assets::StableId(path));
        return root;
    }
    std::vector<Ref<GameObject>> MakeItems(const std::vector<std::string>& names) {
        std::vector<Ref<GameObject>> out;
        for (auto& n : names) out.emplace_back(MakeItem(n));
        return out;
    }
    // An object with a PlayerInventory and an ItemStorage over items; start-up runs at once.
    ItemStorage& MakeStorage(const std::vector<Ref<GameObject>>& items) {
        GameObject* go = world().CreateObject("Items");
        go->SetActive(false);
        go->AddComponent<PlayerInventory>();
        auto* storage = go->AddComponent<ItemStorage>();
        storage->allItems = items;
        go->SetActive(true);
        return *storage;
    }
    PlayerInventory& Inventory() { return *Singleton<PlayerInventory>::Instance(); }
    bool Owns(const GameObject* item) { return Inventory().CheckAccessItemInf(ItemStorage::ItemId(item)); }

    // ---- UI pieces (no canvas: enough for the components' own logic) ----
    Text* MakeText(const std::string& name, Transform* parent = nullptr) {
        return world().CreateObject(name, parent, true)->AddComponent<Text>();
    }
    Image* MakeImage(const std::string& name, Transform* parent = nullptr) {
        return world().CreateObject(name, parent, true)->AddComponent<Image>();
    }
    Button* MakeButton(const std::string& name, Transform* parent = nullptr) {
        GameObject* go = world().CreateObject(name, parent, true);
        go->AddComponent<Image>();
        return go->AddComponent<Button>();
    }
    GameObject* MakeRect(const std::string& name, Transform* parent = nullptr) {
        return world().CreateObject(name, parent, true);
    }

    // ---- Money and reports ----
    StorageManager& Storage() { return *Singleton<StorageManager>::Instance(); }
    int Money() { return Storage().CurrentMoneyIndex(); }
    void SetMoney(int coins) { Storage().SetCurrentMoneyIndex(coins); }
    // The last analytics-service event with this name, as its wire line ("" when none).
    std::string LastService(const char* event = "resource") {
        const AnalyticsEvent* e = analyticsEvents().Last(event);
        return e ? e->ToJson() : "";
    }
    std::string LastAppEvent(const char* event) {
        const AnalyticsEvent* e = appEvents().Last(event);
        return e ? e->ToJson() : "";
    }

    // ---- The real screens ----
    // Loads scenes/main.json; places the reward screens too if the scene does not hold them yet.
    GameObject* LoadGameWithRewards() {
        LoadMainScene();
        GameObject* menu = world().Find("RewardsMenu");
        if (!menu) {
            GameObject* tmpl = Assets::LoadPrefab("screens/rewards/rewards_menu.json");
            menu = world().Instantiate(*tmpl);
            menu->name = "RewardsMenu";
        }
        RunFrames(2);
        // A first start shows the tutorial over everything; a player taps it away first.
        if (GameObject* ui = world().Find("LevelUI"))
            if (Transform* tutorial = ui->transform().Find("Tutorial");
                tutorial && tutorial->gameObject().activeInHierarchy()) {
                TapOn(tutorial->gameObject());
                RunFrames(2);
            }
        UILayout::Refresh(world());
        return menu;
    }
    // The screen-pixel centre of a UI element, for a tap.
    static Vector2 CentreOf(GameObject& element) {
        auto corners = UILayout::WorldCorners(static_cast<RectTransform&>(element.transform()));
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    // Taps the element at path under root (or the element itself), laid out as of now.
    void TapOn(GameObject& root, const std::string& path = "") {
        UILayout::Refresh(world());
        Transform* t = path.empty() ? &root.transform() : root.transform().Find(path);
        ASSERT_NE(t, nullptr) << "no " << path << " under " << root.name;
        Vector2 p = CentreOf(t->gameObject());
        Tap(p.x, p.y);
    }
};

}  // namespace twofold

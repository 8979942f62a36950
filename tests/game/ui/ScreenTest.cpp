// The interface components on their own: the result screens' opening timelines and coin counter,
// the black fade's states, the menu counters, the pulse, the simple fade panel, the pickup counter
// and the star screen. The screens come from the real prefabs under assets/screens/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GameTestWorld.h"
#include "engine/core/Assets.h"
#include "engine/core/Singleton.h"
#include "engine/storage/Preferences.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UiModule.h"
#include "game/core/GameManagerBase.h"
#include "game/core/LevelManager.h"
#include "game/core/StorageManager.h"
#include "game/track/Money.h"
#include "game/ui/ButtonScaler.h"
#include "game/ui/CanvasEffectManager.h"
#include "game/ui/CoinFlight.h"
#include "game/ui/CoinHud.h"
#include "game/ui/CompleteUI.h"
#include "game/ui/GameplayUI.h"
#include "game/ui/LvlUI.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/UILevelCounter.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISmoothBlackout.h"

namespace twofold {

// Counts the level completions the star screen asks for.
class CountingGameManager : public GameManagerBase {
    TF_OBJECT(CountingGameManager, GameManagerBase)
public:
    int completed = 0;
    void LevelCompleted() override { ++completed; }
};

namespace {

float Ease01(Ease e, float u) { return EvaluateEase(e, std::clamp(u, 0.f, 1.f)); }
// Value of a tween from a to b over [start, start + length] at time t.
float Step(float a, float b, float start, float length, float t, Ease e) {
    if (t <= start) return a;
    return a + (b - a) * Ease01(e, (t - start) / length);
}

class ScreenTest : public GameTestWorld {
protected:
    void InstallSystems(World& w) override {
        GameTestWorld::InstallSystems(w);
        InstallTweenSystems(w);
        InstallUiSystems(w);
    }

    GameObject& Place(const char* prefab) { return *world().Instantiate(*Assets::LoadPrefab(prefab)); }
    StorageManager& Storage() { return InstanceOf<StorageManager>(); }

    // A timeline started between frames takes its first step in the next frame without moving
    // time; RunTo(t) runs until that timeline stands at t seconds.
    void StartClock() { frames_ = 0; }
    void RunTo(float t) {
        int target = 1 + int(std::lround(t / kFrame));
        while (frames_ < target) {
            Tick();
            ++frames_;
        }
    }
    float Now() const { return float(frames_ - 1) * kFrame; }

    static float ScaleOf(const Component& c) { return c.transform().localScale().x; }
    static float ScaleOf(const GameObject& g) { return g.transform().localScale().x; }

private:
    int frames_ = 0;
};

// ---- Level-complete and level-failed screens -----------------------------------------------------

class ResultScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ui = Place("screens/level_ui.json").GetComponent<LvlUI>();
        ASSERT_NE(ui, nullptr);
    }
    // Title, coin panel, continue button, coin text, restart button.
    std::vector<float> Scales() const {
        return {ScaleOf(*ui->levelComplete), ScaleOf(*ui->coinTextModule), ScaleOf(*ui->lvlCompleteButton),
                ScaleOf(*ui->collectedCoinsText), ScaleOf(*ui->lvlRestartButton)};
    }
    void Open(int coins) {
        InstanceOf<Money>().moneyCollectedThisLevel = coins;
        ui->ShowLevelComplete();
        StartClock();
    }
    LvlUI* ui = nullptr;
};

TEST_F(ResultScreenTest, RestsHiddenAndOpensOnTheLevelCompleteTimeline) {
    for (float s : Scales()) EXPECT_EQ(s, 0.f);
    EXPECT_TRUE(log().Contains("LvlUIInit called"));
    Open(40);
    struct Row {
        float t, title, panel, button, coinText;
        int counter;
    };
    const Row rows[] = {
        {0.5f, 0, 0, 0, 0, 0},
        {1.25f, Step(0, 1.2f, 1, 0.5f, 1.25f, Ease::InSine), 0, 0, 0, 0},
        {1.6f, Step(1.2f, 1, 1.5f, 0.15f, 1.6f, Ease::InSine), Step(0, 1.5f, 1.5f, 0.5f, 1.6f, Ease::OutQuad), 0, 0, 0},
        {1.9f, 1, Step(0, 1.5f, 1.5f, 0.5f, 1.9f, Ease::OutQuad), 0, 0, 0},
        {2.1f, 1, Step(1.5f, 1.35f, 2, 0.15f, 2.1f, Ease::OutQuad), Step(0, 1.2f, 2, 0.5f, 2.1f, Ease::InSine),
         Step(0, 1, 2, 0.15f, 2.1f, Ease::InSine), 4},
        {2.5f, 1, 1.35f, 1.2f, 1, 20},
        {3.5f, 1, 1.35f, 1.2f, 1, 40},
    };
    for (const Row& r : rows) {
        RunTo(r.t);
        SCOPED_TRACE("t = " + std::to_string(r.t));
        auto s = Scales();
        EXPECT_NEAR(s[0], r.title, 1e-3f);
        EXPECT_NEAR(s[1], r.panel, 1e-3f);
        EXPECT_NEAR(s[2], r.button, 1e-3f);
        EXPECT_NEAR(s[3], r.coinText, 1e-3f);
        EXPECT_EQ(s[4], 0.f);  // the restart button belongs to the other screen
        EXPECT_EQ(ui->CurrentResultCoinsValue(), r.counter);
    }
    EXPECT_EQ(ui->collectedCoinsText->text, "+40");
    EXPECT_FALSE(ui->OpeningSequence().IsActive());
}

TEST_F(ResultScreenTest, CounterRisesEvenlyInWholeNumbersOverItsSecond) {
    for (int coins : {0, 37, 100}) {
        SCOPED_TRACE("coins " + std::to_string(coins));
        ui->LvlUIInit();
        Open(coins);
        RunTo(1.9f);
        int shown = ui->CurrentResultCoinsValue();
        EXPECT_EQ(shown, 0);
        while (Now() < 3.1f) {
            RunTo(Now() + kFrame);
            // The label is written in Update, before the frame's tweens move the counter.
            EXPECT_EQ(ui->collectedCoinsText->text, "+" + std::to_string(shown));
            shown = ui->CurrentResultCoinsValue();
            float u = std::clamp((Now() - 2) / 1.f, 0.f, 1.f);
            EXPECT_EQ(shown, int(std::lround(coins * u))) << "t = " << Now();
        }
        EXPECT_EQ(shown, coins);
    }
}

TEST_F(ResultScreenTest, TitleNamesTheLevelJustWon) {
    // Winning raises the counter first, so the index of the next level is the won level's number.
    const std::pair<int, const char*> cases[] = {{1, "Level 1 Completed!"}, {7, "Level 7 Completed!"}};
    for (auto [index, title] : cases) {
        Storage().SetCurrentLevelIndex(index);
        ui->ShowLevelComplete();
        EXPECT_EQ(ui->levelComplete->text, title);
    }
}

TEST_F(ResultScreenTest, ResetHidesEverythingAndTheNextOpeningCountsFromZero) {
    Open(30);
    RunTo(3.5f);
    ui->LvlUIInit();
    for (float s : Scales()) EXPECT_EQ(s, 0.f);
    EXPECT_EQ(ui->CurrentResultCoinsValue(), 0);
    Open(30);
    RunTo(2.5f);
    EXPECT_EQ(ui->CurrentResultCoinsValue(), 15);
}

TEST_F(ResultScreenTest, AButtonPressedWhileItsScreenOpensKeepsTheScreenHidden) {
    // Pressing continue (or restart) while the rest of the opening runs must not grow the screen
    // back over the next attempt.
    struct Case {
        bool won;
        float pressAt;
    };
    for (Case c : {Case{true, 2.2f}, Case{false, 1.2f}}) {
        SCOPED_TRACE(c.won ? "level complete" : "level failed");
        if (c.won) Open(25);
        else {
            ui->ShowLevelFailed();
            StartClock();
        }
        RunTo(c.pressAt);
        ui->LvlUIInit();
        RunTo(c.pressAt + 3);
        for (float s : Scales()) EXPECT_EQ(s, 0.f);
    }
}

TEST_F(ResultScreenTest, LevelFailedScreenGrowsOnlyTheRestartButton) {
    ui->ShowLevelFailed();
    StartClock();
    const std::pair<float, float> rows[] = {
        {0.9f, 0}, {1.25f, Step(0, 1.2f, 1, 0.5f, 1.25f, Ease::InSine)}, {1.6f, 1.2f}, {4, 1.2f}};
    for (auto [t, restart] : rows) {
        RunTo(t);
        auto s = Scales();
        EXPECT_NEAR(s[4], restart, 1e-3f) << "t = " << t;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(s[i], 0.f);
    }
}

// Each screen's button label pulses from its opening on, and only that screen's: a player sees
// which button leads on.
TEST_F(ResultScreenTest, TheOpeningScreensButtonLabelPulses) {
    GameObject& complete = ui->lvlCompleteButton->transform().Find("Label")->gameObject();
    GameObject& failed = ui->lvlRestartButton->transform().Find("Label")->gameObject();
    struct Case {
        bool win;
        GameObject* pulsing;
        GameObject* still;
    };
    for (Case c : {Case{true, &complete, &failed}, Case{false, &failed, &complete}}) {
        SCOPED_TRACE(c.win ? "level complete" : "level failed");
        Tweens::Kill(&complete.transform());
        Tweens::Kill(&failed.transform());
        complete.transform().SetLocalScale({1, 1, 1});
        failed.transform().SetLocalScale({1, 1, 1});
        if (c.win) ui->ShowLevelComplete();
        else ui->ShowLevelFailed();
        StartClock();
        float lo = 2, hi = 0;
        for (float t = 0.1f; t < 3; t += 0.1f) {
            RunTo(t);
            lo = std::min(lo, ScaleOf(*c.pulsing));
            hi = std::max(hi, ScaleOf(*c.pulsing));
            EXPECT_EQ(ScaleOf(*c.still), 1.f);
        }
        EXPECT_NEAR(hi, 1.08f, 0.01f);  // up to the top of a pulse and back down
        EXPECT_NEAR(lo, 1.f, 0.01f);
    }
}

// ---- Black fade ------------------------------------------------------------------------------

class BlackFadeTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        fade = Place("screens/black_fade.json").GetComponent<CanvasEffectManager>();
        ASSERT_NE(fade, nullptr);
    }
    Image& Black() { return *fade->blackEffect; }
    CanvasEffectManager* fade = nullptr;
};

TEST_F(BlackFadeTest, RestsClearAndLetsThePointerThrough) {
    RunFor(0.5f);
    EXPECT_FALSE(fade->InActive());
    EXPECT_EQ(Black().color, Color::Clear());
    EXPECT_FALSE(Black().raycastTarget);
}

TEST_F(BlackFadeTest, FadeToBlackStaysBlackAndUntouchable) {
    // A menu button under the fade: clickable before, never once the fade has begun.
    GameObject* menu = world().CreateObject("Menu", nullptr, true);
    menu->AddComponent<Canvas>()->sortingOrder = 5;
    GameObject* buttonObject = world().CreateObject("Button", &menu->transform(), true);
    static_cast<RectTransform&>(buttonObject->transform()).SetSizeDelta({400, 400});
    buttonObject->AddComponent<Image>();
    int clicks = 0;
    buttonObject->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Tap(540, 960);
    ASSERT_EQ(clicks, 1);

    fade->BlackEffectForSwitching();
    StartClock();
    const std::pair<float, float> rows[] = {{0.2f, EvaluateEase(Ease::InQuad, 0.5f)}, {0.4f, 1}, {0.8f, 1}, {30, 1}};
    for (auto [t, alpha] : rows) {
        RunTo(t);
        EXPECT_NEAR(fade->AlphaCannalEffect(), alpha, 1e-3f) << "t = " << t;
        EXPECT_TRUE(fade->InActive());
        EXPECT_TRUE(Black().raycastTarget);
    }
    EXPECT_EQ(Black().color, Color::Black());  // its own colour, opaque
    Tap(540, 960);
    EXPECT_EQ(clicks, 1);
}

// ---- Menu counters -----------------------------------------------------------------------------

TEST_F(ScreenTest, MenuHolderShowsTheSavedCoinsWhenEnabled) {
    Storage().SetCurrentMoneyIndex(1250);
    GameObject& holder = Place("screens/menu_holder.json");
    UIManager& menu = *holder.GetComponent<UIManager>();
    EXPECT_EQ(menu.moneyCount->text, "1250");
    Storage().SetCurrentMoneyIndex(7);
    holder.SetActive(false);
    holder.SetActive(true);
    EXPECT_EQ(menu.moneyCount->text, "7");
}

TEST_F(ScreenTest, LevelCounterShowsTheLevelCountedFromOne) {
    const std::pair<int, const char*> cases[] = {{0, "Level 1"}, {6, "Level 7"}, {41, "Level 42"}};
    Storage().SetCurrentLevelIndex(cases[0].first);
    UILevelCounter& counter = *Place("screens/menu_holder.json").GetComponentInChildren<UILevelCounter>();
    Tick();  // written before the first frame
    for (auto [index, text] : cases) {
        Storage().SetCurrentLevelIndex(index);
        if (index != cases[0].first) counter.RenewLvlTextInf();
        EXPECT_EQ(counter.lvlText->text, text);
    }
}

// A store whose saves fail as the test says: as the SQLite store on a full disk (or a read-only one).
class FailingSaves : public tf::MemoryPreferences {
public:
    tf::SaveState Saving() override { return state; }
    tf::SaveState state;
};

TEST_F(ScreenTest, TheHudSaysSoWhileProgressIsNotBeingSaved) {
    auto store = std::make_unique<FailingSaves>();
    FailingSaves& saves = *store;
    tf::Preferences::Install(std::move(store));
    SaveNotice& notice = *Place("screens/menu_holder.json").GetComponentInChildren<SaveNotice>();
    Tick();
    ASSERT_TRUE(notice.panel);
    EXPECT_FALSE(notice.panel->activeSelf()) << "nothing to tell while saving works";
    saves.state = {.failing = true, .noSpace = true, .reason = "disk full"};
    Tick();
    EXPECT_TRUE(notice.panel->activeInHierarchy());
    EXPECT_EQ(notice.label->text, "Not enough storage: progress is not being saved");
    saves.state = {.failing = true, .noSpace = false, .reason = "read-only"};
    Tick();
    EXPECT_EQ(notice.label->text, "Progress is not being saved");
    saves.state = {};
    Tick();
    EXPECT_FALSE(notice.panel->activeSelf()) << "gone once a save works again";
}

// ---- Small effects ------------------------------------------------------------------------------

TEST_F(ScreenTest, ButtonScalerPulsesBackAndForthForEver) {
    GameObject* button = world().CreateObject("Pulse");
    auto* scaler = button->AddComponent<ButtonScaler>();
    scaler->MaxScale = {2, 2, 2};
    scaler->Easing = Ease::Linear;
    scaler->time = 0.5f;
    scaler->StartScaling();
    scaler->StartScaling();  // a second start restarts the pulse, it does not add one
    EXPECT_EQ(Tweens::PlayingCount(), 1);
    StartClock();
    const std::pair<float, float> rows[] = {{0.25f, 1.5f}, {0.5f, 2}, {0.75f, 1.5f}, {1, 1}, {10.25f, 1.5f}};
    for (auto [t, scale] : rows) {
        RunTo(t);
        EXPECT_NEAR(ScaleOf(*button), scale, 1e-3f) << "t = " << t;
    }
    scaler->time = 0;
    EXPECT_NE(scaler->Validate(), "");
}

TEST_F(ScreenTest, SmoothBlackoutFadesInWithItsEaseThenOutInOneSecond) {
    GameObject* go = world().CreateObject("Panel", nullptr, true);
    auto* panel = go->AddComponent<Image>();
    panel->color = {0, 0, 0, 0};
    auto* blackout = go->AddComponent<UISmoothBlackout>();
    blackout->panel = panel;
    blackout->ease = Ease::Linear;
    blackout->time = 0.5f;
    std::vector<float> alphaAtBlack;  // the opacity each time onBlack was raised
    blackout->onBlack.AddListener([&] { alphaAtBlack.push_back(panel->color.a); });
    blackout->SmoothBlackout();
    StartClock();
    RunTo(0.25f);
    EXPECT_NEAR(panel->color.a, 0.5f, 1e-3f);
    blackout->SmoothBlackout();  // a second tap while it runs changes nothing
    EXPECT_TRUE(alphaAtBlack.empty());
    RunTo(0.5f);
    EXPECT_NEAR(panel->color.a, 1, 1e-3f);
    EXPECT_EQ(alphaAtBlack, std::vector<float>{1.f}) << "raised once, at full black";
    RunTo(1.0f);  // half way back, default ease (out-quad): 1 - 0.75
    EXPECT_NEAR(panel->color.a, 0.25f, 0.03f);
    RunTo(1.6f);
    EXPECT_EQ(panel->color.a, 0.f);
    EXPECT_EQ(panel->color.r, 0.f);
    EXPECT_FALSE(blackout->Running());
    blackout->SmoothBlackout();  // over: the next one runs again
    RunTo(2.2f);
    EXPECT_EQ(alphaAtBlack.size(), 2u);
}

TEST_F(ScreenTest, FlyingCoinsAreCountedIntoTheCounterAsTheyLand) {
    Storage().SetCurrentMoneyIndex(40);
    CoinHud& hud = *Place("screens/menu_holder.json").GetComponentInChildren<CoinHud>();
    GameObject* layer = world().CreateObject("Flight", nullptr, true);
    layer->SetActive(false);
    layer->AddComponent<Canvas>();
    auto* flight = layer->AddComponent<CoinFlight>();
    flight->coinExample = Assets::LoadPrefab("screens/rewards/flying_coin.json");
    flight->target = dynamic_cast<RectTransform*>(&hud.icon.Get()->transform());
    layer->SetActive(true);
    auto* from = dynamic_cast<RectTransform*>(&world().CreateObject("Bank", &layer->transform(), true)->transform());
    RunFrames(2);
    ASSERT_EQ(hud.Shown(), 40);

    Storage().AddMoney(100);  // paid at once, shown as the coins land
    flight->Fly(*from, 5, 100);
    std::vector<int> shown;
    for (int i = 0; i < 3 * 60 && flight->Flying(); ++i) {
        Tick();
        if (shown.empty() || shown.back() != hud.Shown()) shown.push_back(hud.Shown());
    }
    EXPECT_FALSE(flight->Flying()) << "the coins land within three seconds";
    EXPECT_EQ(shown, (std::vector<int>{40, 60, 80, 100, 120, 140})) << "a fifth of the payout per coin";
    EXPECT_EQ(hud.count->text, "140");

    // A flight cut short (its layer closed) lands at once: nothing stays held back.
    Storage().AddMoney(30);
    flight->Fly(*from, 3, 30);
    Tick();
    layer->SetActive(false);
    Tick();
    EXPECT_EQ(hud.Shown(), 170);
}

TEST_F(ScreenTest, GameplayCounterWritesShowsAndHides) {
    GameObject* label = world().CreateObject("Count", nullptr, true);
    auto* ui = world().CreateObject("GameplayUI")->AddComponent<GameplayUI>();
    ui->text = label->AddComponent<Text>();
    ui->RenewUI(42);
    EXPECT_EQ(ui->text->text, "42");
    ui->HideTextInf();
    EXPECT_FALSE(label->activeSelf());
    ui->ShowTextInf();
    EXPECT_TRUE(label->activeSelf());
}

// ---- Bad layouts ------------------------------------------------------------------------------

TEST_F(ScreenTest, BadScreenLayoutsAreRefusedWithTheirPlace) {
    UseAssetCopy();
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "LvlUI"})", "levelComplete is not set"},
        {R"({"type": "CanvasEffectManager"})", "blackEffect is not set"},
        {R"({"type": "ButtonScaler", "time": 0})", "time must be a positive number"},
    };
    for (auto [component, message] : cases) {
        WriteAsset("screens/broken.json",
                   std::string(R"({"type": "Prefab", "root": {"name": "Broken", "rect": {}, "components": [)") +
                       component + "]}}");
        Assets::ClearCache();
        try {
            Assets::LoadPrefab("screens/broken.json");
            ADD_FAILURE() << component << " was accepted";
        } catch (const AssetError& e) {
            std::string all;
            for (auto& p : e.problems()) all += p + "\n";
            EXPECT_NE(all.find("screens/broken.json"), std::string::npos) << all;
            EXPECT_NE(all.find(message), std::string::npos) << all;
        }
    }
}

// ---- Star screen -----------------------------------------------------------------------------

class StarScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        manager = world().CreateObject("GameManager")->AddComponent<CountingGameManager>();
        // Singleton<T> learns to clear its shutting-down flag at its first use only, so a manager
        // destroyed with an earlier test's world, before any use, would mark the type for good.
        Singleton<GameManagerBase>::Instance();
        ResetSingletonsForTests();
        GameObject* root = world().CreateObject("Complete", nullptr, true);
        root->AddComponent<Canvas>();
        screen = root->AddComponent<CompleteUI>();
        screen->background = Element("Background");
        screen->levelComplete = Element("Banner");
        screen->starsBackground = Element("StarsBackground");
        for (int i = 0; i < 3; ++i) screen->stars.push_back(Element("Star"));
        GameObject* next = world().CreateObject("Next", &root->transform(), true);
        next->AddComponent<Image>();
        screen->next = next->AddComponent<Button>();
        next->transform().SetLocalScale(Vector3(0));
    }
    Image* Element(const char* name) {
        GameObject* go = world().CreateObject(name, &screen->transform(), true);
        go->transform().SetLocalScale(Vector3(0));
        return go->AddComponent<Image>();
    }
    CountingGameManager* manager = nullptr;
    CompleteUI* screen = nullptr;
};

TEST_F(StarScreenTest, ShowsTheClampedNumberOfStarsThenTheButton) {
    struct Case {
        int quantity, shown;
    };
    for (Case c : {Case{5, 3}, Case{2, 2}, Case{-1, 0}}) {
        SCOPED_TRACE("starsQuantity " + std::to_string(c.quantity));
        for (auto& star : screen->stars) star->transform().SetLocalScale(Vector3(0));
        screen->background->transform().SetLocalScale(Vector3(0));
        screen->levelComplete->transform().SetLocalScale(Vector3(0));
        screen->next->transform().SetLocalScale(Vector3(0));
        screen->starsQuantity = c.quantity;
        screen->LevelComplete();
        StartClock();
        EXPECT_EQ(screen->starsQuantity, c.shown);
        // background 0.25, banner pop 0.5, 0.5 per star, the shake 1 s when a star shows, button pop 0.5
        float buttonAt = 0.75f + 0.5f * c.shown + (c.shown > 0 ? 1.f : 0.f);
        RunTo(0.5f);
        EXPECT_NEAR(ScaleOf(*screen->levelComplete), Step(0, 1.5f, 0.25f, 0.25f, 0.5f, Ease::OutQuad), 1e-3f);
        RunTo(buttonAt - 0.05f);
        EXPECT_EQ(ScaleOf(*screen->next), 0.f);
        if (c.shown > 0) {
            Vector3 e = screen->stars[0]->transform().localEulerAngles();
            EXPECT_NEAR(e.x, 0, 1e-3f);
            EXPECT_NEAR(e.y, 0, 1e-3f);
        }
        RunTo(buttonAt + 0.6f);
        EXPECT_NEAR(ScaleOf(*screen->next), 1, 1e-3f);
        EXPECT_NEAR(ScaleOf(*screen->background), 1, 1e-3f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(ScaleOf(*screen->stars[i]), i < c.shown ? 1.f : 0.f, 1e-3f) << "star " << i;
            Vector3 e = screen->stars[i]->transform().localEulerAngles();
            EXPECT_NEAR(std::fmod(e.z + 180, 360.f) - 180, 0, 1e-2f) << "the shake ends where it began";
        }
    }
}

TEST_F(StarScreenTest, NextButtonClosesTheScreenAndCompletesTheLevelOncePerPress) {
    screen->LevelComplete();
    StartClock();
    RunTo(2.0f);  // still opening
    screen->ButtonFunction();
    EXPECT_EQ(manager->completed, 1);
    RunTo(6);
    for (Image* e : {screen->background.Get(), screen->levelComplete.Get(), screen->stars[0].Get(),
                     screen->stars[1].Get(), screen->stars[2].Get()})
        EXPECT_EQ(ScaleOf(*e), 0.f) << e->gameObject().name;
    EXPECT_EQ(ScaleOf(*screen->next), 0.f);
    EXPECT_EQ(manager->completed, 1);
    EXPECT_EQ(FindObjectOfType<LevelManager>(), nullptr);  // the simple flow has no level manager
}

}  // namespace
}  // namespace twofold

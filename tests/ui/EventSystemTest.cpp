#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/ui/Text.h"

namespace tf {
namespace {

// Records the pointer callbacks its element receives.
class PointerLog : public PointerHandler {
    TF_OBJECT(PointerLog, PointerHandler)
public:
    std::vector<std::string> calls;
    void OnPointerDown(const PointerEvent& e) override { calls.push_back("down " + Where(e.position)); }
    void OnDrag(const PointerEvent& e) override { calls.push_back("drag " + Where(e.delta)); }
    void OnPointerUp(const PointerEvent& e) override { calls.push_back("up " + Where(e.position)); }
    void OnPointerClick(const PointerEvent& e) override { calls.push_back("click " + Where(e.pressPosition)); }
    static std::string Where(Vector2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }
};

// Game code reading the UI state in Update, the way the runner ignores a finger on a button.
class FingerReader : public Behaviour {
    TF_OBJECT(FingerReader, Behaviour)
public:
    std::vector<bool> overUiAtPress;
    void Update() override {
        // Only the frame of the press adds an entry, so holding or releasing leaves the vector
        // alone. Asking here, in Update, gives the right answer only if the frame's hit test has
        // already run.
        if (Input::GetMouseButtonDown(0)) overUiAtPress.push_back(EventSystem::IsPointerOverUI());
    }
};

class EventSystemTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    Canvas* canvas = nullptr;
    // Everything centred on (540, 960) unless placed otherwise.
    static constexpr Place kCentre{};
    // Anchor and pivot both sit at the middle of the left edge, so the box starts at x 0 and
    // reaches 100 up and down from y 960. It stays clear of a button at kCentre, which spans x
    // 490..590.
    static constexpr Place kLeft{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {200, 200}};  // x 0..200, y 860..1060
};

TEST_F(EventSystemTest, HitTestFindsTheTopMostRaycastTarget) {
    Image* back = MakeImage("Back", canvas->transform(), {.size = {600, 600}});
    Image* child = MakeImage("Child", back->transform(), {.size = {300, 300}});
    Image* later = MakeImage("Later", canvas->transform(), {.pos = {200, 0}, .size = {300, 300}});
    Text* label = MakeElement("Label", later->transform())->AddComponent<Text>();  // raycastTarget off by default
    Canvas* over = MakeCanvas("Over", 1);
    Image* overImage = MakeImage("OverImage", over->transform(), {.pos = {-250, 0}, .size = {100, 100}});
    Canvas* plate = MakeCanvas("Plate", 50);
    plate->renderMode = CanvasRenderMode::WorldSpace;
    Rt(plate).SetSizeDelta({2000, 2000});
    plate->transform().SetLocalPosition({540, 960, 5});
    Image* plateImage = MakeImage("PlateImage", plate->transform(), {.size = {2000, 2000}});
    events().SetWorldToScreen([](const Vector3& p) { return Vector3(p.x, p.y, 1); });
    Layout();
    (void)label;

    struct Case {
        Vector2 at;
        Graphic* expected;
    };
    const Case cases[] = {
        {{540, 960}, child},      // deeper child over its parent
        {{750, 960}, later},      // later sibling over the earlier one and its child; the label lets it through
        {{290, 960}, overImage},  // higher sorting order over everything of the base canvas
        {{300, 700}, back},
        {{100, 100}, plateImage},  // only the world-space canvas below screen-space ones is here
    };
    for (auto& c : cases) EXPECT_EQ(events().Raycast(c.at), c.expected) << c.at.x << "," << c.at.y;

    events().SetWorldToScreen(nullptr);
    EXPECT_EQ(events().Raycast({100, 100}), nullptr) << "no projection: world-space UI is not hit";
}

TEST_F(EventSystemTest, ButtonClicksOnReleaseOverTheSameButtonOnly) {
    int clicks = 0, otherClicks = 0;
    MakeButton("Button", canvas->transform(), kCentre, &clicks);
    MakeButton("Other", canvas->transform(), kLeft, &otherClicks);

    Press(540, 960);
    EXPECT_EQ(clicks, 0) << "nothing on press";
    Release();
    EXPECT_EQ(clicks, 1);

    Press(540, 960);
    MoveTo(100, 960);  // slid onto the other button
    Release();
    EXPECT_EQ(clicks, 1) << "released elsewhere";
    EXPECT_EQ(otherClicks, 0) << "not pressed there";

    Press(1000, 200);  // empty screen
    MoveTo(540, 960);
    Release();
    EXPECT_EQ(clicks, 1) << "pressed elsewhere";

    Press(540, 960);
    // The button reaches 50 pixels to either side of 540, so 570 is still inside it.
    Drag(30, 0);
    Drag(-30, 0);
    Release();
    EXPECT_EQ(clicks, 2) << "wandering inside the button still clicks";

    // A tap that arrives whole between two frames still clicks once.
    MoveTo(540, 960);
    // Both edges are fed before a frame runs, so the button is already up again when the next one
    // starts; looking at the held state alone would miss the tap. The second frame gives a
    // repeated click the chance to show.
    Input::FeedButton(0, true);
    Input::FeedButton(0, false);
    RunFrames(2);
    EXPECT_EQ(clicks, 3);
}

TEST_F(EventSystemTest, AButtonThatAsksFirstActsOnTheSecondTapInTimeOnly) {
    int clicks = 0;
    Button* button = MakeButton("Clear", canvas->transform(), kCentre, &clicks);
    button->confirmText = "Sure? Tap again";
    button->confirmSeconds = 2;
    Text* label = MakeElement("Label", button->transform())->AddComponent<Text>();
    label->text = "CLEAR COINS";
    auto tap = [this] {
        Press(540, 960);
        Release();
    };
    tap();
    EXPECT_EQ(clicks, 0) << "the first tap only asks";
    EXPECT_EQ(label->text, "Sure? Tap again");
    tap();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(label->text, "CLEAR COINS");

    tap();
    RunFor(2.5f);  // the question is not answered in time
    tap();
    EXPECT_EQ(clicks, 1) << "a late second tap asks again";
    EXPECT_EQ(label->text, "Sure? Tap again");
    button->gameObject().SetActive(false);
    EXPECT_EQ(label->text, "CLEAR COINS") << "closing takes the question back";
}

TEST_F(EventSystemTest, ButtonsThatCannotTakeTheClickAreNotClicked) {
    struct Case {
        const char* name;
        std::function<void(Button&)> spoil;
        std::function<void(Button&)> mend;
    };
    const Case cases[] = {
        {"not interactable", [](Button& b) { b.interactable = false; }, [](Button& b) { b.interactable = true; }},
        {"group not interactable", [](Button& b) { b.gameObject().AddComponent<CanvasGroup>()->interactable = false; },
         [](Button& b) { b.GetComponent<CanvasGroup>()->interactable = true; }},
        {"disabled", [](Button& b) { b.SetEnabled(false); }, [](Button& b) { b.SetEnabled(true); }},
        {"inactive", [](Button& b) { b.gameObject().SetActive(false); },
         [](Button& b) { b.gameObject().SetActive(true); }},
        {"hidden by zero scale", [](Button& b) { b.transform().SetLocalScale(Vector3(0)); },
         [](Button& b) { b.transform().SetLocalScale(Vector3(1)); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0;
        Button* b = MakeButton(c.name, canvas->transform(), kCentre, &clicks);
        c.spoil(*b);
        Tap(540, 960);
        EXPECT_EQ(clicks, 0);
        c.mend(*b);
        Tap(540, 960);
        EXPECT_EQ(clicks, 1) << "clickable again";
        // Every case puts its button in the same place. Left active, this one could take the tap
        // when the next button is spoiled, and its click counter is a local that ends with this
        // iteration.
        b->gameObject().SetActive(false);  // out of the way of the next case
    }
}

// The press is accepted while the button is interactable and the flag drops before the release, so
// a check made only at press time would let the click through.
TEST_F(EventSystemTest, NotInteractableWhenReleasedMeansNoClick) {
    int clicks = 0;
    Button* b = MakeButton("Button", canvas->transform(), kCentre, &clicks);
    Press(540, 960);
    b->interactable = false;
    Release();
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, RaycastTargetImageBlocksTheButtonBeneath) {
    int clicks = 0;
    MakeButton("Button", canvas->transform(), kCentre, &clicks);
    Text* caption = MakeElement("Caption", canvas->transform())->AddComponent<Text>();
    Tap(540, 960);
    EXPECT_EQ(clicks, 1) << "a label over the button lets the pointer through";
    (void)caption;

    // The black fade: full screen, catching the pointer while it runs.
    Image* fade = MakeImage("Fade", canvas->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // Alpha 0 hides the image but does not take it out of the hit test. Further down,
    // raycastTarget and the group's blocksRaycasts do that.
    fade->color = Color::Clear();
    Tap(540, 960);
    EXPECT_EQ(clicks, 1) << "blocked, even though the image is transparent";
    EXPECT_TRUE(events().PointerOverUI());
    fade->raycastTarget = false;
    Tap(540, 960);
    EXPECT_EQ(clicks, 2);

    fade->raycastTarget = true;
    fade->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap(540, 960);
    EXPECT_EQ(clicks, 3) << "a group that does not block raycasts lets it through";
}

TEST_F(EventSystemTest, GameCodeInUpdateKnowsWhetherThePressLandedOnTheUi) {
    MakeButton("Button", canvas->transform(), kCentre, nullptr);
    auto* reader = world().CreateObject("Runner")->AddComponent<FingerReader>();
    // This tap lands on the button and the press after it on empty screen, so the reader's entries
    // are true, then false. The tap's release adds none.
    Tap(540, 960);
    Press(100, 100);
    EXPECT_FALSE(events().PressStartedOverUI());
    Release();
    EXPECT_EQ(reader->overUiAtPress, (std::vector<bool>{true, false}));
}

TEST_F(EventSystemTest, PointerHandlersGetDownDragUpAndClickOnTheirElement) {
    GameObject* panel = MakeElement("Panel", canvas->transform(), {.size = {400, 400}});
    auto* log = panel->AddComponent<PointerLog>();
    MakeImage("Icon", panel->transform(),
              {.size = {100, 100}});  // the hit graphic is a child: the handler is found above it

    Press(540, 960);
    Tick();  // held still: no drag
    // Takes the pointer to (545, 957). The up reports that place, while the click reports where
    // the press began, (540, 960).
    Drag(5, -3);
    Release();
    EXPECT_EQ(log->calls, (std::vector<std::string>{"down 540,960", "drag 5,-3", "up 545,957", "click 540,960"}));

    log->calls.clear();
    Press(560, 960);
    // The pointer ends at x 1160, past the panel's right edge at 740 and the screen's at 1080, yet
    // the handler that took the press is still the one told about the drag and the release.
    Drag(600, 0);  // off the element, still held: drags keep coming, no click at the end
    Release();
    EXPECT_EQ(log->calls, (std::vector<std::string>{"down 560,960", "drag 600,0", "up 1160,960"}));
}

TEST_F(EventSystemTest, PressedAndDisabledTintsGoToTheTargetGraphic) {
    Button* b = MakeButton("Button", canvas->transform(), kCentre, nullptr);
    Graphic* g = b->TargetGraphic();
    g->color = {1, 0, 0, 1};
    Press(540, 960);
    EXPECT_EQ(g->tint(), b->pressedColor);
    EXPECT_EQ(g->color, (Color{1, 0, 0, 1})) << "the graphic's own colour stays free for tweens";
    Release();
    EXPECT_EQ(g->tint(), b->normalColor);
    b->interactable = false;
    // The flag is simply assigned, so a frame has to run before the tint follows it.
    RunFrames(1);
    EXPECT_EQ(g->tint(), b->disabledColor);
    EXPECT_FLOAT_EQ(g->EffectiveColor().a, b->disabledColor.a);
}

TEST_F(EventSystemTest, AHandlerThatThrowsFailsItsStepOnly) {
    int clicks = 0;
    Button* b = MakeButton("Button", canvas->transform(), kCentre, &clicks);
    // MakeButton's counter is listener 0, which makes this one listener 1 and the next listener 2.
    // The expected 11 is 1 from the first plus 10 from the last, so the exception stopped neither.
    b->onClick.AddListener([] { throw std::runtime_error("no level"); });
    b->onClick.AddListener([&clicks] { clicks += 10; });
    Tap(540, 960);
    EXPECT_EQ(clicks, 11);
    EXPECT_TRUE(log().Contains("listener 1 failed: no level"));
}

// A frame that changes nothing between frames skips the layout before the hit test; what changed
// between frames (a new screen, a hidden one, a reparented button) is what the very next frame's
// hit test finds.
TEST_F(EventSystemTest, TheHitTestSeesBetweenFrameChangesAndSkipsTheLayoutOtherwise) {
    int clicks = 0;
    Button* b = MakeButton("Button", canvas->transform(), kCentre, &clicks);
    RunFrames(2);
    UILayout& layout = *world().GetSystem<UILayout>();
    const uint64_t before = layout.RefreshCount(), laidOut = layout.LayOutCount();
    RunFrames(3);
    EXPECT_EQ(layout.RefreshCount(), before) << "no pass over everything while nothing changes";
    EXPECT_EQ(layout.LayOutCount(), laidOut) << "and no element laid out";
    MoveTo(540, 960);
    Tick();
    ASSERT_EQ(events().HoveredGraphic(), b->TargetGraphic());
    Image* cover = MakeImage("Cover", canvas->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Tick();
    EXPECT_EQ(events().HoveredGraphic(), cover) << "a screen made between frames covers the button at once";
    cover->gameObject().SetActive(false);
    Tick();
    EXPECT_EQ(events().HoveredGraphic(), b->TargetGraphic()) << "and uncovers it when hidden";
    GameObject* top = MakeElement("Top", canvas->transform());
    b->transform().SetParent(&top->transform(), true);
    cover->gameObject().SetActive(true);
    cover->transform().SetAsLastSibling();
    top->transform().SetAsLastSibling();
    Tick();
    EXPECT_EQ(events().HoveredGraphic(), b->TargetGraphic()) << "moved above the cover between frames";
    Tap(540, 960);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace tf

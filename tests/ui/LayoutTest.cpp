#include <algorithm>
#include <cmath>
#include <functional>

#include "UiTest.h"

namespace tf {
namespace {

using LayoutTest = UiTest;

// Compares x and y only, so a wrong z goes unnoticed here. A failure points at this helper, not at
// the caller, and what tells which element it was.
void ExpectNear(Vector3 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

struct PlaceCase {
    const char* name;
    Place place;
    Vector2 pivotAt;     // world position of the pivot (screen pixels)
    Vector2 bottomLeft;  // world corners
    Vector2 topRight;
};

// An element's size is the span between its anchors plus its size field, and its pivot sits at the
// same fraction of that span, moved by the position field. For the left half, the anchors span x
// 0..540 and the pivot at 0.25 gives 135, plus 10 is 145; the left edge is 145 - 0.25 * 540 = 10
// and the right edge 550. For the stretched case the width is 1080 - 100 = 980, hence 50..1030.
TEST_F(LayoutTest, AnchorsPivotAndAnchoredPositionPlaceElementsInScreenPixels) {
    const PlaceCase cases[] = {
        {"centre", {}, {540, 960}, {490, 910}, {590, 1010}},
        {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 100}}, {10, 20}, {10, 20}, {210, 120}},
        {"stretched with margins",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}},
         {540, 960},
         {50, 100},
         {1030, 1820}},
        {"top bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {0, 200}}, {540, 1870}, {0, 1670}, {1080, 1870}},
        {"top-right, pivot in its corner",
         {{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}},
         {1060, 1890},
         {860, 1790},
         {1060, 1890}},
        {"left half, pivot off centre",
         {{0, 0}, {0.5f, 1}, {0.25f, 0.5f}, {10, 0}, {0, 0}},
         {145, 960},
         {10, 0},
         {550, 1920}},
    };
    Canvas* canvas = MakeCanvas();
    for (auto& c : cases) {
        Image* img = MakeImage(c.name, canvas->transform(), c.place);
        Layout();
        ExpectNear(img->transform().position(), c.pivotAt, c.name);
        auto corners = img->WorldCorners();
        ExpectNear(corners[0], c.bottomLeft, c.name);
        ExpectNear(corners[2], c.topRight, c.name);
    }
}

// Panel spans (100, 100) to (500, 400). Badge hangs from its top right corner, (500 - 50, 400 -
// 50) = (450, 350), and is 20 wide. Dot fills Badge less 10, so it reaches 5 to each side of that
// point. Half takes half of Panel's 400, x 100..300.
TEST_F(LayoutTest, NestedElementsResolveAgainstTheirParentsRectangle) {
    Canvas* canvas = MakeCanvas();
    GameObject* panel = MakeElement("Panel", canvas->transform(), {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 300}});
    GameObject* badge = MakeElement("Badge", panel->transform(), {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-50, -50}, {20, 20}});
    Image* dot = MakeImage("Dot", badge->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10}});
    Image* half = MakeImage("Half", panel->transform(), {{0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}});
    Layout();

    ExpectNear(badge->transform().position(), {450, 350}, "badge");
    auto d = dot->WorldCorners();
    ExpectNear(d[0], {445, 345}, "dot");
    ExpectNear(d[2], {455, 355}, "dot");
    auto h = half->WorldCorners();
    ExpectNear(h[0], {100, 100}, "half");
    ExpectNear(h[2], {300, 400}, "half");
    EXPECT_FLOAT_EQ(Rt(half).rect().width, 200);
}

struct ScaleCase {
    int width, height;
    CanvasMatchMode mode;
    float match;
    float scale;
};

TEST_F(LayoutTest, ScreenSpaceCanvasScalesReferencePixelsToTheScreen) {
    using enum CanvasMatchMode;
    // Two ratios decide the scale: width / 1080 and height / 1920. At 1280 by 720 they are 1.185
    // and 0.375; Expand takes the smaller and Shrink the larger. Matching goes from the width
    // ratio at 0 to the height ratio at 1, blending logarithms: at 1080 by 1080 the ratios are 1
    // and 0.5625, and halfway is sqrt(1 * 0.5625) = 0.75, not the plain average 0.78.
    const ScaleCase cases[] = {
        {1080, 1920, Expand, 0, 1},
        {540, 960, Expand, 0, 0.5f},
        {1280, 720, Expand, 0, 0.375f},
        {1170, 2532, Expand, 0, 1170 / 1080.f},  // the reference fits
        {1280, 720, Shrink, 0, 1280 / 1080.f},   // the reference covers
        {540, 960, MatchWidthOrHeight, 0, 0.5f},
        {540, 960, MatchWidthOrHeight, 1, 0.5f},
        {1080, 1080, MatchWidthOrHeight, 0, 1},
        {1080, 1080, MatchWidthOrHeight, 1, 0.5625f},
        {1080, 1080, MatchWidthOrHeight, 0.5f, 0.75f},  // log-space blend
        {2160, 1920, MatchWidthOrHeight, 0.5f, std::sqrt(2.f)},
    };
    Canvas* canvas = MakeCanvas();
    Image* corner = MakeImage("Corner", canvas->transform(), {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {200, 100}});
    Image* centre = MakeImage("Centre", canvas->transform());
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " mode " + std::to_string(int(c.mode)) +
                     " match " + std::to_string(c.match));
        Screen::width = c.width;
        Screen::height = c.height;
        canvas->screenMatchMode = c.mode;
        canvas->matchWidthOrHeight = c.match;
        Layout();
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(Rt(canvas).localScale().x, c.scale, 1e-5f);
        // The canvas rectangle stays in reference pixels: at 1280 by 720 with scale 0.375 it is
        // about 3413 wide.
        EXPECT_NEAR(Rt(canvas).rect().width, c.width / c.scale, 1e-2f);
        // Children are laid out in reference pixels and land in screen pixels.
        ExpectNear(corner->WorldCorners()[0], Vector2(100, 200) * c.scale, "corner bottom left");
        ExpectNear(corner->WorldCorners()[2], Vector2(300, 300) * c.scale, "corner top right");
        ExpectNear(centre->transform().position(), {c.width / 2.f, c.height / 2.f}, "centre");
        EXPECT_NEAR(centre->WorldScale(), c.scale, 1e-5f);
    }
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    // The scale now comes from this field and no longer from the screen size, so (100, 200) lands
    // on (200, 400).
    canvas->scaleFactor = 2;
    Layout();
    ExpectNear(corner->WorldCorners()[0], {200, 400}, "constant pixel size");
}

TEST_F(LayoutTest, ACanvasWithAMaxAspectIsACentredColumnOnAWiderScreen) {
    // maxAspect 0.75: a landscape window gets a 3:4 column; a phone or a 3:4 tablet the whole screen.
    struct Case {
        int width, height;
        float left, right;  // the column's edges, screen pixels
    };
    // The column is at most 0.75 times the height. At 1280 by 720 that is 540, leaving (1280 -
    // 540) / 2 = 370 on each side; at 2560 by 1080 it is 810, leaving 875. 540 by 960 is narrower
    // than the limit and 768 by 1024 exactly at it, so both keep the full width.
    const Case cases[] = {{1280, 720, 370, 910}, {540, 960, 0, 540}, {768, 1024, 0, 768}, {2560, 1080, 875, 1685}};
    Canvas* canvas = MakeCanvas();
    canvas->maxAspect = 0.75f;
    // A close button pinned to the top left, a counter to the top right, a centred card.
    Image* close = MakeImage("Close", canvas->transform(), {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 100}});
    Image* counter = MakeImage("Counter", canvas->transform(), {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}});
    Image* card = MakeImage("Card", canvas->transform());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::width = c.width;
        Screen::height = c.height;
        Layout();
        const float s = canvas->ScaleFactor();
        ExpectNear(close->WorldCorners()[1], {c.left, float(c.height)}, "close at the column's top left");
        ExpectNear(counter->WorldCorners()[2], {c.right, float(c.height)}, "counter at the column's top right");
        ExpectNear(card->transform().position(), {c.width / 2.f, c.height / 2.f}, "card centred");
        EXPECT_NEAR(Rt(canvas).rect().width * s, c.right - c.left, 1e-2f);
    }
}

TEST_F(LayoutTest, ASafeAreaKeepsItsBranchClearOfTheScreensInsets) {
    // A notched phone (a top inset and a gesture bar), the same phone turned (insets at the sides),
    // and a landscape window whose 3:4 column does not reach the side insets at all.
    struct Case {
        const char* name;
        int width, height;
        ScreenInsets insets;
        float maxAspect;
        Rect safe;  // the safe element's corners, screen pixels
    };
    const Case cases[] = {
        {"notched phone", 1080, 2340, {0, 120, 0, 60}, 0, {0, 60, 1080, 2160}},
        {"no insets", 1080, 2340, {}, 0, {0, 0, 1080, 2340}},
        {"turned phone", 2340, 1080, {120, 0, 120, 40}, 0, {120, 40, 2100, 1040}},
        {"column inside the side insets", 1280, 720, {100, 30, 100, 0}, 0.75f, {370, 0, 540, 690}},
    };
    Canvas* canvas = MakeCanvas();
    Image* backdrop = MakeImage("Backdrop", canvas->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    GameObject* safe = MakeElement("Safe", canvas->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* area = safe->AddComponent<SafeArea>();
    // A pill pinned to the top centre and a button to the bottom left, inside the safe element.
    Image* pill = MakeImage("Pill", safe->transform(), {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {200, 100}});
    Image* button = MakeImage("Button", safe->transform(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::width = c.width;
        Screen::height = c.height;
        Screen::safeInsets = c.insets;
        canvas->maxAspect = c.maxAspect;
        RunFrames(1);  // a change of insets alone is seen by the next frame's layout
        const float s = canvas->ScaleFactor();
        auto corners = UILayout::WorldCorners(Rt(safe));
        ExpectNear(corners[0], {c.safe.x, c.safe.y}, "safe bottom left");
        ExpectNear(corners[2], {c.safe.x + c.safe.width, c.safe.y + c.safe.height}, "safe top right");
        EXPECT_NEAR(pill->WorldCorners()[2].y, c.safe.y + c.safe.height, 1e-2f);
        ExpectNear(button->WorldCorners()[0], {c.safe.x, c.safe.y}, "button at the safe corner");
        EXPECT_NEAR(button->WorldCorners()[2].x - button->WorldCorners()[0].x, 100 * s, 1e-2f) << "its size kept";
        // What sits beside the safe element still covers the whole canvas.
        EXPECT_NEAR(backdrop->WorldCorners()[2].y, float(c.height), 1e-2f);
    }
    // Edges can be left out, and a disabled SafeArea lays out like a plain element.
    Screen::width = 1080;
    Screen::height = 2340;
    Screen::safeInsets = {0, 120, 0, 60};
    canvas->maxAspect = 0;
    area->bottom = false;
    Layout();
    EXPECT_NEAR(UILayout::WorldCorners(Rt(safe))[0].y, 0, 1e-2f);
    EXPECT_NEAR(UILayout::WorldCorners(Rt(safe))[2].y, 2220, 1e-2f);
    area->SetEnabled(false);
    Layout();
    EXPECT_NEAR(UILayout::WorldCorners(Rt(safe))[2].y, 2340, 1e-2f);
    Screen::safeInsets = {};
}

TEST_F(LayoutTest, ElementsMovedByTheirTransformStayWhereTheyWerePut) {
    Canvas* canvas = MakeCanvas();
    GameObject* panel = MakeElement("Panel", canvas->transform(), {{1, 0}, {1, 0}, {1, 0}, {-40, 300}, {300, 300}});
    Image* target = MakeImage("Target", panel->transform(), {{0, 1}, {0, 1}, {0, 1}, {20, -20}, {50, 50}});
    Image* mover = MakeImage("Mover", canvas->transform(), {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {80, 80}});
    RunFrames(1);

    // The game moves things onto other elements' world positions (coins into a counter, a cursor
    // onto the finger); the next layouts must not snap them back.
    Vector3 goal = target->transform().position();
    mover->transform().SetPosition(goal);
    RunFrames(2);
    ExpectNear(mover->transform().position(), Vector2(goal), "moved by world position");
    ExpectNear(Vector3(Rt(mover).anchoredPosition(), 0), Vector2(goal),
               "anchoredPosition follows (anchors at the origin)");

    // Moving by anchoredPosition works as well, and so does a parent that changes size.
    Rt(mover).SetAnchoredPosition({10, 10});
    Rt(panel).SetSizeDelta({500, 600});
    RunFrames(1);
    ExpectNear(mover->transform().position(), {10, 10}, "anchoredPosition set by code");
    ExpectNear(target->transform().position(), {1080 - 40 - 500 + 20, 300 + 600 - 20}, "child of a resized parent");
}

TEST_F(LayoutTest, FirstLayoutKeepsAPlaceSetBeforeItAndLaysOutHiddenBranches) {
    Canvas* canvas = MakeCanvas();
    Layout();
    GameObject* placed = MakeElement("Placed", canvas->transform());
    // Set before the first layout, this counts as an offset from the canvas centre, 540 + 50 and
    // 960 + 60. The element's untouched anchored position must not overwrite it.
    placed->transform().SetLocalPosition({50, 60, 0});
    GameObject* hidden = MakeElement("Hidden", canvas->transform(), {{0, 0}, {0, 0}, {0, 0}, {30, 40}, {10, 10}});
    hidden->SetActive(false);
    Layout();
    ExpectNear(placed->transform().position(), {590, 1020}, "placed by code before its first layout");
    ExpectNear(hidden->transform().position(), {30, 40}, "an inactive element still gets its place");

    // Shown and moved in the same frame (a stick's base jumping to the finger): the move holds.
    hidden->SetActive(true);
    hidden->transform().SetPosition({700, 800, 0});
    RunFrames(1);
    ExpectNear(hidden->transform().position(), {700, 800}, "shown and moved");
}

TEST_F(LayoutTest, AHiddenBranchCatchesUpWhenShown) {
    // Laid out once while hidden, then left alone: what changed meanwhile (the screen, its own
    // fields, its parent's size, a child added) shows up in the frame it is shown, the same as a
    // pass over every branch would give.
    Canvas* canvas = MakeCanvas();
    GameObject* screen = MakeElement("Screen", canvas->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    GameObject* panel = MakeElement("Panel", screen->transform(), {{0, 0}, {1, 0.5f}, {0, 0}, {10, 10}, {-20, 0}});
    Image* icon = MakeImage("Icon", panel->transform(), {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 40}});
    screen->SetActive(false);
    RunFrames(1);
    Screen::width = 720;
    Screen::height = 1280;
    Rt(panel).SetSizeDelta({-40, 100});
    Image* late = MakeImage("Late", panel->transform(), {{0, 0}, {0, 0}, {0, 0}, {3, 4}, {8, 8}});
    RunFrames(2);
    screen->SetActive(true);
    RunFrames(1);
    auto snapshot = [&] {
        std::vector<float> v;
        for (RectTransform* rt : {&Rt(screen), &Rt(panel), &Rt(icon), &Rt(late)}) {
            Vector3 p = rt->position();
            Rect r = rt->rect();
            v.insert(v.end(),
                     {p.x, p.y, r.x, r.y, r.width, r.height, rt->anchoredPosition().x, rt->anchoredPosition().y});
        }
        return v;
    };
    const std::vector<float> shown = snapshot();
    world().GetSystem<UILayout>()->RefreshEverything();
    EXPECT_EQ(shown, snapshot());
    EXPECT_FLOAT_EQ(Rt(panel).rect().width, Rt(canvas).rect().width - 40);
    EXPECT_EQ(canvas->graphics().size(), 2u);
}

TEST_F(LayoutTest, WorldSpaceCanvasKeepsItsTransformAndLaysOutInLocalUnits) {
    Canvas* plate = MakeCanvas("Plate");
    plate->renderMode = CanvasRenderMode::WorldSpace;
    Rt(plate).SetSizeDelta({200, 100});
    plate->transform().SetLocalPosition({3, 2, 30});
    plate->transform().SetLocalScale(Vector3(0.01f));
    Image* bar = MakeImage("Bar", plate->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Layout();
    EXPECT_EQ(plate->transform().localPosition(), Vector3(3, 2, 30));
    auto c = bar->WorldCorners();
    EXPECT_NEAR(c[0].x, 2, 1e-4f);
    EXPECT_NEAR(c[0].y, 1.5f, 1e-4f);
    EXPECT_NEAR(c[2].x, 4, 1e-4f);
    EXPECT_NEAR(c[2].z, 30, 1e-4f);
}

TEST_F(LayoutTest, CanvasesStackWorldSpaceFirstThenBySortingOrder) {
    Canvas* top = MakeCanvas("Top", 5);
    Canvas* base = MakeCanvas("Base", 0);
    Canvas* plate = MakeCanvas("Plate", 99);
    plate->renderMode = CanvasRenderMode::WorldSpace;
    Canvas* alsoBase = MakeCanvas("AlsoBase", 0);
    GameObject* inner = MakeElement("Inner", base->transform());
    inner->AddComponent<Canvas>()->sortingOrder = 100;  // nested: drawn as part of Base
    Image* a = MakeImage("A", base->transform());
    Image* b = MakeImage("B", inner->transform());
    Layout();
    auto& order = world().GetSystem<UILayout>()->Canvases();
    // Plate comes first in spite of its 99, because sorting order does not lift a world-space
    // canvas over screen-space ones. Base and AlsoBase tie at 0 and stand in the order they were
    // made. Inner's canvas is nested, so it is missing from the list and its 100 has no effect.
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], plate);
    EXPECT_EQ(order[1], base);
    EXPECT_EQ(order[2], alsoBase);
    EXPECT_EQ(order[3], top);
    // Graphics are listed depth first in sibling order, and Inner was added before A.
    EXPECT_EQ(base->graphics(), (std::vector<Graphic*>{b, a})) << "Inner comes first among Base's children";
    EXPECT_EQ(b->canvas(), base);
}

TEST_F(LayoutTest, DestroyedGraphicsLeaveTheDrawingListsByTheEndOfTheFrame) {
    Canvas* canvas = MakeCanvas();
    Image* keep = MakeImage("Keep", canvas->transform());
    Image* gone = MakeImage("Gone", canvas->transform());
    RunFrames(1);
    ASSERT_EQ(canvas->graphics().size(), 2u);
    world().Destroy(&gone->gameObject());
    // The lists hold plain pointers, so an entry that outlived its object would dangle. Both the
    // canvas's own list and the walk over the world's graphics are checked after this frame.
    RunFrames(1);
    EXPECT_EQ(canvas->graphics(), (std::vector<Graphic*>{keep}));
    int seen = 0;
    ForEachUiGraphic(world(), [&](const Canvas& c, const Graphic& g) {
        EXPECT_EQ(&c, canvas);
        EXPECT_EQ(&g, keep);
        ++seen;
    });
    EXPECT_EQ(seen, 1);
}

TEST_F(LayoutTest, EffectiveColourMultipliesTintAndNestedGroupAlpha) {
    Canvas* canvas = MakeCanvas();
    GameObject* outer = MakeElement("Outer", canvas->transform());
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = MakeElement("Inner", outer->transform());
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* img = MakeImage("Img", inner->transform());
    img->color = {1, 0.5f, 1, 0.8f};
    img->SetTint({0.5f, 1, 1, 1});
    Layout();
    // Each channel is colour times tint, and alpha is also multiplied by every enabled group
    // above: 0.8 * 1 * 0.5 * 0.5 = 0.2. With the inner group disabled, one factor of 0.5 drops out
    // and 0.4 is left.
    Color c = img->EffectiveColor();
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.2f);
    inner->GetComponent<CanvasGroup>()->SetEnabled(false);
    Layout();
    EXPECT_FLOAT_EQ(img->EffectiveColor().a, 0.4f) << "a disabled group has no effect";
}

TEST_F(LayoutTest, ValidateReportsBadValues) {
    Canvas* canvas = MakeCanvas();
    auto image = [this, canvas](Place p) { return MakeImage("I", canvas->transform(), p); };
    EXPECT_EQ(image({})->Validate(), "");
    EXPECT_NE(image({.size = {-5, 10}})->Validate().find("width must not be negative"), std::string::npos);
    // With both anchors at one point the width is the size itself, so -5 is an error. Between
    // stretched anchors the same -5 is taken off the parent's 1080, leaving 1075.
    EXPECT_EQ(image({.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-5, -5}})->Validate(), "")
        << "stretched elements may shrink by a margin";
    Image* fill = image({});
    fill->fillAmount = 1.5f;
    EXPECT_NE(fill->Validate().find("fillAmount"), std::string::npos);

    Text* label = MakeElement("L", canvas->transform())->AddComponent<Text>();
    EXPECT_EQ(label->Validate(), "");
    label->fontSize = 0;
    EXPECT_NE(label->Validate().find("fontSize must be positive"), std::string::npos);

    // Made with CreateObject and not MakeElement, so this object has a plain transform and the
    // text has no rectangle to be laid out in.
    Text* loose = world().CreateObject("Loose")->AddComponent<Text>();
    EXPECT_NE(loose->Validate().find("needs a RectTransform"), std::string::npos);

    canvas->matchWidthOrHeight = 2;
    EXPECT_NE(canvas->Validate().find("matchWidthOrHeight"), std::string::npos);
}

// Every pass below is followed by a pass over everything, which must give the same.
class LayoutMarksTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        UILayout::ClearMismatches();
        UILayout::CheckEveryPass(true);
        canvas = MakeCanvas();
        panel = MakeElement("Panel", canvas->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}});
        group = panel->AddComponent<CanvasGroup>();
        row = MakeElement("Row", panel->transform(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 200}});
        for (const char* name : {"A", "B", "C"})
            MakeImage(name, row->transform(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 50}});
        deep = MakeElement("Deep", panel->transform(), {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 300}});
        inner = MakeElement("Inner", deep->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}});
        dot = MakeImage("Dot", inner->transform(), {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10}});
        label = MakeElement("Label", panel->transform())->AddComponent<Text>();
        RunFrames(2);
    }
    void TearDown() override {
        UILayout::CheckEveryPass(false);
        LayoutTest::TearDown();
    }
    UILayout& layout() { return *world().GetSystem<UILayout>(); }
    // Elements laid out, and passes over everything, by one frame (less the checking passes).
    struct Counts {
        uint64_t laidOut, everything;
    };
    Counts Frame() {
        // The checking pass lays out everything after each pass; count without it.
        UILayout::CheckEveryPass(false);
        const uint64_t laidOut = layout().LayOutCount(), everything = layout().RefreshCount();
        Tick();
        Counts c{layout().LayOutCount() - laidOut, layout().RefreshCount() - everything};
        UILayout::CheckEveryPass(true);
        Layout();  // compares what the frame left with a pass over everything
        return c;
    }
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    GameObject *panel = nullptr, *row = nullptr, *deep = nullptr, *inner = nullptr;
    Image* dot = nullptr;
    Text* label = nullptr;
};

TEST_F(LayoutMarksTest, AFrameLaysOutOnlyWhatChangedAndBelowAResizedElement) {
    struct Case {
        const char* name;
        std::function<void()> change;
        uint64_t laidOut;  // elements
    };
    const Case cases[] = {
        {"nothing", [] {}, 0},
        {"a write deep in the tree",
         [&] {
             Rt(dot).SetAnchoredPosition({-3, -4});
         },
         1},
        {"the same value again",
         [&] {
             Rt(dot).SetAnchoredPosition({-3, -4});
         },
         0},
        {"a move by the transform",
         [&] {
             dot->transform().SetLocalPosition({1, 2, 0});
         },
         1},
        // Inner stretches across Deep, so it changes size too; Dot keeps its size.
        {"a parent's new size",
         [&] {
             Rt(deep).SetSizeDelta({400, 300});
         },
         3},
        {"a parent moved (its size kept)",
         [&] {
             Rt(deep).SetAnchoredPosition({120, 100});
         },
         1},
        // A label that grows with its text: the game writes the new size.
        {"a text and the size that fits it",
         [&] {
             label->text = "A LONGER LABEL";
             Rt(label).SetSizeDelta({400, 100});
         },
         1},
        {"a text alone (the renderer fits it)", [&] { label->text = "SHORT"; }, 0},
        {"a group's alpha", [&] { group->alpha = 0.5f; }, 0},
    };
    for (const Case& c : cases) {
        c.change();
        const Counts counts = Frame();
        EXPECT_EQ(counts.laidOut, c.laidOut) << c.name;
        EXPECT_EQ(counts.everything, 0u) << c.name;
        EXPECT_EQ(UILayout::Mismatches(), 0u) << c.name << ": " << UILayout::FirstMismatch();
    }
    EXPECT_FLOAT_EQ(dot->groupAlpha(), 0.5f) << "the group's alpha reached the graphics below it";
    // Moved by its transform to (1, 2) from Inner's centre, and kept there from Inner's corner
    // as Inner grew by 100 (Deep's new place is Inner's new centre).
    ExpectNear(dot->transform().position(), {20 + 120 + 200 + 1 + 50, 20 + 100 + 150 + 2}, "Dot");
}

TEST_F(LayoutMarksTest, ReparentingActivationAndTheScreenGiveWhatAPassOverEverythingGives) {
    const size_t shown = canvas->graphics().size();
    // Reparented: its canvas is walked again whole, its drawing list with it.
    dot->transform().SetParent(&row->transform(), false);
    EXPECT_EQ(Frame().everything, 0u);
    ASSERT_EQ(canvas->graphics().size(), shown);
    EXPECT_EQ(canvas->graphics()[3], dot) << "drawn after A, B and C, as the row's last child";
    EXPECT_EQ(canvas->graphics().size(), shown);
    row->SetActive(false);
    Frame();
    EXPECT_EQ(canvas->graphics().size(), 1u) << "only the label is left";
    row->SetActive(true);
    Frame();
    EXPECT_EQ(canvas->graphics().size(), shown);
    row->transform().SetAsLastSibling();
    Frame();
    // A new screen size or safe area lays out everything.
    Screen::width = 720;
    Screen::height = 1280;
    EXPECT_EQ(Frame().everything, 1u);
    Screen::safeInsets = {0, 40, 0, 20};
    EXPECT_EQ(Frame().everything, 1u);
    Screen::safeInsets = {};
    Frame();
    EXPECT_EQ(UILayout::Mismatches(), 0u) << UILayout::FirstMismatch();
}

TEST_F(LayoutMarksTest, ACanvasWithoutARectangleDoesNotMakeEveryPassOneOverEverything) {
    world().CreateObject("Bare")->AddComponent<Canvas>();  // Validate reports it; the game goes on
    Frame();
    EXPECT_EQ(Frame().everything, 0u);
    EXPECT_EQ(Frame().laidOut, 0u);
}

TEST_F(LayoutMarksTest, AWriteThatLeavesNoMarkIsCaughtByTheCheck) {
    // Written behind the setters' back (as only the layout loader may, before an element is
    // first laid out): the check sees that the two passes disagree.
    const TypeInfo& type = TypeOf<RectTransform>();
    const auto field = std::find_if(type.fields.begin(), type.fields.end(),
                                    [](const FieldInfo& f) { return f.name == "anchoredPosition"; });
    ASSERT_NE(field, type.fields.end());
    *static_cast<Vector2*>(field->access(type.cast(&Rt(dot)))) = {-7, -7};
    Layout();
    EXPECT_EQ(UILayout::Mismatches(), 1u);
    EXPECT_NE(UILayout::FirstMismatch().find("'Dot' localPosition"), std::string::npos) << UILayout::FirstMismatch();
}

}  // namespace
}  // namespace tf

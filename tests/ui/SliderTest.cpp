#include <cmath>

#include "UiTest.h"

namespace tf {
namespace {

class SliderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        // A 400-pixel track centred on the screen: x 340..740.
        GameObject* go = MakeElement("Slider", canvas->transform(), {.size = {400, 40}});
        go->AddComponent<Image>();
        slider = go->AddComponent<Slider>();
        // Anchors 0..1 with zero size make this area match the track, so the fill's anchors are
        // fractions of the full 400 pixels.
        GameObject* area = MakeElement("Fill Area", go->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        // Starts with both x anchors at 0, hence zero width, and spans the full height.
        fill = &Rt(MakeElement("Fill", area->transform(), {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}));
        slider->fillRect = fill;
        slider->onValueChanged.AddListener([this] { changes.push_back(slider->value()); });
    }
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    std::vector<float> changes;
};

struct ClampCase {
    float min, max;
    bool whole;
    float set;
    float expected;
};

TEST_F(SliderTest, ValueIsHeldToTheRangeAndRoundedForWholeNumbers) {
    const ClampCase cases[] = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, -3, 0},   {0, 1, false, 7, 1},      {0, 1, false, NAN, 0},
        {0, 10, true, 3.4f, 3},      {0, 10, true, 3.6f, 4}, {0, 10, true, 12.7f, 10}, {-5, 5, true, -4.5f, -5},
        {0.5f, 2.5f, true, 2.4f, 2}, {5, 1, false, 3, 5},  // min above max: pinned at min (Validate reports it)
    };
    // One slider serves all rows, so each row sets its whole range before the value. Halves round
    // away from zero: -4.5 gives -5.
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + (c.whole ? " whole" : "") + " set " +
                     std::to_string(c.set));
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->wholeNumbers = c.whole;
        slider->SetValueWithoutNotify(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected);
        EXPECT_GE(slider->normalizedValue(), 0);
        EXPECT_LE(slider->normalizedValue(), 1);
    }
    EXPECT_TRUE(changes.empty()) << "without notify";
}

TEST_F(SliderTest, ChangesNotifyOnceWithTheNewValueAndMoveTheFill) {
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->SetValue(4.2f);
    slider->SetValue(3.9f);  // rounds to the same 4: no change
    slider->SetValue(20);
    EXPECT_EQ(changes, (std::vector<float>{4, 10}));
    slider->SetValue(5);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.5f);
    Layout();
    EXPECT_FLOAT_EQ(fill->rect().width, 200);

    slider->maxValue = 4;  // shrinking the range re-clamps the value read back
    EXPECT_FLOAT_EQ(slider->value(), 4);
}

TEST_F(SliderTest, PressingAndDraggingAlongTheTrackSetsTheValue) {
    slider->maxValue = 100;
    slider->wholeNumbers = true;
    // (440 - 340) / 400 = 0.25, so 25 on a 0..100 range.
    Press(440, 960);  // a quarter of the way along
    EXPECT_FLOAT_EQ(slider->value(), 25);
    // Drag takes an offset: 440 + 200 = 640, which is 0.75 of the track.
    Drag(200, 300);  // vertical travel does not matter
    EXPECT_FLOAT_EQ(slider->value(), 75);
    Drag(1000, 0);  // beyond the end
    EXPECT_FLOAT_EQ(slider->value(), 100);
    Release();
    EXPECT_EQ(changes, (std::vector<float>{25, 75, 100}));

    slider->interactable = false;
    // The left end would give 0 if the press were accepted, so an unchanged 100 shows it was
    // ignored.
    Press(340, 960);
    Release();
    EXPECT_FLOAT_EQ(slider->value(), 100) << "not interactable";
}

}  // namespace
}  // namespace tf

// Which finger of a touch screen steers, with multi-touch off (the game) and on.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Input.h"

namespace tf {
namespace {

using Phase = Input::TouchPhase;
using Use = Input::TouchUse;

struct TouchStep {
    int64_t finger;
    Phase phase;
    Use use;
};

void Play(bool multiTouch, const std::vector<TouchStep>& steps) {
    Input::Reset();
    Input::multiTouchEnabled = multiTouch;
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(Input::TakeTouch(steps[i].finger, steps[i].phase), steps[i].use) << "step " << i;
    Input::multiTouchEnabled = false;
    Input::Reset();
}

TEST(InputTouch, WithMultiTouchOffASecondFingerIsIgnoredUntilTheFirstLifts) {
    Play(false, {
                    {7, Phase::Down, Use::Pressed},
                    {8, Phase::Down, Use::Ignored},  // the second finger
                    {8, Phase::Move, Use::Ignored},
                    {7, Phase::Move, Use::Moved},
                    {7, Phase::Down, Use::Ignored},  // a repeated down changes nothing
                    {7, Phase::Up, Use::Released},
                    {8, Phase::Move, Use::Ignored},  // still down, but it touched while the first steered
                    {8, Phase::Up, Use::Ignored},
                    {9, Phase::Down, Use::Pressed},  // the next touch is the finger again
                    {9, Phase::Up, Use::Released},
                });
}

TEST(InputTouch, WithMultiTouchOnTheNewestFingerTakesThePointerOver) {
    Play(true, {
                   {7, Phase::Down, Use::Pressed},
                   {8, Phase::Down, Use::Moved},  // takes over; the button stays held
                   {7, Phase::Move, Use::Ignored},
                   {7, Phase::Up, Use::Ignored},
                   {8, Phase::Move, Use::Moved},
                   {8, Phase::Up, Use::Released},
               });
}

}  // namespace
}  // namespace tf

#include "game/rewards/FortuneWheel.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "game/audio/GameSounds.h"
#include "game/rewards/ItemStorage.h"
#include "game/ui/TitleSlide.h"

namespace twofold {

// Integer division drops the remainder: 8 segments get 45 degrees each, 7 get 51 and together
// cover 357 of the 360. A count of zero or less gives 0 instead of dividing by zero.
int FortuneWheel::SegmentDegreeFor(int segments) { return segments > 0 ? 360 / segments : 0; }
// Truncated to whole degrees: a 45-degree segment gives 6 here and 39 from MaxOffset().
int FortuneWheel::MinOffset(int segmentDegree) { return segmentDegree * 15 / 100; }
int FortuneWheel::MaxOffset(int segmentDegree) { return segmentDegree - segmentDegree * 15 / 100; }

// std::fmod keeps the sign of its input, so a negative remainder needs one more turn: -330 becomes
// 30, and 1595 becomes 155.
float FortuneWheel::Orientation(float angle) {
    float a = std::fmod(angle, 360.f);
    return a < 0 ? a + 360.f : a;
}

void FortuneWheel::OnEnable() {
    // A spin cut short by hiding the screen stopped the routine that frees the exit button.
    if (exitButton) exitButton->interactable = true;
    FortuneWheelAppearence();
}

// A part already under the wanted parent is left alone, so repeated calls do nothing, and a
// missing button or pointer is skipped.
void FortuneWheel::MoveUnder(Transform& parent) {
    for (Transform* t :
         {spinButton ? &spinButton->transform() : nullptr, topSpinner ? &topSpinner->transform() : nullptr})
        if (t && t->parent() != &parent) t->SetParent(&parent, true);
}

void FortuneWheel::FortuneWheelToDeffault() {
    // Both sequences stop first; a running one would go on overwriting the positions and scales
    // set below.
    seq.Kill();
    seqHeadLine.Kill();
    wheelRoundsAppearence->Stop();
    congratulationsEffect->Stop();
    spinButton->interactable = false;
    // The parts go back into the group before it shrinks to zero, because a world position cannot
    // be converted into the local space of a zero-scale parent.
    MoveUnder(allFortuneWheel->transform());
    headline->transform().SetLocalPosition(headLineDefaultPos);
    allFortuneWheel->transform().SetLocalScale({0, 0, 0});
    spinButton->transform().SetLocalScale({1, 1, 1});
}

void FortuneWheel::FortuneWheelAppearence() {
    FortuneWheelToDeffault();
    Transform& title = headline->transform();
    seqHeadLine = SlideTitleIn(title, headLinePos, this);
    Transform& group = allFortuneWheel->transform();
    seq = Tweens::Sequence()
              .Append(Tweens::Scale(group, Vector3(1.1f), 1.f).SetEase(Ease::InSine))
              .Join(Tweens::LocalMove(topSpinner->transform(), {0, 278, 0}, 1.f))
              .Append(Tweens::Scale(group, Vector3(1.f), 0.5f).SetEase(Ease::InSine))
              .OnComplete([this] { ReadyToSpin(); })
              .SetTarget(this);
}

void FortuneWheel::ReadyToSpin() {
    wheelRoundsAppearence->Play();
    spinButton->interactable = true;
    MoveUnder(transform());
}

// Just the length of the list matters here, so indexDrop must count in the same order as the
// segments drawn on the wheel.
void FortuneWheel::StartWheelRotation(int indexDrop, const std::vector<Ref<GameObject>>& allRandomItems) {
    Spin(indexDrop, int(allRandomItems.size()));
}

// Compares identifiers rather than pointers and takes the first match, so an item placed on two
// segments stops on the earlier one.
void FortuneWheel::StartWheelRotationRails(Ref<GameObject> findObject) {
    const int wanted = ItemStorage::ItemId(findObject.Get());
    int target = 0;
    for (size_t i = 0; i < objectsOneByOne.size(); ++i)
        if (ItemStorage::ItemId(objectsOneByOne[i].Get()) == wanted) {
            target = int(i);
            break;
        }
    Spin(target, int(objectsOneByOne.size()));
}

void FortuneWheel::Spin(int target, int segments) {
    if (segments <= 0) {
        Log::Warning("FortuneWheel - no segments to spin to on \"" + World::PathOf(gameObject()) + "\"");
        return;
    }
    // Comes after the empty-wheel check, so a refused spin leaves both buttons as they were.
    BlockExitButton();
    spinButton->interactable = false;
    segmentDegree = SegmentDegreeFor(segments);
    const int offset = Random::Range(MinOffset(segmentDegree), MaxOffset(segmentDegree));
    targetIndex = target;
    // The angle is absolute, and its four whole turns vanish in the orientation. With 8 segments,
    // target 3 and offset 20 it is 1440 + 135 + 20 = 1595, which rests at 155, inside segment 3's
    // range of 135 to 180.
    targetAngle = float(1440 + target * segmentDegree + offset);
    const float current = rbWheel->rotation();
    // Starting from the segment now under the pointer avoids a false tick on the first update.
    // Floor matters because a resting angle can be negative: -10 / 45 must give -1, where plain
    // truncation would give 0.
    tickedSegment = int(std::floor(current / float(segmentDegree)));
    seq.Kill();
    // Phase one ends below 720 and the target is at least 1440, so phase two carries on in the
    // same direction for more than two turns.
    seq = Tweens::Sequence()
              .Append(AngleTo(Orientation(current) + 360.f, firstRotTime * rotCoef).SetEase(Ease::InSine))
              .Append(AngleTo(targetAngle, rotToEndTime * rotCoef).SetEase(Ease::OutSine))
              .OnComplete([this] { FinishRotationEffects(); })
              .SetTarget(this);
}

Tween FortuneWheel::AngleTo(float angle, float seconds) {
    Rigidbody2D* rb = rbWheel.Get();
    return Tweens::To([rb] { return rb->rotation(); },
                      [this, rb](float a) {
                          rb->SetRotation(a);
                          // One tick per frame at most: a fast wheel passes several segments a frame.
                          const int segment = segmentDegree > 0 ? int(std::floor(a / float(segmentDegree))) : 0;
                          if (segment != tickedSegment) Audio::Play(tickSound, {.volume = 0.5f});
                          tickedSegment = segment;
                      },
                      angle, seconds)
        .SetTarget(rb);
}

void FortuneWheel::FinishRotationEffects() {
    rbWheel->SetRotation(Orientation(rbWheel->rotation()) - 360.f);
    spinButton->interactable = true;
    congratulationsEffect->Play();
    Audio::Play(stopSound);
    Buzz(Feel::Reward);
    onSpinEnd.InvokeFrom(this, "onSpinEnd");
}

void FortuneWheel::BlockExitButton() {
    exitButton->interactable = false;
    StopCoroutine(exitDelay);  // a newer spin decides when the exit opens again
    // SpinSeconds() must stay equal to the sum of the two phase durations in Spin(), or the exit
    // would open before or after the stop.
    exitDelay = StartCoroutine(ExitButtonDelay(SpinSeconds()));
}

Routine FortuneWheel::ExitButtonDelay(float seconds) {
    co_await Wait(seconds);
    exitButton->interactable = true;
}

// Returns the first problem found. A phase of zero seconds is accepted, a zero coefficient is not.
std::string FortuneWheel::Validate() const {
    if (rotCoef <= 0) return "rotCoef: must be positive";
    if (firstRotTime < 0 || rotToEndTime < 0) return "firstRotTime, rotToEndTime: cannot be negative";
    return "";
}

void FortuneWheel::Reflect(TypeBuilder<FortuneWheel>& t) {
    using Self = FortuneWheel;
    t.Field("topSpinner", &Self::topSpinner)
        .Field("spinButton", &Self::spinButton)
        .Field("exitButton", &Self::exitButton)
        .Field("headline", &Self::headline)
        .Field("allFortuneWheel", &Self::allFortuneWheel)
        .Field("wheelRoundsAppearence", &Self::wheelRoundsAppearence)
        .Field("congratulationsEffect", &Self::congratulationsEffect)
        .Field("objectsOneByOne", &Self::objectsOneByOne)
        .Field("rbWheel", &Self::rbWheel)
        .Field("rotCoef", &Self::rotCoef)
        .Field("headLinePos", &Self::headLinePos)
        .Field("headLineDefaultPos", &Self::headLineDefaultPos)
        .Field("firstRotTime", &Self::firstRotTime)
        .Field("tickSound", &Self::tickSound)
        .Names("sound")
        .Field("stopSound", &Self::stopSound)
        .Names("sound")
        .Field("rotToEndTime", &Self::rotToEndTime)
        .Field("onSpinEnd", &Self::onSpinEnd)
        .Method("FortuneWheelToDeffault", &Self::FortuneWheelToDeffault)
        .Method("FortuneWheelAppearence", &Self::FortuneWheelAppearence);
}

}  // namespace twofold

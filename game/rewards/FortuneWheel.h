#pragma once
// FortuneWheel: the fortune wheel screen. It only animates; the drop source bound to the spin
// button (RandomItem or RailsDrop) has already granted the item when it asks the wheel to spin.
//
// Segments: a wheel of n segments has segmentDegree = 360 / n (whole degrees); segment i is under
// the pointer when the wheel's angle is i * segmentDegree plus an offset inside the segment, so
// segment i is drawn clockwise from the top, from i * segmentDegree to (i + 1) * segmentDegree, in
// the order of the item list of the bound drop source.
//
// Shown: reset, the title slides in (0.5 s + 0.2 s, sine in), the wheel grows to 1.1 in 1 s while
// the pointer drops to (0, 278, 0), then settles to 1 in 0.5 s; ReadyToSpin() enables the spin
// button and lifts it and the pointer out of the wheel group so the spin leaves them still.
//
// Spin (either form): the exit button is blocked for exactly the spin, (firstRotTime +
// rotToEndTime) x rotCoef seconds; the spin button is blocked until the wheel stops (both forms,
// so a second press cannot grant a second item in the middle of a spin). Phase one turns the
// wheel once round to its orientation + 360 (sine in), phase two to the absolute angle
// 1440 + target * segmentDegree + offset (sine out), the offset a whole number of degrees at
// least 15 % of a segment from both edges. The stop unwinds the angle by a turn, so the next
// spin again turns several times.
//
// Reached by the drop sources as Singleton<FortuneWheel>::Instance() (the one wheel of the scene).
#include <vector>

#include "engine/graphics/ParticleEffect.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Event.h"
#include "engine/ui/Image.h"
#include "game/core/Common.h"

namespace twofold {

class FortuneWheel : public Behaviour {
    TF_OBJECT(FortuneWheel, Behaviour)
public:
    // ---- Layout fields ----
    Ref<Image> topSpinner;            // the pointer above the wheel
    Ref<Button> spinButton;           // bound to a wheel drop of RandomItem or RailsDrop
    Ref<Button> exitButton;           // leaves the screen; blocked during a spin
    Ref<GameObject> headline;         // the title
    Ref<GameObject> allFortuneWheel;  // the wheel group (wheel, segments, and while appearing the button and pointer)
    Ref<ParticleEffect> wheelRoundsAppearence;     // played when the wheel is ready
    Ref<ParticleEffect> congratulationsEffect;     // played when the wheel stops
    std::vector<Ref<GameObject>> objectsOneByOne;  // the segments' items, for the fixed-order spin
    Ref<Rigidbody2D> rbWheel;                      // the disc; its angle is what the spin drives
    float rotCoef = 1;                             // multiplies both spin durations
    Vector3 headLinePos{0, 0, 0};                  // the title's shown local position
    Vector3 headLineDefaultPos{0, 0, 0};           // the title's hidden local position
    float firstRotTime = 1;                        // seconds of the first phase, before rotCoef
    float rotToEndTime = 3;                        // seconds of the second phase, before rotCoef
    std::string tickSound = "wheel_tick";          // a segment passes the pointer (sound names; "" is silent)
    std::string stopSound = "wheel_stop";          // the wheel comes to rest
    Event onSpinEnd;                               // when the wheel has stopped (the prize's reveal)

    // ---- Computed ----
    int segmentDegree = 0;  // degrees per segment of the current spin
    int tickedSegment = 0;  // the segment boundary the pointer last ticked at
    Sequence seqHeadLine;   // the title's sequence
    Sequence seq;           // the wheel's sequence (appearance or spin)

    // ---- Spins (called by the drop sources) ----
    void StartWheelRotation(int indexDrop, const std::vector<Ref<GameObject>>& allRandomItems);
    void StartWheelRotationRails(Ref<GameObject> findObject);  // an item not on the wheel lands on 0

    // ---- Steps ----
    void FortuneWheelAppearence();  // reset, then the appearance sequences
    void FortuneWheelToDeffault();  // hidden starting state (offered for binding)
    void ReadyToSpin();             // end of the appearance
    void FinishRotationEffects();   // end of a spin: unwinds, spin button on, congratulations
    void BlockExitButton();         // exit off for the spin's length

    // ---- Geometry ----
    static int SegmentDegreeFor(int segments);  // 360 / segments, whole degrees
    static int MinOffset(int segmentDegree);    // first allowed offset (15 % in)
    static int MaxOffset(int segmentDegree);    // first offset past the allowed range
    static float Orientation(float angle);      // the angle as an orientation, 0 to 360
    float SpinSeconds() const { return (rotToEndTime + firstRotTime) * rotCoef; }
    float TargetAngle() const { return targetAngle; }  // where the current or last spin stops
    int TargetIndex() const { return targetIndex; }    // the segment it stops on

    std::string Validate() const;  // "" when the times and the coefficient make sense

    void OnEnable() override;  // the exit button works again, then the appearance

    static void Reflect(TypeBuilder<FortuneWheel>& t);

private:
    void Spin(int target, int segments);
    Tween AngleTo(float angle, float seconds);
    void MoveUnder(Transform& parent);  // spin button and pointer, keeping their world positions
    Routine ExitButtonDelay(float seconds);

    RoutineHandle exitDelay;
    float targetAngle = 0;
    int targetIndex = 0;
};

}  // namespace twofold

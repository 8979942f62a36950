#pragma once
// TutorialCursor: a hand picture that acts out the controls on a screen-space canvas: a tap, a
// swipe down, up, right or left, a figure-eight drag or a right-and-left drag. Each kind loops
// until a touch or RemoveTutorial() hides it; the repeat routine shows the last kind again once
// the tutorial has been hidden for TutorialSettings.repeatTime seconds. With
// TutorialSettings.isTutorialEnabled false every start is ignored and the idle counter stands.
// Both values are read at each use.
//
// Kinds (tutorialIndex, start operation, one cycle):
//   0 click         ClickTutorial()           2.1 s: 1 s pause, hand shows, tilt 0.3 s, press
//                                             0.5 s, tilt back 0.3 s, then the hand hides and again
//   1 swipe down    DownSwipeTutorial()       2.3 s: 1 s pause, hand shows, tilt 0.3 s, press on,
//   3 swipe up      UpSwipeTutorial()               path 0.7 s (quad in), press off, tilt back
//   4 swipe right   RightSwipeTutorial()            0.3 s, then the hand hides and again
//   5 swipe left    LeftSwipeTutorial()
//   2 figure-eight  MoveInfinitiveTutorial()  2 s Catmull-Rom path from (0, -330), again on completion
//   6 right-left    MoveRightLeftTutorial()   2 s Catmull-Rom path from (0, -330) with the arrows
//                                             and the press indicator on, again on completion
// Positions and paths are local positions of the hand in its canvas. Starting a kind while one
// shows removes that one first; starting the same kind again restarts it.
//
// Idle time: each frame with no tutorial showing adds the frame time (scaled) to
// inputTimeCounter; a press while a tutorial shows hides it and zeroes the counter (a press while
// none shows does not). The repeat routine wakes every repeatTime / 3 seconds of real time; when
// no tutorial shows and the counter has reached repeatTime it zeroes the counter and, unless the
// finger is down at that moment, starts kind tutorialIndex. At time scale 0 the counter stands,
// so nothing comes back although the routine keeps waking.
//
// Layout bindings: the seven starts, RemoveTutorial, ActivateTutorial, DeactivateTutorial,
// RepeatTutorial (starts the routine; a second start replaces the first),
// DelayBeforeInfinitiveMoveTutorial(delay), Click, Cursor, ArrowsCondition(bool).
#include <vector>

#include "engine/graphics/Trail.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/core/Common.h"

namespace twofold {

class TutorialCursor : public Behaviour {
    TF_OBJECT(TutorialCursor, Behaviour)
public:
    // The kinds, by tutorialIndex.
    enum Kind { kClick = 0, kDown = 1, kInfinitive = 2, kUp = 3, kRight = 4, kLeft = 5, kRightLeft = 6 };

    // ---- Layout fields ----
    Ref<Transform> handCursor;                  // the hand; hidden at set-up, every tween moves it
    std::vector<Ref<GameObject>> arrows;        // shown only during the right-left tutorial
    Ref<Transform> clickCursorBackground;       // backdrop of the click tutorial (optional)
    Ref<Transform> infinitiveCursorBackground;  // backdrop of the figure-eight tutorial (optional)
    Ref<Image> click;                           // press indicator, toggled at press and release
    Ref<Trail> trailInfinitive;                 // the hand's trail in the figure-eight (optional)
    Ref<Trail> trailUpDown;                     // the hand's trail in the swipes (optional)
    std::vector<Vector3> infinitiveMotion;      // path of the figure-eight
    std::vector<Vector3> downMotion;            // paths of the swipes; the first point is the start
    std::vector<Vector3> upMotion;
    std::vector<Vector3> rightMotion;
    std::vector<Vector3> leftMotion;
    std::vector<Vector3> rightLeftMotion;  // path of the right-left drag
    Vector3 clickTutorialPos{0, 0, 0};     // where the hand taps

    // ---- State ----
    Sequence sequence;                // the running gesture (the figure-eight runs a lone path tween)
    bool isTutorialActive = false;    // a tutorial is showing
    int tutorialIndex = kClick;       // kind of the last start: what the repeat routine shows
    float inputTimeCounter = 0;       // idle seconds counted while no tutorial shows
    bool deactivateTutorial = false;  // set by DeactivateTutorial: the repeat routine ends

    // ---- Starting a kind ----
    void ClickTutorial();
    void DownSwipeTutorial();
    void MoveInfinitiveTutorial();
    void UpSwipeTutorial();
    void RightSwipeTutorial();
    void LeftSwipeTutorial();
    void MoveRightLeftTutorial();
    void StartTutorial(int index);  // the start operation of kind `index`; other values are ignored

    // ---- Repeat steps (a cycle's end) ----
    void ClickMoveRepeat();  // toggles the hand, then ClickTutorial()
    void MoveDownRepeat();   // hides the hand, then DownSwipeTutorial()
    void MoveUpRepeat();
    void MoveRightRepeat();
    void MoveLeftRepeat();

    // ---- Control ----
    void RemoveTutorial();                                   // hides the showing tutorial: hand at (0, -340) and hidden
    void ActivateTutorial();                                 // reopens: index 0, counter 0, nothing shown
    void DeactivateTutorial();                               // closes: hidden, trails cleared, the repeat routine ends
    Routine RepeatTutorial();                                // shows the last kind again after idle time (see above)
    Routine DelayBeforeInfinitiveMoveTutorial(float delay);  // waits (scaled), then the figure-eight
    void StartRepeatTutorial();                              // starts RepeatTutorial (bindings)
    void StartDelayBeforeInfinitiveMoveTutorial(float delay);  // starts the delayed figure-eight

    // ---- Small steps ----
    void Click();                                // toggles the press indicator
    void Cursor();                               // toggles the hand
    void ArrowsCondition(bool activeCondition);  // shows or hides every arrow

    static inline const Vector3 kRestPosition{0, -340, 0};  // where a removed hand waits
    static inline const Vector3 kPathStart{0, -330, 0};     // start of the figure-eight and right-left paths

    std::string Validate() const;  // "" when the hand and the press indicator are set

    void Start() override;      // an empty sequence; the hand hidden
    void Update() override;     // touch removal and the idle counter
    void OnDestroy() override;  // no gesture step outlives the component

    static void Reflect(TypeBuilder<TutorialCursor>& t);

private:
    bool BeginKind(int index);  // the common start steps; false when tutorials are off
    void Swipe(int index, const std::vector<Vector3>& points, void (TutorialCursor::*repeat)());
    static bool Enabled();      // TutorialSettings.isTutorialEnabled, read now
    static float RepeatTime();  // TutorialSettings.repeatTime, read now
    void SetShown(const Ref<Transform>& t, bool shown);
    void SetTrailShown(const Ref<Trail>& trail, bool shown);

    RoutineHandle repeatRoutine_;
    Tween loop_;  // the figure-eight's lone path tween
};

}  // namespace twofold

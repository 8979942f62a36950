/*
 * Shows a hand that acts out gestures (a click, swipes, looping paths) and hides it when the
 * player touches the screen. Each kind passes through BeginKind, builds tweens on the hand and
 * ends in a callback that starts the same kind again, so a gesture loops until RemoveTutorial
 * stops it. isTutorialActive marks a gesture on show. While it is false, inputTimeCounter grows,
 * and RepeatTutorial, once started, uses it to decide when to bring back the kind stored in
 * tutorialIndex.
 */
#include "game/tutorial/TutorialCursor.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "game/core/GameConfig.h"

namespace twofold {

namespace {

constexpr float kPause = 1.f;      // before the hand shows
constexpr float kTilt = 0.3f;      // the finger tilts to press, and back
constexpr float kSwipe = 0.7f;     // the swipe's path
constexpr float kPress = 0.5f;     // the click's press
constexpr float kLoopPath = 2.f;   // figure-eight and right-left paths
const Vector3 kPressed{0, 0, 10};  // the hand's tilt while it presses

}  // namespace

// ---- Configuration, read at each use ----

bool TutorialCursor::Enabled() { return GameConfig::Get().TutorialSettings.isTutorialEnabled; }
float TutorialCursor::RepeatTime() { return GameConfig::Get().TutorialSettings.repeatTime; }

// ---- Small steps ----

void TutorialCursor::SetShown(const Ref<Transform>& t, bool shown) {
    if (Transform* target = t.Get()) target->gameObject().SetActive(shown);
}

void TutorialCursor::SetTrailShown(const Ref<Trail>& trail, bool shown) {
    if (Trail* t = trail.Get()) t->gameObject().SetActive(shown);
}

// Flips the indicator instead of setting it, so a gesture has to call this in pairs: on at the
// press, off at the release. When a gesture is cut short between the two, RemoveTutorial switches
// the indicator off outright, so the next pair starts from the right state.
void TutorialCursor::Click() {
    GameObject& indicator = click->gameObject();
    indicator.SetActive(!indicator.activeSelf());
}

// Also a flip. Click and swipe gestures call it after their opening pause to show the hand, which
// works only if the hand is hidden when they begin.
void TutorialCursor::Cursor() {
    GameObject& hand = handCursor->gameObject();
    hand.SetActive(!hand.activeSelf());
}

void TutorialCursor::ArrowsCondition(bool activeCondition) {
    for (const Ref<GameObject>& arrow : arrows)
        if (GameObject* a = arrow.Get()) a->SetActive(activeCondition);
}

// ---- Set-up and each frame ----

void TutorialCursor::Start() {
    // A scene may start a kind before this object's first frame: leave that one running.
    if (isTutorialActive) return;
    sequence = Tweens::Sequence();
    // Hidden from the start, because the first flip in Cursor is the one that shows it.
    handCursor->gameObject().SetActive(false);
}

void TutorialCursor::Update() {
    // Tests for a held button, not just a fresh press, so a finger that is already down also hides
    // a gesture that has just started.
    if (Input::GetMouseButton(0) && isTutorialActive && Enabled()) {
        RemoveTutorial();
        inputTimeCounter = 0;
        // RemoveTutorial leaves the trails alone, so what they have drawn is cleared here.
        if (Trail* t = trailInfinitive.Get()) t->Clear();
        if (Trail* t = trailUpDown.Get()) t->Clear();
    }
    // Counts time since the tutorial was hidden, not time without touches.
    if (Enabled() && !isTutorialActive) inputTimeCounter += Time::deltaTime;
}

void TutorialCursor::OnDestroy() {
    // The callbacks of these tweens capture this, so they must not outlive the object. Two handles
    // are needed because the figure-eight runs in loop_ and the other kinds run in sequence.
    sequence.Kill();
    loop_.Kill();
}

// ---- Control ----

void TutorialCursor::RemoveTutorial() {
    // Returns the scene to the state in which a kind expects to begin: hand hidden and at rest,
    // indicator and arrows off, flag cleared. The hand and the indicator are used untested, the
    // backgrounds may be unset.
    SetShown(clickCursorBackground, false);
    SetShown(infinitiveCursorBackground, false);
    click->gameObject().SetActive(false);
    isTutorialActive = false;
    Transform& hand = *handCursor;
    // Aimed at the hand itself, as sequence.Kill alone would not reach the figure-eight path,
    // which is not part of sequence.
    Tweens::Kill(&hand);
    sequence.Kill();
    // Placed after the kills, so that no running path can move the hand away from its rest
    // position again.
    hand.SetLocalPosition(kRestPosition);
    hand.gameObject().SetActive(false);
    ArrowsCondition(false);
}

void TutorialCursor::ActivateTutorial() {
    // A gesture left looping without its flag would ignore touches: hide it first.
    if (isTutorialActive) RemoveTutorial();
    // Shows nothing by itself: it only resets the state, and the click kind appears once
    // RepeatTutorial finds the counter at the repeat time. If that routine has already ended,
    // StartRepeatTutorial has to be called again.
    deactivateTutorial = false;
    isTutorialActive = false;
    tutorialIndex = kClick;
    inputTimeCounter = 0;
}

void TutorialCursor::DeactivateTutorial() {
    // Goes further than RemoveTutorial: the trails are cleared and hidden, and the flag set at the
    // end makes RepeatTutorial finish at its next wake-up. The flag concerns that routine alone; a
    // kind that is called directly asks only Enabled.
    SetShown(clickCursorBackground, false);
    SetShown(infinitiveCursorBackground, false);
    RemoveTutorial();
    for (const Ref<Trail>* trail : {&trailInfinitive, &trailUpDown}) {
        if (Trail* t = trail->Get()) {
            t->Clear();
            t->gameObject().SetActive(false);
        }
    }
    inputTimeCounter = 0;
    deactivateTutorial = true;
}

Routine TutorialCursor::RepeatTutorial() {
    for (;;) {
        // Waking three times per period limits how late the hand can return. With a repeat time of
        // 6 s the check runs every 2 s, so at normal game speed the gesture comes back roughly 6
        // to 8 s after it was hidden.
        co_await WaitRealtime(RepeatTime() / 3);
        // This ends the routine for good: switching the setting on again later does not revive it.
        if (!Enabled()) co_return;
        // A closed tutorial stays closed: the last wake-up shows nothing.
        if (deactivateTutorial) co_return;
        if (!isTutorialActive && inputTimeCounter >= RepeatTime()) {
            // Reset even if a finger is down, so a player who is busy at that moment is left alone
            // for another full period.
            inputTimeCounter = 0;
            if (!Input::GetMouseButton(0)) StartTutorial(tutorialIndex);
        }
    }
}

void TutorialCursor::StartRepeatTutorial() {
    StopCoroutine(repeatRoutine_);  // one routine at a time: a second start replaces the first
    repeatRoutine_ = StartCoroutine(RepeatTutorial());
}

Routine TutorialCursor::DelayBeforeInfinitiveMoveTutorial(float delay) {
    co_await Wait(delay);
    // Passes through BeginKind like any other start, so nothing shows if the tutorial has been
    // disabled during the wait.
    MoveInfinitiveTutorial();
}

void TutorialCursor::StartDelayBeforeInfinitiveMoveTutorial(float delay) {
    // The routine's handle is not kept, so each call adds its own delayed start; a later one
    // restarts the gesture.
    StartCoroutine(DelayBeforeInfinitiveMoveTutorial(delay));
}

// ---- The kinds ----

bool TutorialCursor::BeginKind(int index) {
    // The common gate of all the kinds. On false nothing has been changed and the caller must
    // leave at once. On true any gesture on show has been removed, including the finished round of
    // a kind that repeats itself, and the index is stored so that RepeatTutorial brings back this
    // kind.
    if (!Enabled()) return false;
    if (isTutorialActive) RemoveTutorial();
    tutorialIndex = index;
    inputTimeCounter = 0;
    return true;
}

void TutorialCursor::StartTutorial(int index) {
    switch (index) {
        case kClick: ClickTutorial(); break;
        case kDown: DownSwipeTutorial(); break;
        case kInfinitive: MoveInfinitiveTutorial(); break;
        case kUp: UpSwipeTutorial(); break;
        case kRight: RightSwipeTutorial(); break;
        case kLeft: LeftSwipeTutorial(); break;
        case kRightLeft: MoveRightLeftTutorial(); break;
        default: Log::Warning("TutorialCursor - no tutorial kind " + std::to_string(index)); break;
    }
}

void TutorialCursor::ClickTutorial() {
    if (!BeginKind(kClick)) return;
    // Set only after BeginKind, since the RemoveTutorial inside it clears the flag.
    isTutorialActive = true;
    SetTrailShown(trailInfinitive, false);
    SetTrailShown(trailUpDown, false);
    Transform& hand = *handCursor;
    hand.SetLocalPosition(clickTutorialPos);
    SetShown(clickCursorBackground, true);

    // The angles the hand has now. The first turn to them, of length 0, moves nothing and serves
    // as a timer: its delay is the pause and its callback shows the hand. The third step snaps the
    // pressed hand back to them after kPress.
    const Vector3 built = hand.localEulerAngles();
    // One round is 1 s of pause, 0.3 s of tilt, 0.5 s of press and 0.3 s of tilting back, 2.1 s in
    // all, with the hand visible for the last 1.1 s.
    sequence = Tweens::Sequence();
    sequence.Append(Tweens::LocalRotate(hand, built, 0).SetDelay(kPause).OnComplete([this] { Cursor(); }))
        .Append(Tweens::LocalRotate(hand, kPressed, kTilt).OnComplete([this] { Click(); }))
        .Append(Tweens::LocalRotate(hand, built, 0).SetDelay(kPress).OnComplete([this] { Click(); }))
        .Append(Tweens::LocalRotate(hand, Vector3(0, 0, 0), kTilt).OnComplete([this] { ClickMoveRepeat(); }));
}

// The body shared by the four swipes. They differ in index, path and the member function repeat,
// which is called on this object when the round ends and starts the next one.
void TutorialCursor::Swipe(int index, const std::vector<Vector3>& points, void (TutorialCursor::*repeat)()) {
    if (!BeginKind(index)) return;
    Transform& hand = *handCursor;
    hand.SetLocalPosition(At(points, 0));
    // Cleared after the hand has moved to the start and before the trail is shown, so the new
    // round does not begin with the last one's trail.
    if (Trail* t = trailUpDown.Get()) t->Clear();
    SetTrailShown(trailInfinitive, false);
    SetTrailShown(trailUpDown, true);
    isTutorialActive = true;

    // One round is 1 s of pause, 0.3 s of tilt, 0.7 s along the path and 0.3 s of tilting back,
    // 2.3 s in all. The indicator is on only while the hand travels.
    sequence = Tweens::Sequence();
    sequence
        .Append(Tweens::LocalRotate(hand, hand.localEulerAngles(), 0).SetDelay(kPause).OnComplete([this] { Cursor(); }))
        .Append(Tweens::LocalRotate(hand, kPressed, kTilt).OnComplete([this] { Click(); }))
        .Append(Tweens::LocalPath(hand, points, kSwipe, PathType::Linear, 10).SetEase(Ease::InQuad).OnComplete([this] {
            // The end of the path is the release: this second flip undoes the one made at the
            // press.
            Click();
        }))
        .Append(Tweens::LocalRotate(hand, Vector3(0, 0, 0), kTilt).OnComplete([this, repeat] { (this->*repeat)(); }));
}

// The index given here must match the case in StartTutorial that calls the same method, or
// RepeatTutorial would bring back a different gesture.
void TutorialCursor::DownSwipeTutorial() { Swipe(kDown, downMotion, &TutorialCursor::MoveDownRepeat); }
void TutorialCursor::UpSwipeTutorial() { Swipe(kUp, upMotion, &TutorialCursor::MoveUpRepeat); }
void TutorialCursor::RightSwipeTutorial() { Swipe(kRight, rightMotion, &TutorialCursor::MoveRightRepeat); }
void TutorialCursor::LeftSwipeTutorial() { Swipe(kLeft, leftMotion, &TutorialCursor::MoveLeftRepeat); }

// Has no pause or press: the hand is visible from the first moment, and when the path ends the
// method calls itself for the next round.
void TutorialCursor::MoveInfinitiveTutorial() {
    if (!BeginKind(kInfinitive)) return;
    Transform& hand = *handCursor;
    hand.SetLocalPosition(kPathStart);
    if (Transform* backdrop = infinitiveCursorBackground.Get()) {
        backdrop->SetLocalPosition(kPathStart);
        backdrop->gameObject().SetActive(true);
    }
    SetTrailShown(trailUpDown, false);
    SetTrailShown(trailInfinitive, true);
    isTutorialActive = true;
    // Needed on every round, because BeginKind has just hidden the hand along with the previous
    // round.
    if (!hand.gameObject().activeSelf()) hand.gameObject().SetActive(true);
    // A Catmull-Rom curve passes through each of its points, so the path bends smoothly where the
    // swipes' linear paths would have corners.
    loop_ = Tweens::LocalPath(hand, infinitiveMotion, kLoopPath, PathType::CatmullRom, 5)
                .SetEase(Ease::Linear)
                .OnComplete([this] { MoveInfinitiveTutorial(); });
}

void TutorialCursor::MoveRightLeftTutorial() {
    if (!BeginKind(kRightLeft)) return;
    isTutorialActive = true;
    SetTrailShown(trailInfinitive, false);
    SetTrailShown(trailUpDown, false);
    Transform& hand = *handCursor;
    hand.SetLocalPosition(kPathStart);
    // Set directly, without a tilt tween, as this kind shows a finger that is already down and
    // stays down.
    hand.SetLocalEulerAngles(kPressed);
    if (!hand.gameObject().activeSelf()) hand.gameObject().SetActive(true);
    // The indicator stays on for the whole drag.
    if (!click->gameObject().activeSelf()) click->gameObject().SetActive(true);
    // RemoveTutorial hides the arrows again, so each round has to switch them on anew.
    ArrowsCondition(true);

    sequence = Tweens::Sequence();
    sequence.Append(Tweens::LocalPath(hand, rightLeftMotion, kLoopPath, PathType::CatmullRom, 5)
                        .SetEase(Ease::Linear)
                        .OnComplete([this] { MoveRightLeftTutorial(); }));
}

// ---- Repeat steps ----

void TutorialCursor::ClickMoveRepeat() {
    // The hand is visible at the end of a round, so this flip hides it, ready for the flip that
    // shows it after the next pause.
    Cursor();
    ClickTutorial();
}

void TutorialCursor::MoveDownRepeat() {
    // Set outright, not flipped, so this step also works when it is called by name while the hand
    // is already hidden. The other three swipe repeats do the same.
    handCursor->gameObject().SetActive(false);
    DownSwipeTutorial();
}

void TutorialCursor::MoveUpRepeat() {
    handCursor->gameObject().SetActive(false);
    UpSwipeTutorial();
}

void TutorialCursor::MoveRightRepeat() {
    handCursor->gameObject().SetActive(false);
    RightSwipeTutorial();
}

void TutorialCursor::MoveLeftRepeat() {
    handCursor->gameObject().SetActive(false);
    LeftSwipeTutorial();
}

// ---- Layouts ----

std::string TutorialCursor::Validate() const {
    // These two are used without a test throughout the kinds and in RemoveTutorial. Backgrounds,
    // trails and arrows are tested at each use and may stay unset.
    if (!handCursor) return "handCursor must be set (the hand every tutorial moves)";
    if (!click) return "click must be set (the press indicator)";
    return "";
}

// "RepeatTutorial" and "DelayBeforeInfinitiveMoveTutorial" are bound to the Start... methods,
// because the routines of those names have to be handed to StartCoroutine to run.
void TutorialCursor::Reflect(TypeBuilder<TutorialCursor>& t) {
    t.Field("handCursor", &TutorialCursor::handCursor)
        .Field("arrows", &TutorialCursor::arrows)
        .Field("clickCursorBackground", &TutorialCursor::clickCursorBackground)
        .Field("infinitiveCursorBackground", &TutorialCursor::infinitiveCursorBackground)
        .Field("click", &TutorialCursor::click)
        .Field("trailInfinitive", &TutorialCursor::trailInfinitive)
        .Field("trailUpDown", &TutorialCursor::trailUpDown)
        .Field("infinitiveMotion", &TutorialCursor::infinitiveMotion)
        .Field("downMotion", &TutorialCursor::downMotion)
        .Field("upMotion", &TutorialCursor::upMotion)
        .Field("rightMotion", &TutorialCursor::rightMotion)
        .Field("leftMotion", &TutorialCursor::leftMotion)
        .Field("rightLeftMotion", &TutorialCursor::rightLeftMotion)
        .Field("clickTutorialPos", &TutorialCursor::clickTutorialPos)
        .Field("isTutorialActive", &TutorialCursor::isTutorialActive)
        .Field("tutorialIndex", &TutorialCursor::tutorialIndex)
        .Field("inputTimeCounter", &TutorialCursor::inputTimeCounter)
        .Field("deactivateTutorial", &TutorialCursor::deactivateTutorial)
        .Method("ClickTutorial", &TutorialCursor::ClickTutorial)
        .Method("DownSwipeTutorial", &TutorialCursor::DownSwipeTutorial)
        .Method("MoveInfinitiveTutorial", &TutorialCursor::MoveInfinitiveTutorial)
        .Method("UpSwipeTutorial", &TutorialCursor::UpSwipeTutorial)
        .Method("RightSwipeTutorial", &TutorialCursor::RightSwipeTutorial)
        .Method("LeftSwipeTutorial", &TutorialCursor::LeftSwipeTutorial)
        .Method("MoveRightLeftTutorial", &TutorialCursor::MoveRightLeftTutorial)
        .Method("StartTutorial", &TutorialCursor::StartTutorial)
        .Method("ClickMoveRepeat", &TutorialCursor::ClickMoveRepeat)
        .Method("MoveDownRepeat", &TutorialCursor::MoveDownRepeat)
        .Method("MoveUpRepeat", &TutorialCursor::MoveUpRepeat)
        .Method("MoveRightRepeat", &TutorialCursor::MoveRightRepeat)
        .Method("MoveLeftRepeat", &TutorialCursor::MoveLeftRepeat)
        .Method("RemoveTutorial", &TutorialCursor::RemoveTutorial)
        .Method("ActivateTutorial", &TutorialCursor::ActivateTutorial)
        .Method("DeactivateTutorial", &TutorialCursor::DeactivateTutorial)
        .Method("RepeatTutorial", &TutorialCursor::StartRepeatTutorial)
        .Method("DelayBeforeInfinitiveMoveTutorial", &TutorialCursor::StartDelayBeforeInfinitiveMoveTutorial)
        .Method("Click", &TutorialCursor::Click)
        .Method("Cursor", &TutorialCursor::Cursor)
        .Method("ArrowsCondition", &TutorialCursor::ArrowsCondition);
}

}  // namespace twofold

/*
 * Lets one index, scheme, decide which mover is visible, whether the per-frame or the fixed-step
 * path runs, and what the label says. The select and toggle methods change the state and then call
 * Apply, which brings scene and label in line with it. The movement itself happens later, in
 * Update or FixedUpdate, and both ask FingerOnScene first. Start records the positions that
 * ResetMovers restores.
 */
#include "game/tutorial/MotionLab.h"

#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"

namespace twofold {

namespace {

// An unset reference gives the zero vector, so Start can call this without testing first.
Vector3 PositionOf(const Ref<Rigidbody>& body) { return body ? body->transform().position() : Vector3(0); }

}  // namespace

const char* MotionLab::SchemeName(int index) {
    static const char* const kNames[] = {"SwipeVertical",  "SwipeHorizontal", "SwipeFree",
                                         "MoveHorizontal", "MoveVertical",    "Joystick"};
    // Tested before the range check, which turns away kControl1 along with everything above it.
    if (index == kControl1) return "PlayerControl1";
    if (index < 0 || index >= kControl1) return "?";
    // Both variants share the six names: 1 and 7 are both SwipeHorizontal, as 7 % 6 = 1.
    return kNames[index % kSchemes];
}

std::string MotionLab::Describe() const {
    std::string text = SchemeName(scheme);
    if (scheme == kControl1) return text + "\nforward at a constant rate, sideways by swipes";
    text += BodyVariant() ? " - physics body" : " - position";
    // Kinds 0 to 2 are the swipes, which take neither option, so only kinds 3 to 5 list them.
    // Scheme 10, for example, is kind 4, MoveVertical by position.
    const int kind = scheme % kSchemes;
    if (kind >= 3) {
        text += forceApplyType == ForceApplyType::PermanentLength ? "\nPermanentLength" : "\nDependsOnSwipe";
        text += motionType == MotionType::Infinitely ? " / Infinitely" : " / DependsOnFingerMotion";
    } else {
        text += "\nswipe to move";
    }
    return text;
}

// ---- Buttons ----

void MotionLab::SelectScheme(int index) {
    // Checked before the assignment, so a wrong index leaves the current scheme running.
    if (index < 0 || index > kControl1) {
        Log::Warning("MotionLab - no scheme " + std::to_string(index));
        return;
    }
    scheme = index;
    Apply();
}

void MotionLab::ToggleForceApplyType() {
    forceApplyType = forceApplyType == ForceApplyType::DependsOnSwipe ? ForceApplyType::PermanentLength
                                                                      : ForceApplyType::DependsOnSwipe;
    Apply();
}

void MotionLab::ToggleMotionType() {
    motionType =
        motionType == MotionType::DependsOnFingerMotion ? MotionType::Infinitely : MotionType::DependsOnFingerMotion;
    Apply();
}

void MotionLab::ResetMovers() {
    // The velocity is cleared as well as the position, or the body would leave its start again
    // with the speed it had.
    if (Rigidbody* body = rb.Get()) {
        body->SetVelocity({0, 0, 0});
        body->SetPosition(bodyStart_);
    }
    if (GameObject* object = objectToMove.Get()) object->transform().SetPosition(objectStart_);
    if (PlayerControl1* c = control1.Get()) {
        c->playerRb->SetVelocity({0, 0, 0});
        c->playerRb->SetPosition(control1Start_);
    }
    // Comes last, because the rig's target may only now have been moved back.
    if (FollowRig* r = rig.Get()) r->SnapToTarget();
}

// Works out the one mover that the scheme uses and sets visibility, control, camera and label from
// it. The references are optional: if the mover in use is unset, inUse is null, the other movers
// are hidden and the rig keeps its previous target.
void MotionLab::Apply() {
    GameObject* body = rb ? &rb->gameObject() : nullptr;
    GameObject* object = objectToMove.Get();
    PlayerControl1* c = control1.Get();
    GameObject* controlBody = c && c->playerRb ? &c->playerRb->gameObject() : nullptr;

    GameObject* inUse = scheme == kControl1 ? controlBody : (BodyVariant() ? body : object);
    // Exactly the mover equal to inUse is switched on; null entries are skipped.
    for (GameObject* mover : {body, object, controlBody})
        if (mover) mover->SetActive(mover == inUse);
    if (c) {
        // ActivateControl runs on every Apply while scheme 12 is chosen, so a toggle calls it
        // again. DeactivateControl is called only on a controller that is still enabled.
        if (scheme == kControl1) c->ActivateControl();
        else if (c->isItEnabled) c->DeactivateControl();
    }
    if (FollowRig* r = rig.Get(); r && inUse) {
        r->follow = &inUse->transform();
        r->lookAt = &inUse->transform();
    }
    if (Text* l = label.Get()) l->text = Describe();
}

// ---- Each frame and step ----

void MotionLab::Start() {
    // The starts are recorded before Apply, which may activate the controller, so that they are
    // the positions from before the lab runs anything.
    bodyStart_ = PositionOf(rb);
    if (GameObject* object = objectToMove.Get()) objectStart_ = object->transform().position();
    if (PlayerControl1* c = control1.Get()) control1Start_ = PositionOf(c->playerRb);
    Apply();
}

bool MotionLab::FingerOnScene() const {
    if (!Input::GetMouseButton(0)) return false;
    // Without an event system there is no UI to claim the press, so a held finger counts as on the
    // scene.
    const EventSystem* events = EventSystem::current();
    return !(events && events->PressStartedOverUI());
}

void MotionLab::Update() {
    // Has to come first: the move and joystick schemes read pressPoint, and on the frame of a
    // press they would otherwise still see the previous one.
    TestMotion::Update();  // pressPoint at the press
    if (!BodyVariant() && scheme != kControl1 && FingerOnScene()) RunPositionScheme();
}

void MotionLab::FixedUpdate() {
    // Position schemes and PlayerControl1 leave here at once, so the velocity reset below touches
    // rb only while a body scheme is chosen.
    if (!BodyVariant() || !rb) return;
    if (FingerOnScene()) RunBodyScheme();
    else rb->SetVelocity({0, 0, 0});  // the lab's body stops with the finger
}

// Relies on FixedUpdate having checked rb and the variant. The scheme index is the case number as
// it stands, 0 to 5.
void MotionLab::RunBodyScheme() {
    Rigidbody& body = *rb;
    switch (scheme) {
        case 0: SwipeVertical(body, forceRb, velocityLimitYRb, velocityLimitZRb, grv, sens); break;
        case 1: SwipeHorizontal(body, forceRb, velocityLimitXRb, velocityLimitYRb, grv, sens); break;
        case 2: SwipeFree(body, forceRb, velocityLimitXRb, velocityLimitYRb, velocityLimitZRb, grv, sens); break;
        case 3:
            MoveHorizontal(body, forceRb, pressPoint, forceApplyType, motionType, velocityLimitXRb, velocityLimitYRb,
                           grv, sens);
            break;
        case 4:
            MoveVertical(body, forceRb, pressPoint, forceApplyType, motionType, velocityLimitYRb, velocityLimitZRb, grv,
                         sens);
            break;
        case 5:
            Joystick(body, forceVerticalRb, forceHorizontalRb, pressPoint, forceApplyType, motionType, velocityLimitXRb,
                     velocityLimitYRb, velocityLimitZRb, grv, sens);
            break;
        default: break;
    }
}

void MotionLab::RunPositionScheme() {
    GameObject& object = *objectToMove;
    // Maps 6..11 onto the same six cases as the body variant: scheme 9 gives 9 - 6 = 3,
    // MoveHorizontal. Update keeps scheme 12 away from here.
    switch (scheme - kSchemes) {
        case 0: SwipeVertical(object, forceTr, velocityLimitYTr, velocityLimitZTr, grv, sens); break;
        case 1: SwipeHorizontal(object, forceTr, velocityLimitXTr, velocityLimitYTr, grv, sens); break;
        case 2: SwipeFree(object, forceTr, velocityLimitXTr, velocityLimitYTr, velocityLimitZTr, grv, sens); break;
        case 3:
            MoveHorizontal(object, forceTr, pressPoint, forceApplyType, motionType, velocityLimitXTr, velocityLimitYTr,
                           grv, sens);
            break;
        case 4:
            MoveVertical(object, forceTr, pressPoint, forceApplyType, motionType, velocityLimitYTr, velocityLimitZTr,
                         grv, sens);
            break;
        case 5:
            Joystick(object, forceVerticalTr, forceHorizontalTr, pressPoint, forceApplyType, motionType,
                     velocityLimitXTr, velocityLimitYTr, velocityLimitZTr, grv, sens);
            break;
        default: break;
    }
}

// The three start positions are not registered, since Start works them out anew.
void MotionLab::Reflect(TypeBuilder<MotionLab>& t) {
    t.Field("scheme", &MotionLab::scheme)
        .Field("forceApplyType", &MotionLab::forceApplyType)
        .Field("motionType", &MotionLab::motionType)
        .Field("control1", &MotionLab::control1)
        .Field("rig", &MotionLab::rig)
        .Field("label", &MotionLab::label)
        .Method("SelectScheme", &MotionLab::SelectScheme)
        .Method("ToggleForceApplyType", &MotionLab::ToggleForceApplyType)
        .Method("ToggleMotionType", &MotionLab::ToggleMotionType)
        .Method("ResetMovers", &MotionLab::ResetMovers);
}

}  // namespace twofold

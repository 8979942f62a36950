#include "game/player/PlayerControlTypes.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "game/core/MotionMath.h"

namespace twofold {

// ---- The shared terms ----

Vector2 PlayerControlTypes::SwipeInput(float sensetiveInput) {
    // Dividing by the screen size makes the same share of the screen count the same on any
    // resolution: at sensitivity 1, a reading of 54 on a screen 1080 wide gives 50, and so does
    // 108 on one 2160 wide.
    return {Input::GetAxis("Mouse X") * 1000.f / float(Screen::width) * sensetiveInput,
            Input::GetAxis("Mouse Y") * 1000.f / float(Screen::height) * sensetiveInput};
}

// Measures from pressPos to where the pointer is now, so the result depends on what the caller
// stored there. With pressPos.x at 200, the pointer at 308, a width of 1080 and sensitivity 1, x
// comes out as 100.
Vector2 PlayerControlTypes::DragInput(const Vector2& pressPos, float sensetiveInput) {
    Vector3 pointer = Input::mousePosition();
    return {(pointer.x - pressPos.x) * 1000.f / float(Screen::width) * sensetiveInput,
            (pointer.y - pressPos.y) * 1000.f / float(Screen::height) * sensetiveInput};
}

Vector2 PlayerControlTypes::ApplyForce(const Vector2& drag, ForceApplyType forceApplyType) {
    switch (forceApplyType) {
        case ForceApplyType::DependsOnSwipe: return drag;
        case ForceApplyType::PermanentLength: {
            // A drag of (30, 40) has length 50 and becomes (0.6, 0.8). The size of the sensitivity
            // cancels out here, so in this mode only the gain sets the strength.
            float length = std::sqrt(drag.x * drag.x + drag.y * drag.y);
            // A pointer resting on pressPos gives a zero drag, and dividing by its length would
            // yield NaN. Clamp would let that through, since both of its comparisons are false for
            // NaN, and it would end up in the velocity or position.
            return length > 1e-5f ? drag / length : Vector2(0, 0);
        }
    }
    return {0, 0};  // a value from bad data: no input step
}

// Has to run after the drag has been read, because moving pressPos first would make every drag
// zero. If the first drag reads 100 and the finger then rests, the next call reads 0 with
// DependsOnFingerMotion and 100 again with Infinitely.
void PlayerControlTypes::UpdateReference(Vector2& pressPos, MotionType motionType) {
    if (motionType != MotionType::DependsOnFingerMotion) return;
    Vector3 pointer = Input::mousePosition();
    pressPos = {pointer.x, pointer.y};
}

// Expects a limit of zero or more. A limit of zero holds the axis at 0, so leaving one at zero
// switches that axis off.
float PlayerControlTypes::Clamp(float value, float limit) {
    if (value < -limit) return -limit;
    if (value > limit) return limit;
    return value;
}

// ---- Physics-body variants ----

void PlayerControlTypes::SwipeVertical(Rigidbody& objectRb, float motionForce, float velocityLimitY,
                                       float velocityLimitZ, float gravityForceCoef, float sensetiveInput) {
    const float T = Time::fixedDeltaTime;
    Vector2 a = SwipeInput(sensetiveInput);
    Vector3 v = objectRb.velocity();
    // Z is replaced, not added to, so a call without swipe input stops forward motion at once. The
    // coefficient is applied anew on each call: 1 keeps the vertical velocity, while 1.1 takes -5
    // to -5.5 and then -6.05, until the limit holds it.
    objectRb.SetVelocity(
        {v.x, Clamp(v.y * gravityForceCoef, velocityLimitY), Clamp(a.y * motionForce * T, velocityLimitZ)});
}

void PlayerControlTypes::SwipeHorizontal(Rigidbody& objectRb, float motionForce, float velocityLimitX,
                                         float velocityLimitY, float gravityForceCoef, float sensetiveInput) {
    const float T = Time::fixedDeltaTime;
    Vector2 a = SwipeInput(sensetiveInput);
    Vector3 v = objectRb.velocity();
    // Sideways velocity is replaced by the swipe on each call, while z keeps whatever the body
    // already had.
    objectRb.SetVelocity(
        {Clamp(a.x * motionForce * T, velocityLimitX), Clamp(v.y * gravityForceCoef, velocityLimitY), v.z});
}

void PlayerControlTypes::SwipeFree(Rigidbody& objectRb, float motionForce, float velocityLimitX, float velocityLimitY,
                                   float velocityLimitZ, float gravityForceCoef, float sensetiveInput) {
    const float T = Time::fixedDeltaTime;
    Vector2 a = SwipeInput(sensetiveInput);
    Vector3 v = objectRb.velocity();
    // Each axis is clamped separately, so a diagonal can be faster than either limit: with 3 on x
    // and 4 on z the combined speed can reach 5.
    objectRb.SetVelocity({Clamp(a.x * motionForce * T, velocityLimitX), Clamp(v.y * gravityForceCoef, velocityLimitY),
                          Clamp(a.y * motionForce * T, velocityLimitZ)});
}

void PlayerControlTypes::MoveHorizontal(Rigidbody& objectRb, float motionForce, Vector2& pressPos,
                                        ForceApplyType forceApplyType, MotionType motionType, float velocityLimitX,
                                        float velocityLimitY, float gravityForceCoef, float sensetiveInput) {
    const float T = Time::fixedDeltaTime;
    // The y part is zeroed before ApplyForce, so PermanentLength gives exactly -1, 0 or 1 here.
    // Normalising the full drag (30, 40) would give only 0.6 and let vertical finger travel slow
    // the sideways motion.
    float dX = ApplyForce({DragInput(pressPos, sensetiveInput).x, 0}, forceApplyType).x;
    Vector3 v = objectRb.velocity();
    objectRb.SetVelocity(
        {Clamp(dX * motionForce * T, velocityLimitX), Clamp(v.y * gravityForceCoef, velocityLimitY), v.z});
    UpdateReference(pressPos, motionType);
}

void PlayerControlTypes::MoveVertical(Rigidbody& objectRb, float motionForce, Vector2& pressPos,
                                      ForceApplyType forceApplyType, MotionType motionType, float velocityLimitY,
                                      float velocityLimitZ, float gravityForceCoef, float sensetiveInput) {
    const float T = Time::fixedDeltaTime;
    // The x part is dropped before normalising, for the same reason as in MoveHorizontal.
    float dY = ApplyForce({0, DragInput(pressPos, sensetiveInput).y}, forceApplyType).y;
    Vector3 v = objectRb.velocity();
    objectRb.SetVelocity(
        {v.x, Clamp(v.y * gravityForceCoef, velocityLimitY), Clamp(dY * motionForce * T, velocityLimitZ)});
    UpdateReference(pressPos, motionType);
}

void PlayerControlTypes::Joystick(Rigidbody& objectRb, float motionForceVertical, float motionForceHorizontal,
                                  Vector2& pressPos, ForceApplyType forceApplyType, MotionType motionType,
                                  float velocityLimitX, float velocityLimitY, float velocityLimitZ,
                                  float gravityForceCoef, float sensetiveInput) {
    const float T = Time::fixedDeltaTime;
    // Both axes go in together, so PermanentLength splits one unit between them, and a diagonal
    // drag gets no stronger push than a straight one when the two gains are equal.
    Vector2 d = ApplyForce(DragInput(pressPos, sensetiveInput), forceApplyType);
    // The old velocity is the base of the sum, so a zero drag does not brake the body on x or z.
    // The coefficient also reads differently here: 0 leaves the vertical velocity alone and 0.1
    // does what 1.1 does in the other schemes.
    Vector3 v = objectRb.velocity();
    // The one scheme that accelerates: a constant drag keeps adding until each limit is reached.
    objectRb.SetVelocity({Clamp(v.x + d.x * motionForceHorizontal * T, velocityLimitX),
                          Clamp(v.y + v.y * gravityForceCoef, velocityLimitY),
                          Clamp(v.z + d.y * motionForceVertical * T, velocityLimitZ)});
    UpdateReference(pressPos, motionType);
}

// ---- Position variants ----

namespace {

// The position is read afresh on each call, so a move made by other code in between is kept and
// the step is added on top.
void Step(GameObject& objectToMove, const Vector3& step) {
    Transform& t = objectToMove.transform();
    t.SetPosition(t.position() + step);
}

// The time an input step is scaled by: the finger's travel since the last frame (the swipe axes,
// or a drag whose reference follows the finger) is a distance, so the same swipe moves as far at
// any frame rate; a drag held from the press point or a bare direction is a speed.
float InputTime(bool travel) { return travel ? TravelStepTime() : Time::deltaTime; }
float InputTime(PlayerControlTypes::ForceApplyType force, PlayerControlTypes::MotionType motion) {
    return InputTime(force == PlayerControlTypes::ForceApplyType::DependsOnSwipe &&
                     motion == PlayerControlTypes::MotionType::DependsOnFingerMotion);
}

}  // namespace

void PlayerControlTypes::SwipeVertical(GameObject& objectToMove, float motionForce, float velocityLimitY,
                                       float velocityLimitZ, float gravityForce, float sensetiveInput) {
    const float t = Time::deltaTime, ti = InputTime(true);
    Vector2 a = SwipeInput(sensetiveInput);
    Step(objectToMove, {0, Clamp(gravityForce * t, velocityLimitY), Clamp(a.y * motionForce * ti, velocityLimitZ)});
}

void PlayerControlTypes::SwipeHorizontal(GameObject& objectToMove, float motionForce, float velocityLimitX,
                                         float velocityLimitY, float gravityForce, float sensetiveInput) {
    const float t = Time::deltaTime, ti = InputTime(true);
    Vector2 a = SwipeInput(sensetiveInput);
    Step(objectToMove, {Clamp(a.x * motionForce * ti, velocityLimitX), Clamp(gravityForce * t, velocityLimitY), 0});
}

void PlayerControlTypes::SwipeFree(GameObject& objectToMove, float motionForce, float velocityLimitX,
                                   float velocityLimitY, float velocityLimitZ, float gravityForce,
                                   float sensetiveInput) {
    const float t = Time::deltaTime, ti = InputTime(true);
    Vector2 a = SwipeInput(sensetiveInput);
    Step(objectToMove, {Clamp(a.x * motionForce * ti, velocityLimitX), Clamp(gravityForce * t, velocityLimitY),
                        Clamp(a.y * motionForce * ti, velocityLimitZ)});
}

void PlayerControlTypes::MoveHorizontal(GameObject& objectToMove, float motionForce, Vector2& pressPos,
                                        ForceApplyType forceApplyType, MotionType motionType, float velocityLimitX,
                                        float velocityLimitY, float gravityForce, float sensetiveInput) {
    const float t = Time::deltaTime, ti = InputTime(forceApplyType, motionType);
    float dX = ApplyForce({DragInput(pressPos, sensetiveInput).x, 0}, forceApplyType).x;
    Step(objectToMove, {Clamp(dX * motionForce * ti, velocityLimitX), Clamp(gravityForce * t, velocityLimitY), 0});
    UpdateReference(pressPos, motionType);
}

void PlayerControlTypes::MoveVertical(GameObject& objectToMove, float motionForce, Vector2& pressPos,
                                      ForceApplyType forceApplyType, MotionType motionType, float velocityLimitY,
                                      float velocityLimitZ, float gravityForce, float sensetiveInput) {
    // The frame time, like every other position variant: a per-frame caller moves at the same
    // speed at any frame rate.
    const float t = Time::deltaTime, ti = InputTime(forceApplyType, motionType);
    float dY = ApplyForce({0, DragInput(pressPos, sensetiveInput).y}, forceApplyType).y;
    Step(objectToMove, {0, Clamp(gravityForce * t, velocityLimitY), Clamp(dY * motionForce * ti, velocityLimitZ)});
    UpdateReference(pressPos, motionType);
}

void PlayerControlTypes::Joystick(GameObject& objectToMove, float motionForceVertical, float motionForceHorizontal,
                                  Vector2& pressPos, ForceApplyType forceApplyType, MotionType motionType,
                                  float velocityLimitX, float velocityLimitY, float velocityLimitZ, float gravityForce,
                                  float sensetiveInput) {
    const float t = Time::deltaTime, ti = InputTime(forceApplyType, motionType);
    Vector2 d = ApplyForce(DragInput(pressPos, sensetiveInput), forceApplyType);
    Step(objectToMove,
         {Clamp(d.x * motionForceHorizontal * ti, velocityLimitX), Clamp(gravityForce * t, velocityLimitY),
          Clamp(d.y * motionForceVertical * ti, velocityLimitZ)});
    UpdateReference(pressPos, motionType);
}

}  // namespace twofold

#pragma once
// PlayerControlTypes: a library of ways to turn the finger into motion of an object. Six schemes
// (swipe vertical, swipe horizontal, swipe free, move horizontal, move vertical, joystick), each
// in two variants told apart by the first parameter:
//   physics body  sets the body's velocity; scaled by the fixed step (call it each FixedUpdate)
//   position      moves the object's world position; scaled by the frame time (call it each Update)
//
// Inputs, in thousandths of the screen (W x H pixels), times sensetiveInput:
//   swipe  aX = "Mouse X" * 1000 / W, aY = "Mouse Y" * 1000 / H (this frame's pointer travel)
//   drag   dX = (pointer x - pressPos.x) * 1000 / W, dY likewise with y and H
// forceApplyType: DependsOnSwipe keeps the drag, PermanentLength keeps only its direction (unit
// size; the joystick normalises (dX, dY) as a whole), any other value gives no input step.
// motionType: DependsOnFingerMotion moves pressPos to the pointer after each call, Infinitely
// leaves it (a finger held away from it keeps moving the object).
// Limits bound each axis: the resulting velocity (body) or the step of one call (position).
// The vertical axis: body variants scale the current vertical velocity by gravityForceCoef (the
// joystick adds that much to it); position variants step by gravityForce * frame time, input or not.
//
// The component has no state; TestMotion and the motion lab derive from it.
#include "engine/physics/Rigidbody.h"
#include "game/core/Common.h"

namespace twofold {

class PlayerControlTypes : public Behaviour {
    TF_OBJECT(PlayerControlTypes, Behaviour)
public:
    // How a drag turns into an input step (the same pair as PlayerControl's).
    enum class ForceApplyType {
        PermanentLength = 0,  // only the direction counts: steps of the full gain
        DependsOnSwipe = 1,   // the step grows with the drag
    };
    // Where the next call measures the drag from.
    enum class MotionType {
        Infinitely = 0,             // from the press point: a held finger keeps moving the object
        DependsOnFingerMotion = 1,  // from the finger's last position: only new travel counts
    };

    // ---- Physics-body variants: new velocity of objectRb ----
    // (v.x, clamp(v.y * coef, limY), clamp(aY * force * T, limZ))
    void SwipeVertical(Rigidbody& objectRb, float motionForce, float velocityLimitY, float velocityLimitZ,
                       float gravityForceCoef, float sensetiveInput);
    // (clamp(aX * force * T, limX), clamp(v.y * coef, limY), v.z)
    void SwipeHorizontal(Rigidbody& objectRb, float motionForce, float velocityLimitX, float velocityLimitY,
                         float gravityForceCoef, float sensetiveInput);
    // (clamp(aX * force * T, limX), clamp(v.y * coef, limY), clamp(aY * force * T, limZ))
    void SwipeFree(Rigidbody& objectRb, float motionForce, float velocityLimitX, float velocityLimitY,
                   float velocityLimitZ, float gravityForceCoef, float sensetiveInput);
    // (clamp(dX * force * T, limX), clamp(v.y * coef, limY), v.z); then pressPos by motionType
    void MoveHorizontal(Rigidbody& objectRb, float motionForce, Vector2& pressPos, ForceApplyType forceApplyType,
                        MotionType motionType, float velocityLimitX, float velocityLimitY, float gravityForceCoef,
                        float sensetiveInput);
    // (v.x, clamp(v.y * coef, limY), clamp(dY * force * T, limZ)); then pressPos by motionType
    void MoveVertical(Rigidbody& objectRb, float motionForce, Vector2& pressPos, ForceApplyType forceApplyType,
                      MotionType motionType, float velocityLimitY, float velocityLimitZ, float gravityForceCoef,
                      float sensetiveInput);
    // Adds to the velocity: (clamp(v.x + dX * horizontal * T, limX), clamp(v.y + v.y * coef, limY),
    // clamp(v.z + dY * vertical * T, limZ)); then pressPos by motionType
    void Joystick(Rigidbody& objectRb, float motionForceVertical, float motionForceHorizontal, Vector2& pressPos,
                  ForceApplyType forceApplyType, MotionType motionType, float velocityLimitX, float velocityLimitY,
                  float velocityLimitZ, float gravityForceCoef, float sensetiveInput);

    // ---- Position variants: new world position of objectToMove (t: the frame time) ----
    // (p.x, p.y + clamp(gravity * t, limY), p.z + clamp(aY * force * t, limZ))
    void SwipeVertical(GameObject& objectToMove, float motionForce, float velocityLimitY, float velocityLimitZ,
                       float gravityForce, float sensetiveInput);
    // (p.x + clamp(aX * force * t, limX), p.y + clamp(gravity * t, limY), p.z)
    void SwipeHorizontal(GameObject& objectToMove, float motionForce, float velocityLimitX, float velocityLimitY,
                         float gravityForce, float sensetiveInput);
    // (p.x + clamp(aX * force * t, limX), p.y + clamp(gravity * t, limY), p.z + clamp(aY * force * t, limZ))
    void SwipeFree(GameObject& objectToMove, float motionForce, float velocityLimitX, float velocityLimitY,
                   float velocityLimitZ, float gravityForce, float sensetiveInput);
    // (p.x + clamp(dX * force * t, limX), p.y + clamp(gravity * t, limY), p.z); then pressPos
    void MoveHorizontal(GameObject& objectToMove, float motionForce, Vector2& pressPos, ForceApplyType forceApplyType,
                        MotionType motionType, float velocityLimitX, float velocityLimitY, float gravityForce,
                        float sensetiveInput);
    // (p.x, p.y + clamp(gravity * t, limY), p.z + clamp(dY * force * t, limZ)); then pressPos
    void MoveVertical(GameObject& objectToMove, float motionForce, Vector2& pressPos, ForceApplyType forceApplyType,
                      MotionType motionType, float velocityLimitY, float velocityLimitZ, float gravityForce,
                      float sensetiveInput);
    // (p.x + clamp(dX * horizontal * t, limX), p.y + clamp(gravity * t, limY),
    //  p.z + clamp(dY * vertical * t, limZ)); then pressPos
    void Joystick(GameObject& objectToMove, float motionForceVertical, float motionForceHorizontal, Vector2& pressPos,
                  ForceApplyType forceApplyType, MotionType motionType, float velocityLimitX, float velocityLimitY,
                  float velocityLimitZ, float gravityForce, float sensetiveInput);

    // ---- The shared terms ----
    static Vector2 SwipeInput(float sensetiveInput);                          // (aX, aY)
    static Vector2 DragInput(const Vector2& pressPos, float sensetiveInput);  // (dX, dY)
    // The drag after force application: the whole vector normalised for PermanentLength.
    static Vector2 ApplyForce(const Vector2& drag, ForceApplyType forceApplyType);
    static void UpdateReference(Vector2& pressPos, MotionType motionType);  // pressPos to the pointer or not
    static float Clamp(float value, float limit);                           // value held to [-limit, +limit]

    static void Reflect(TypeBuilder<PlayerControlTypes>&) {}
};

}  // namespace twofold

template <>
struct tf::EnumInfo<twofold::PlayerControlTypes::ForceApplyType> {
    static std::vector<std::pair<std::string, int>> Entries() {
        return {{"PermanentLength", 0}, {"DependsOnSwipe", 1}};
    }
};
template <>
struct tf::EnumInfo<twofold::PlayerControlTypes::MotionType> {
    static std::vector<std::pair<std::string, int>> Entries() {
        return {{"Infinitely", 0}, {"DependsOnFingerMotion", 1}};
    }
};

/*
 * Blends the object's local rotation a little each frame, toward a turned yaw while the button is
 * held and toward identity otherwise. The target is rebuilt from the current yaw every frame, so a
 * steady direction keeps turning the body until it leaves the allowed range.
 */
#include "game/player/PlayerRotation.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "game/core/MotionMath.h"

namespace twofold {

void PlayerRotation::Update() {
    if (Input::GetMouseButton(0)) RotatePlayer(rotateDirection);
    else SwingBack();
}

void PlayerRotation::SwingBack() {
    Transform& t = transform();
    // The third argument is the share of the remaining turn made this frame: a speed of 5 over
    // 0.02 s gives 0.1, so the return slows as it nears straight.
    t.SetLocalRotation(NLerp(t.localRotation(), Quaternion(1, 0, 0, 0), rotationSpeed * Time::deltaTime));
}

void PlayerRotation::RotatePlayer(float direction) {
    if (direction == 0) {
        SwingBack();
        return;
    }
    Transform& t = transform();
    Vector3 e = Transform::ToEuler(t.localRotation());  // each angle in [0, 360)
    // A left turn reads as a yaw just below 360: past either limit the body stops turning until
    // the finger is lifted and it swings back.
    if (e.y < rightAngleLimit || e.y > leftAngleLimit) {
        Quaternion target = Transform::FromEuler({e.x, e.y + directionCoef * direction, e.z});
        t.SetLocalRotation(NLerp(t.localRotation(), target, rotationSpeed * Time::deltaTime));
    }
}

void PlayerRotation::GetDirectionInf(float direction) { rotateDirection = direction; }

void PlayerRotation::Reflect(TypeBuilder<PlayerRotation>& t) {
    t.Field("rotationSpeed", &PlayerRotation::rotationSpeed)
        .Field("directionCoef", &PlayerRotation::directionCoef)
        .Field("rightAngleLimit", &PlayerRotation::rightAngleLimit)
        .Field("leftAngleLimit", &PlayerRotation::leftAngleLimit)
        .Field("rotateDirection", &PlayerRotation::rotateDirection)
        .Method("RotatePlayer", &PlayerRotation::RotatePlayer)
        .Method("GetDirectionInf", &PlayerRotation::GetDirectionInf);
}

}  // namespace twofold

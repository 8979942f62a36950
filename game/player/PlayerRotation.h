#pragma once
// PlayerRotation: yaws its object (the body) toward a steering direction while the finger is held,
// within two yaw limits, and lets it swing back to straight when the finger is lifted. The spline
// runner writes rotateDirection. One per scene, reached as Singleton<PlayerRotation>::Instance().
#include "game/core/Common.h"

namespace twofold {

class PlayerRotation : public Behaviour {
    TF_OBJECT(PlayerRotation, Behaviour)
public:
    // ---- Layout fields ----
    float rotationSpeed = 0;    // blend rate per second
    float directionCoef = 0;    // degrees of yaw per unit of steering direction
    float rightAngleLimit = 0;  // yaw (0..360) below which turning is allowed
    float leftAngleLimit = 0;   // yaw (0..360) above which turning is allowed
    float rotateDirection = 0;  // the current steering direction, written from outside

    // ---- Operations ----
    void RotatePlayer(float direction);     // one steering step toward `direction`
    void GetDirectionInf(float direction);  // rotateDirection := direction

    void Update() override;

    static void Reflect(TypeBuilder<PlayerRotation>& t);

private:
    void SwingBack();  // one step of the blend toward no rotation
};

}  // namespace twofold

#pragma once
// Rigidbody2D: a flat body whose angle about the screen axis drives its transform.
//
// No 2D simulation runs: rotation is an absolute angle in degrees (it may pass 360 or go below 0,
// so a tween can spin several turns), and setting it turns the transform about world z. When
// something else turns the transform, rotation reads the transform's angle again, in [0, 360).
#include "engine/core/Component.h"

namespace tf {

class Rigidbody2D : public Component {
    TF_OBJECT(Rigidbody2D, Component)
public:
    float rotation() const;           // degrees about the screen axis (counter-clockwise)
    void SetRotation(float degrees);  // turns the transform's world z rotation; keeps x and y
    void MoveRotation(float degrees) { SetRotation(degrees); }

    static void Reflect(TypeBuilder<Rigidbody2D>&) {}

private:
    float rotation_ = 0;  // last angle set, read back while the transform still shows it
    bool hasRotation_ = false;
};

}  // namespace tf

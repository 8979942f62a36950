#pragma once
// JumpPlatform: a one-shot launcher. The first "Player" body to enter its trigger volume gets an
// upward velocity change of jumpForce x its up direction x the physics step; then it is spent.
#include "engine/physics/Collider.h"
#include "game/core/Common.h"

namespace twofold {

class JumpPlatform : public Behaviour {
    TF_OBJECT(JumpPlatform, Behaviour)
public:
    // ---- Layout fields ----
    float jumpForce = 0;             // strength of the launch
    bool notUsed = false;            // set after the first launch; while true the platform does nothing
    std::string jumpSound = "jump";  // the launch (a sound name; "" is silent)

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<JumpPlatform>& t);
};

}  // namespace twofold

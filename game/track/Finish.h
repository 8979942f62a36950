#pragma once
// Finish: the finish line of the simple level flow. The runner ("Player") entering its trigger
// volume completes the level through LevelControl, which pulls the runner to finalPlayerPos.
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Common.h"

namespace twofold {

class LevelControl;

class Finish : public Behaviour {
    TF_OBJECT(Finish, Behaviour)
public:
    // ---- Layout fields ----
    Ref<LevelControl> levelControl;  // the level's flow
    Ref<Transform> finalPlayerPos;   // the point the runner is pulled to

    // ---- Operations ----
    void MoveToFinishCenter(Ref<Rigidbody> rb);  // 1 s tween of the body to the point (its y kept)

    static constexpr float kPullSeconds = 1;

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<Finish>& t);
};

}  // namespace twofold

/*
 * Eases a rig toward its follow point and turns it to its look-at target. Step does this once a
 * frame for CameraSystem, while SnapToTarget covers the whole distance at once; both move first
 * and turn second, because the direction to the target depends on the new position.
 */
#include "engine/motion/FollowRig.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/motion/CameraSystem.h"

namespace tf {

namespace {
// Shared by all rigs and raised before use, so stamps start at 1 and 0 means not yet enabled.
uint64_t gEnableCounter = 0;

// The share of a gap still open after dt, for a damping of d seconds to close 99% of it.
float Remaining(float d, float dt) {
    if (!(d > 0)) return 0;
    if (dt <= 0) return 1;
    // With d = 1, half a second leaves 0.1 of the gap and a full second 0.01. Two half steps
    // multiply to the same 0.01.
    return std::exp(std::log(0.01f) * dt / d);
}
}  // namespace

void FollowRig::Reflect(TypeBuilder<FollowRig>& t) {
    t.Field("follow", &FollowRig::follow)
        .Field("lookAt", &FollowRig::lookAt)
        .Field("lens", &FollowRig::lens)
        .Field("followOffset", &FollowRig::followOffset)
        .Field("bindingMode", &FollowRig::bindingMode)
        .Field("damping", &FollowRig::damping)
        .Field("priority", &FollowRig::priority)
        .Field("shake", &FollowRig::shake)
        .Method("SnapToTarget", &FollowRig::SnapToTarget);
}

std::string FollowRig::Validate() const {
    if (!(lens.fieldOfView > 0 && lens.fieldOfView < 180)) return "lens.fieldOfView must lie between 0 and 180 degrees";
    if (!(damping.x >= 0 && damping.y >= 0 && damping.z >= 0)) return "damping must not be negative";
    return "";
}

void FollowRig::OnEnable() {
    enableStamp_ = ++gEnableCounter;
    if (auto* s = gameObject().world().GetSystem<CameraSystem>()) s->Add(this);
}

void FollowRig::OnDisable() {
    if (auto* s = gameObject().world().GetSystem<CameraSystem>()) s->Remove(this);
}

bool FollowRig::IsLive() const {
    auto* s = gameObject().world().GetSystem<CameraSystem>();
    return s && s->LiveRig() == this;
}

Vector3 FollowRig::FollowPoint() const {
    Transform* target = follow.Get();
    if (!target) return transform().position();
    Vector3 offset = bindingMode == BindingMode::LockToTarget ? target->rotation() * followOffset : followOffset;
    return target->position() + offset;
}

void FollowRig::MoveToward(const Vector3& goal, float dt) {
    Transform* target = follow.Get();
    // The quaternion's w comes first, so this is the identity and damping acts along world axes.
    Quaternion frame = bindingMode == BindingMode::LockToTarget && target ? target->rotation() : Quaternion(1, 0, 0, 0);
    Vector3 current = transform().position();
    // The gap is turned into the frame's axes so that each damping value acts along its own axis,
    // then turned back for the move.
    Vector3 gap = glm::inverse(frame) * (goal - current);
    gap.x *= 1 - Remaining(damping.x, dt);
    gap.y *= 1 - Remaining(damping.y, dt);
    gap.z *= 1 - Remaining(damping.z, dt);
    transform().SetPosition(current + frame * gap);
}

void FollowRig::Step(float dt) {
    if (follow) MoveToward(FollowPoint(), dt);
    if (Transform* target = lookAt.Get()) transform().LookAt(target->position());
}

void FollowRig::SnapToTarget() {
    if (follow) transform().SetPosition(FollowPoint());
    if (Transform* target = lookAt.Get()) transform().LookAt(target->position());
}

}  // namespace tf

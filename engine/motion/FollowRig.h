#pragma once
// FollowRig: a virtual camera. It moves toward a point kept at an offset from its follow target,
// turns to look at its look-at target, and carries the lens the main camera takes while it is live.
//
// Each frame, after LateUpdate, CameraSystem steps every enabled rig on an active object, then the
// main camera takes the pose and field of view of the live rig: the highest priority one, the most
// recently enabled among equals. A rig without a follow target keeps its position (tweens and game
// code move it); without a look-at target it keeps its rotation.
//
// Damping, per axis (world axes, or the target's axes with LockToTarget), is the time in seconds
// the rig takes to close 99% of the gap to its follow point: 0 is rigid, higher is slower. The
// catch-up is exponential in time, so it comes out the same at any frame rate.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace tf {

// The rig's lens: what the main camera takes while the rig is live.
struct LensSettings {
    static constexpr const char* kTypeName = "LensSettings";
    float fieldOfView = 60;  // vertical, degrees
    bool operator==(const LensSettings&) const = default;
    static void Reflect(RecordBuilder<LensSettings>& r) { r.Field("fieldOfView", &LensSettings::fieldOfView); }
};

// The space followOffset is written in.
enum class BindingMode {
    WorldSpace,    // the offset keeps its world direction whatever the target's rotation
    LockToTarget,  // the offset turns with the target (behind it stays behind it)
};

template <>
struct EnumInfo<BindingMode> {
    static std::vector<std::pair<std::string, int>> Entries() {
        return {{"WorldSpace", int(BindingMode::WorldSpace)}, {"LockToTarget", int(BindingMode::LockToTarget)}};
    }
};

class FollowRig : public Behaviour {
    TF_OBJECT(FollowRig, Behaviour)
public:
    // ---- Layout fields ----
    Ref<Transform> follow;            // the target to follow; none: the rig stays put
    Ref<Transform> lookAt;            // the target to look at; none: rotation stays
    LensSettings lens;                // the field of view of this rig
    Vector3 followOffset{0, 0, -10};  // from the follow target to the rig
    BindingMode bindingMode = BindingMode::WorldSpace;
    Vector3 damping{1, 1, 1};  // seconds to close 99% of the gap, per axis; 0 = rigid
    int priority = 10;         // the highest priority enabled rig is live
    Vector3 shake{0, 0, 0};    // added to the camera in the rig's frame (a hit's shake drives it)

    // ---- Stepping ----
    void Step(float dt);          // one frame of following and looking (CameraSystem calls it)
    void SnapToTarget();          // to the follow point and look-at direction now, without damping
    Vector3 FollowPoint() const;  // where the rig heads: the follow target plus the offset

    // ---- State ----
    bool IsLive() const;                                   // the rig the main camera takes this frame
    uint64_t EnableStamp() const { return enableStamp_; }  // larger: enabled more recently

    std::string Validate() const;  // "" when lens and damping make sense

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<FollowRig>& t);

private:
    void MoveToward(const Vector3& goal, float dt);
    uint64_t enableStamp_ = 0;
};

}  // namespace tf

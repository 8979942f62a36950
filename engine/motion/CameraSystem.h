#pragma once
// CameraSystem: the follow rigs and the main camera, in the Cameras phase (after LateUpdate).
//
// Each frame it steps every enabled rig on an active object, picks the live rig (highest priority;
// the most recently enabled among equals) and gives its pose and field of view to Camera::main().
// Cameras and rigs register themselves when enabled; InstallMotionSystems adopts any that were
// enabled before the system existed.
#include <vector>

#include "engine/core/World.h"

namespace tf {

class Camera;
class FollowRig;

class CameraSystem : public WorldSystem {
public:
    // The world's camera system, added if missing with every camera and rig already enabled.
    // drive: it steps rigs and moves the main camera each frame; a system added only to answer
    // Camera::main() in a world without the engine's systems (twofold --check) does not, until
    // InstallMotionSystems asks it to.
    static CameraSystem& In(World& world, bool drive);
    void Run(Phase phase, float dt) override;

    // ---- Queries ----
    Camera* MainCamera() const;  // first "MainCamera"-tagged enabled camera, else the first enabled one
    FollowRig* LiveRig() const;  // the rig the main camera follows, or nullptr
    const std::vector<Camera*>& Cameras() const { return cameras_; }  // enabled cameras, enable order

    // ---- Registration (Camera and FollowRig call these) ----
    void Add(Camera* camera);
    void Remove(Camera* camera);
    void Add(FollowRig* rig);
    void Remove(FollowRig* rig);

private:
    bool drive_ = true;
    std::vector<Camera*> cameras_;
    std::vector<FollowRig*> rigs_;
};

}  // namespace tf

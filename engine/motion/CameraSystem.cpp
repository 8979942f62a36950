/*
 * Keeps the enabled cameras and rigs and, in the Cameras phase, steps the rigs before handing the
 * live one's pose to the main camera. In() creates a missing system and fills it with components
 * enabled earlier; later ones add and remove themselves. The lists hold plain pointers without
 * ownership, so a component must be removed before it is destroyed.
 */
#include "engine/motion/CameraSystem.h"

#include <algorithm>

#include "engine/motion/Camera.h"
#include "engine/motion/FollowRig.h"

namespace tf {

CameraSystem& CameraSystem::In(World& world, bool drive) {
    CameraSystem* system = world.GetSystem<CameraSystem>();
    if (!system) {
        system = &world.AddSystem(std::make_unique<CameraSystem>());
        // Components enabled before the system existed register now (creation order).
        for (Component* c : world.FindObjectsOfType(TypeOf<Camera>()))
            if (static_cast<Camera*>(c)->isActiveAndEnabled()) system->Add(static_cast<Camera*>(c));
        for (Component* c : world.FindObjectsOfType(TypeOf<FollowRig>()))
            if (static_cast<FollowRig*>(c)->isActiveAndEnabled()) system->Add(static_cast<FollowRig*>(c));
        // drive_ starts out true, so a new system needs the caller's value set outright. The line
        // below can then only switch driving on, not off.
        system->drive_ = drive;
    }
    system->drive_ = system->drive_ || drive;
    return *system;
}

void CameraSystem::Add(Camera* camera) {
    if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) cameras_.push_back(camera);
}
void CameraSystem::Remove(Camera* camera) { std::erase(cameras_, camera); }
void CameraSystem::Add(FollowRig* rig) {
    if (std::find(rigs_.begin(), rigs_.end(), rig) == rigs_.end()) rigs_.push_back(rig);
}
void CameraSystem::Remove(FollowRig* rig) { std::erase(rigs_, rig); }

Camera* CameraSystem::MainCamera() const {
    // "First" is creation order: instance ids grow as objects are made.
    Camera* tagged = nullptr;
    Camera* any = nullptr;
    for (Camera* c : cameras_) {
        if (!c->isActiveAndEnabled()) continue;
        if (!any || c->GetInstanceID() < any->GetInstanceID()) any = c;
        if (c->CompareTag("MainCamera") && (!tagged || c->GetInstanceID() < tagged->GetInstanceID())) tagged = c;
    }
    return tagged ? tagged : any;
}

FollowRig* CameraSystem::LiveRig() const {
    FollowRig* best = nullptr;
    for (FollowRig* r : rigs_) {
        if (!r->isActiveAndEnabled()) continue;
        // Priority 11 beats priority 10 whatever the stamps; at equal priority, stamp 7 beats
        // stamp 3.
        if (!best || r->priority > best->priority ||
            (r->priority == best->priority && r->EnableStamp() > best->EnableStamp()))
            best = r;
    }
    return best;
}

void CameraSystem::Run(Phase phase, float dt) {
    if (phase != Phase::Cameras || !drive_) return;
    // Indexing with the size read again each pass avoids iterators, which a change to rigs_ during
    // a step would invalidate.
    for (size_t i = 0; i < rigs_.size(); ++i) {
        FollowRig* r = rigs_[i];
        if (r->isActiveAndEnabled()) World::Guard(*r, "Step", [r, dt] { r->Step(dt); });
    }
    FollowRig* live = LiveRig();
    Camera* camera = MainCamera();
    if (!live || !camera) return;
    World::Guard(*camera, "FollowRig", [live, camera] {
        Transform& from = live->transform();
        Transform& to = camera->transform();
        // With rig and camera on one object, copying would add shake to the same position again
        // every frame.
        if (&from == &to) return;
        to.SetPosition(from.position() + from.rotation() * live->shake);
        to.SetRotation(from.rotation());
        camera->fieldOfView = live->lens.fieldOfView;
    });
}

}  // namespace tf

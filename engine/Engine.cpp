/*
 * Registers each module's types and fills a world with their systems, then lets the world's own
 * frame loop drive saving. The save system hands pending writes to the save thread in the
 * EndOfFrame phase; shutdown repeats that hand-off and then waits. Preferences, analytics and the
 * save thread are reached through static calls, so worlds in one process share them.
 */
#include "engine/Engine.h"

#include "engine/analytics/Analytics.h"
#include "engine/analytics/AnalyticsModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SaveThread.h"
#include "engine/core/SceneLoader.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/motion/AnimatorControllerLoader.h"
#include "engine/motion/Camera.h"
#include "engine/motion/MotionModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/storage/Preferences.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiModule.h"

namespace tf {

namespace {

// Installed last, so it runs after every other system's end of the frame.
class SaveSystem : public WorldSystem {
public:
    void Run(Phase phase, float) override {
        if (phase == Phase::EndOfFrame) HandOffSaves();
    }
};

}  // namespace

void HandOffSaves() {
    Preferences::Flush();
    Analytics::Flush();
    SaveThread::Kick();
}

// The hand-off comes before the wait so that writes made since the last frame's end are included
// in what Drain waits for.
void FinishSaves() {
    HandOffSaves();
    SaveThread::Drain();
}

void RegisterEngineTypes() {
    TypeOf<GameObject>();
    TypeOf<Transform>();
    TypeOf<RectTransform>();
    TypeOf<Behaviour>();
    TypeOf<SceneLoader>();
    RegisterAnalyticsTypes();
    RegisterAudioTypes();
    RegisterMotionTypes();
    RegisterGraphicsTypes();
    RegisterUiTypes();
    RegisterPhysicsTypes();
    RegisterTweenTypes();
    // twofold --check reads controllers the way animators will.
    Assets::RegisterChecker("AnimatorController", [](const std::string& path) -> std::vector<std::string> {
        // A parse failure gives one entry and an AssetError gives its own list; an empty list
        // means the controller passed.
        try {
            auto load = AnimatorControllerLoader::Parse(Assets::ReadText(path), path);
            if (!load) return {load.error};
        } catch (const AssetError& e) {
            return e.problems();
        }
        return {};
    });
}

void InstallEngineSystems(World& world) {
    InstallAnalyticsSystems(world);
    InstallPhysicsSystems(world);
    InstallTweenSystems(world);
    InstallMotionSystems(world);
    InstallGraphicsSystems(world);
    InstallUiSystems(world);
    // World-space canvases (plates, health bars) take the pointer through the main camera.
    if (auto* events = world.GetSystem<EventSystem>())
        events->SetWorldToScreen([](const Vector3& p) {
            // Looked up on each call, so a change of main camera needs no new installation.
            // Without one, the point lands far outside any screen with a negative depth.
            Camera* cam = Camera::main();
            return cam ? cam->WorldToScreenPoint(p) : Vector3(-1e9f, -1e9f, -1);
        });
    // A repeated call on the same world keeps the first save system, so each frame is handed off
    // once.
    if (!world.GetSystem<SaveSystem>()) world.AddSystem(std::make_unique<SaveSystem>());
}

}  // namespace tf

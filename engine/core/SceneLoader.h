#pragma once
// SceneLoader: switches the running scene, as a menu button asks.
//
//   {"type": "SceneLoader"} on an object, and a button bound to
//   {"target": {"ref": "Menu"}, "component": "SceneLoader", "method": "LoadScene", "argument": "spline_run"}
//
// The switch happens at the end of the frame: every object of the current scene is destroyed, the
// scene's singletons are forgotten (a switch is not the application quitting), and
// assets/scenes/<name>.json is built. The kept scene (SetKeptScene) is not destroyed when left: its
// objects are parked, switched off, and come back as they were when it is switched to again, so its
// start-up runs once per launch. A scene that cannot be loaded is logged and the previous one comes
// back, so the player is never left with an empty screen.
#include <string>

#include "engine/core/Component.h"

namespace tf {

class World;

class SceneLoader : public Behaviour {
    TF_OBJECT(SceneLoader, Behaviour)
public:
    void LoadScene(std::string name);  // bindable; a name from assets/scenes/ without ".json"
    static void Reflect(TypeBuilder<SceneLoader>& t) { t.Method("LoadScene", &SceneLoader::LoadScene); }

    // The switch itself (also for the host): returns false when neither scene could be built.
    static bool SwitchNow(World& world, const std::string& name);
    static const std::string& CurrentScene();
    static void SetCurrentScene(const std::string& name);  // the host names the scene it started with
    static void SetKeptScene(const std::string& name);     // the scene parked when left; empty: none
};

}  // namespace tf

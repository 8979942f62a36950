/*
 * Replaces the running scene with another. LoadScene only checks the name and queues the switch on
 * the world; SwitchNow does the work, clearing the old scene before building the new one. If the
 * build fails, the same steps run again for the scene that was current before.
 */
#include "engine/core/SceneLoader.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"

namespace tf {

namespace {
std::string& Current() {
    static std::string name = "main";
    return name;
}
std::string& Kept() {
    static std::string name;
    return name;
}
bool ValidName(const std::string& name) {
    // The name becomes part of a file path, so "menu" passes while "a/b" and ".." are refused.
    return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}
}  // namespace

const std::string& SceneLoader::CurrentScene() { return Current(); }
void SceneLoader::SetCurrentScene(const std::string& name) { Current() = name; }
void SceneLoader::SetKeptScene(const std::string& name) { Kept() = name; }

void SceneLoader::LoadScene(std::string name) {
    if (!ValidName(name)) {
        Log::Error("SceneLoader: \"" + name + "\" is not a scene name from assets/scenes/");
        return;
    }
    gameObject().world().RequestSceneSwitch([name](World& world) { SwitchNow(world, name); });
}

bool SceneLoader::SwitchNow(World& world, const std::string& name) {
    // A copy, because build overwrites Current() on success.
    const std::string previous = Current();
    auto build = [&](const std::string& scene) {
        const bool kept = !Kept().empty();
        // Parks only when leaving the kept scene. If the next scene then fails to load, the second
        // build finds these parked objects and brings them back instead of reading the file again.
        if (kept && Current() == Kept() && scene != Kept() && !world.HasParked()) world.ParkAll();
        world.DestroyUnparked();
        Assets::ClearCache();
        Resources::Clear();
        ResetSceneSingletons();  // the old scene's managers are gone, not shutting down
        if (kept && scene == Kept() && world.HasParked()) {
            world.UnparkAll();
            Current() = scene;
            return true;
        }
        try {
            Assets::LoadScene("scenes/" + scene + ".json");
            Current() = scene;
            return true;
        } catch (const AssetError& e) {
            for (auto& p : e.problems()) Log::Error(p);
            return false;
        }
    };
    if (build(name)) return true;
    Log::Error("SceneLoader: scene \"" + name + "\" cannot be loaded; back to \"" + previous + "\"");
    return build(previous);
}

}  // namespace tf

#pragma once
// Singleton<T>: the per-type scene-singleton accessor.
//
// Instance() returns the one component of type T (or derived) in the scene, finding it on first use
// or making "T (Singleton)" when there is none. Once a T is destroyed or the application quits, the
// type's shutting-down flag is set and Instance() warns and returns nullptr for the rest of the run.
// Other component types can use the accessor without deriving from it: Singleton<LevelManager>::Instance().
#include <functional>
#include <mutex>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace tf {

namespace detail {
// Every Singleton type registers how to clear its statics; scene ones (Singleton<T>) are cleared by
// a scene switch too, single assets kept for the whole run only by tests.
void RegisterSingletonReset(std::function<void()> reset, bool sceneScoped = false);
}  // namespace detail

// A scene switch: the old scene's managers were destroyed, not shut down, so every Singleton<T>
// type's flag and cache are cleared.
void ResetSceneSingletons();
// Tests start each case from nothing: scene singletons and the single assets.
void ResetSingletonsForTests();

template <class T>
class Singleton : public Behaviour {
public:
    static T* Instance() {
        EnsureRegistered();
        if (shuttingDown_) {
            Log::Warning("[Singleton] Instance '" + TypeOf<T>().name + "' already destroyed. Returning null.");
            return nullptr;
        }
        std::lock_guard lock(lock_);  // released on every path, also when a step throws
        // A cached instance of another world (a scratch world of --check, a finished test) is stale.
        if (instance_ && &instance_->gameObject().world() != &World::Current()) instance_.Reset();
        if (!instance_) {
            instance_ = FindObjectOfType<T>();
            if (!instance_) {
                GameObject* go = World::Current().CreateObject(TypeOf<T>().name + " (Singleton)");
                instance_ = go->AddComponent<T>();
                DontDestroyOnLoad(go);
            }
        }
        return instance_.Get();
    }

protected:
    ~Singleton() override {  // destroying any T marks the type
        EnsureRegistered();
        shuttingDown_ = true;
    }
    void OnApplicationQuit() override { shuttingDown_ = true; }

private:
    static void EnsureRegistered() {
        static bool once = [] {
            detail::RegisterSingletonReset(
                [] {
                    shuttingDown_ = false;
                    instance_.Reset();
                },
                true);
            return true;
        }();
        (void)once;
    }
    static inline bool shuttingDown_ = false;
    static inline std::recursive_mutex lock_;  // recursive: a T's Awake may ask for its own instance
    static inline Ref<T> instance_;
};

}  // namespace tf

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
// Test support: every Singleton type registers how to clear its statics.
void RegisterSingletonReset(std::function<void()> reset);
}  // namespace detail

// Clears every Singleton type's flag and cache: tests, and a scene switch (whose old managers were
// destroyed, not shut down).
void ResetSingletonsForTests();

template <class T>
class Singleton : public Behaviour {
public:
    static T* Instance() {
        EnsureRegistered();
        if (m_ShuttingDown) {
            Log::Warning("[Singleton] Instance '" + TypeOf<T>().name + "' already destroyed. Returning null.");
            return nullptr;
        }
        std::lock_guard lock(m_Lock);  // released on every path, also when a step throws
        // A cached instance of another world (a scratch world of --check, a finished test) is stale.
        if (m_Instance && &m_Instance->gameObject().world() != &World::Current()) m_Instance.Reset();
        if (!m_Instance) {
            m_Instance = FindObjectOfType<T>();
            if (!m_Instance) {
                GameObject* go = World::Current().CreateObject(TypeOf<T>().name + " (Singleton)");
                m_Instance = go->AddComponent<T>();
                DontDestroyOnLoad(go);
            }
        }
        return m_Instance.Get();
    }

protected:
    ~Singleton() override {  // destroying any T marks the type
        EnsureRegistered();
        m_ShuttingDown = true;
    }
    void OnApplicationQuit() override { m_ShuttingDown = true; }

private:
    static void EnsureRegistered() {
        static bool once = [] {
            detail::RegisterSingletonReset([] {
                m_ShuttingDown = false;
                m_Instance.Reset();
            });
            return true;
        }();
        (void)once;
    }
    static inline bool m_ShuttingDown = false;
    static inline std::recursive_mutex m_Lock;  // recursive: a T's Awake may ask for its own instance
    static inline Ref<T> m_Instance;
};

}  // namespace tf

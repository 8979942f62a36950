#pragma once
// SingletonAsset<T>: the accessor of a configuration asset of which the game keeps exactly one
// (GameConfig). The first access loads every record of type T under assets/resources/ and keeps
// the first; later accesses return it, with whatever the game changed in it since.
//
//   if (GameConfig* config = GameConfig::Instance()) ...   // nullptr (logged) when none exists
//   int coins = GameConfig::Get().settings.MoneyPerHit;     // throws MissingReference when none
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"

namespace twofold {

template <class T>
class SingletonAsset {
public:
    // The asset, loaded on first use. With none: an error line and nullptr (retried next time).
    // With several: an error line on that first load, and the first one (by path) is used.
    static T* Instance() {
        EnsureRegistered();
        if (_instance) return _instance.get();
        auto all = tf::Resources::LoadAll<T>("");
        if (!all.empty()) _instance = all.front();
        if (all.size() > 1) tf::Log::Error("There are more than 1 object of type " + Name());
        if (all.empty()) {
            tf::Log::Error("There are no objects of type " + Name());
            return nullptr;
        }
        return _instance.get();
    }
    // The asset; a missing one fails the caller's step (MissingReference) rather than crashing it.
    static T& Get() {
        if (T* asset = Instance()) return *asset;
        throw tf::MissingReference("no " + Name() + " asset under resources/");
    }

private:
    static std::string Name() { return tf::ValueTypeOf<T>()->name; }
    static void EnsureRegistered() {
        // Tests start each case from nothing loaded, like Singleton<T>.
        static bool once = [] {
            tf::detail::RegisterSingletonReset([] { _instance.reset(); });
            return true;
        }();
        (void)once;
    }
    static inline std::shared_ptr<T> _instance;
};

}  // namespace twofold

#pragma once
// What every game header starts from: the engine's runtime, the game's namespace and the
// accessors of the game's one-per-scene managers.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"

namespace twofold {

using namespace tf;

// The scene's one T (found or made by Singleton<T>). After shutdown there is none: the caller's
// step fails with MissingReference instead of touching a null pointer.
template <class T>
T& InstanceOf() {
    if (T* instance = Singleton<T>::Instance()) return *instance;
    throw MissingReference("no " + TypeOf<T>().name + " instance (the application is shutting down)");
}

// A level template's references stay inside the level, and the scene cannot point at the level
// built now: a reference a layout leaves empty (or whose object is gone) is taken from the scene
// when it is needed, the first active T, and kept. Fails the step when the scene has none.
template <class T>
T& OrInScene(Ref<T>& ref) {
    if (!ref) ref = FindObjectOfType<T>();
    if (!ref) throw MissingReference("no active " + TypeOf<T>().name + " in the scene");
    return *ref;
}

}  // namespace twofold

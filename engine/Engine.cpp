#include "engine/Engine.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

namespace tf {

void RegisterEngineTypes() {
    TypeOf<GameObject>();
    TypeOf<Transform>();
    TypeOf<RectTransform>();
    TypeOf<Behaviour>();
}

void InstallEngineSystems(World&) {}

}  // namespace tf

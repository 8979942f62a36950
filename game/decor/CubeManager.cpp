/*
 * Registers the held rotation under its name for the layout.
 */
#include "game/decor/CubeManager.h"

namespace twofold {

void CubeManager::Reflect(TypeBuilder<CubeManager>& t) {
    t.Field("CurrentCubeRotation", &CubeManager::CurrentCubeRotation);
}

}  // namespace twofold

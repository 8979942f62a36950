/*
 * Rejects an empty style name first, then leaves the rest to MeshRenderer's checks.
 */
#include "engine/graphics/SkinnedMeshRenderer.h"

namespace tf {

std::string SkinnedMeshRenderer::Validate() const {
    if (character.empty()) return "character is empty (expected a style such as \"runner\" or \"enemy\")";
    return MeshRenderer::Validate();
}

}  // namespace tf

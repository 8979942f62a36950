#pragma once
// SkinnedMeshRenderer: draws an animated character.
//
// The renderer builds the character named by `character` from primitives in `material`, and poses
// it from the Animator found on this object or its parents (its current clip, normalised time and
// blend). It is a MeshRenderer, so code that hides "the body's mesh renderer" finds it either way;
// `mesh` is what is drawn for a character style the renderer does not know.
#include <string>

#include "engine/graphics/MeshRenderer.h"

namespace tf {

class SkinnedMeshRenderer : public MeshRenderer {
    TF_OBJECT(SkinnedMeshRenderer, MeshRenderer)
public:
    // ---- Layout fields ----
    std::string character = "runner";  // character style: "runner", "enemy", "boss", "attacker", ...

    std::string Validate() const;  // "" when a style is named

    static void Reflect(TypeBuilder<SkinnedMeshRenderer>& t) { t.Field("character", &SkinnedMeshRenderer::character); }
};

}  // namespace tf

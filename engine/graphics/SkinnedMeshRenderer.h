#pragma once
// SkinnedMeshRenderer: draws an animated character.
//
// The renderer builds the character named by `character` from primitives in `material`, and poses
// it from the Animator found on this object or its parents (its current clip, normalised time and
// blend). It is a MeshRenderer, so code that hides "the body's mesh renderer" finds it either way;
// `mesh` is what is drawn for a character style the renderer does not know.
#include <string>
#include <vector>

#include "engine/graphics/MeshRenderer.h"

namespace tf {

// A piece a character wears, drawn on its posed body by the renderer, which knows each look by
// name (hats on the head, outfits on the torso, shoes on the feet, capes on the back).
struct WornPiece {
    static constexpr const char* kTypeName = "WornPiece";
    std::string look;              // e.g. "crown", "wizard_hat", "golden_armor", "rocket_boots"
    Color color = Color::White();  // its main colour

    static void Reflect(RecordBuilder<WornPiece>& r) {
        r.Field("look", &WornPiece::look).Names("look").Field("color", &WornPiece::color);
    }
};

class SkinnedMeshRenderer : public MeshRenderer {
    TF_OBJECT(SkinnedMeshRenderer, MeshRenderer)
public:
    // ---- Layout fields ----
    std::string character = "runner";  // character style: "runner", "enemy", "boss", "attacker", ...
    std::vector<WornPiece> wear;       // what it wears; a hat replaces the style's own headgear

    std::string Validate() const;  // "" when a style is named

    static void Reflect(TypeBuilder<SkinnedMeshRenderer>& t) {
        t.Field("character", &SkinnedMeshRenderer::character).Field("wear", &SkinnedMeshRenderer::wear);
    }
};

}  // namespace tf

/*
 * Names the primitive meshes, exposes and checks the renderer's layout fields, and lists the
 * component with the world's GraphicsSystem while it is enabled.
 */
#include "engine/graphics/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/graphics/GraphicsSystem.h"

namespace tf {

// These names repeat the EnumInfo entries in the header, so a new shape has to be added in both
// places.
const char* ToString(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Box: return "box";
        case PrimitiveMesh::Sphere: return "sphere";
        case PrimitiveMesh::Capsule: return "capsule";
        case PrimitiveMesh::Cylinder: return "cylinder";
        case PrimitiveMesh::Cone: return "cone";
        case PrimitiveMesh::Plane: return "plane";
        case PrimitiveMesh::Disc: return "disc";
        case PrimitiveMesh::RoundedBox: return "rounded_box";
    }
    // Reached only by a value outside the enumerators, such as PrimitiveMesh(99).
    return "box";
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::material)
        .Field("castShadow", &MeshRenderer::castShadow);
}

std::string MeshRenderer::Validate() const {
    // Both ends are allowed; NaN fails both comparisons and is rejected.
    if (!(material.emission >= 0 && material.emission <= 1)) return "material.emission must lie from 0 to 1";
    return "";
}

void MeshRenderer::OnEnable() {
    if (auto* s = gameObject().world().GetSystem<GraphicsSystem>()) s->Add(this);
}

void MeshRenderer::OnDisable() {
    if (auto* s = gameObject().world().GetSystem<GraphicsSystem>()) s->Remove(this);
}

}  // namespace tf

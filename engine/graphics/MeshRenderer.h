#pragma once
// MeshRenderer: draws its object as one of the renderer's primitive meshes in a material.
//
// The mesh is unit sized (a 1 x 1 x 1 box, a sphere of diameter 1, a capsule 1 wide and 2 tall,
// planes and discs lying in x-z facing +y) and takes the object's world scale. Disabling the
// component (SetEnabled(false)) hides the mesh.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace tf {

// The shapes the renderer can draw.
enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Cone, Plane, Disc, RoundedBox };

template <>
struct EnumInfo<PrimitiveMesh> {
    static std::vector<std::pair<std::string, int>> Entries() {
        return {{"box", int(PrimitiveMesh::Box)},         {"sphere", int(PrimitiveMesh::Sphere)},
                {"capsule", int(PrimitiveMesh::Capsule)}, {"cylinder", int(PrimitiveMesh::Cylinder)},
                {"cone", int(PrimitiveMesh::Cone)},       {"plane", int(PrimitiveMesh::Plane)},
                {"disc", int(PrimitiveMesh::Disc)},       {"rounded_box", int(PrimitiveMesh::RoundedBox)}};
    }
};

const char* ToString(PrimitiveMesh mesh);  // the layout name: "box", "rounded_box", ...

class MeshRenderer : public Behaviour {
    TF_OBJECT(MeshRenderer, Behaviour)
public:
    // ---- Layout fields ----
    PrimitiveMesh mesh = PrimitiveMesh::Box;  // the shape drawn
    Material material;                        // its colour and glow
    bool castShadow = true;                   // drawn into the shadow map

    std::string Validate() const;  // "" when the material makes sense

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<MeshRenderer>& t);
};

}  // namespace tf

#pragma once
// MeshBuilder: the procedural meshes (MeshKind) as vertex and index lists, made once at start.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "render/RenderFrame.h"

namespace tf {

// One vertex of a lit mesh.
struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;  // unit length, pointing out of the surface
};

// Triangles of one mesh; every triangle winds counter-clockwise seen from its outside.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
};

// How finely a round shape is faceted: the fewer pixels an instance covers, the fewer triangles
// it needs (a software renderer pays for each triangle, however small).
enum class MeshDetail : uint8_t {
    Full,    // large on the screen
    Coarse,  // a few dozen pixels across
    Far,     // a few pixels across: a rounded box is a plain box
    Count
};

class MeshBuilder {
public:
    // The mesh as MeshKind documents it, at a detail (flat shapes have one detail only).
    static MeshData Build(MeshKind kind, MeshDetail detail = MeshDetail::Full);

private:
    static void Box(MeshData& m);
    static void RoundedBox(MeshData& m, float radius, int steps);
    static void Sphere(MeshData& m, int segments, int rings);
    static void Capsule(MeshData& m, int segments, int capRings);
    static void Cylinder(MeshData& m, int segments);
    static void Cone(MeshData& m, int segments);
    static void Plane(MeshData& m);
    static void Disc(MeshData& m, int segments);
    // Appends a triangle, turning it to wind counter-clockwise about its outward normal.
    static void Triangle(MeshData& m, uint16_t a, uint16_t b, uint16_t c);
    static uint16_t Vertex(MeshData& m, const glm::vec3& p, const glm::vec3& n);
};

}  // namespace tf

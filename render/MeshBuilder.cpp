/*
 * Generates small indexed meshes around the origin, with a normal at each vertex, for a shape and
 * a level of detail. Build picks the facet counts and calls one shape method, which appends to a
 * fresh MeshData. Round shapes describe a profile as rings that Lathe turns about the Y axis, with
 * Cap closing flat ends; boxes and the plane lay out their own vertices. All triangles pass
 * through Triangle, which settles winding from the normals, so vertices must be in place before
 * they are joined.
 */
#include "render/MeshBuilder.h"

#include <cmath>

namespace tf {

namespace {

constexpr float kPi = 3.14159265358979f;

// A ring of a lathed surface: its radius and height, and the normal's radial and vertical parts.
struct Ring {
    // The normal is kept apart from the radius because the two needn't agree: a cone's tip has
    // radius 0 but still a sloping normal.
    float radius, y, normalRadial, normalY;
};

}  // namespace

// Returns the new vertex's index. Indices have 16 bits, so a mesh may hold at most 65536 vertices;
// the full sphere has 33 * 19 = 627. n must not be zero, as it is normalised.
uint16_t MeshBuilder::Vertex(MeshData& m, const glm::vec3& p, const glm::vec3& n) {
    m.vertices.push_back({p, glm::normalize(n)});
    return uint16_t(m.vertices.size() - 1);
}

// Corners may come in either order. The cross product gives the side the triangle faces, and if
// that disagrees with the summed vertex normals two corners are swapped, so the front is
// counter-clockwise seen from the side the normals point to.
void MeshBuilder::Triangle(MeshData& m, uint16_t a, uint16_t b, uint16_t c) {
    const glm::vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
    const glm::vec3 face = glm::cross(pb - pa, pc - pa);
    // A threshold rather than a test for zero, because the sine of a rounded pi leaves a pole's
    // radius tiny but not exactly 0.
    if (glm::dot(face, face) < 1e-14f) return;  // degenerate (a pole or a cone tip): draws nothing
    const glm::vec3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
    if (glm::dot(face, n) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Rings of vertices around the Y axis, consecutive rings joined by quads.
static void Lathe(MeshData& m, const Ring* rings, int ringCount, int segments,
                  void (*tri)(MeshData&, uint16_t, uint16_t, uint16_t)) {
    const uint16_t base = uint16_t(m.vertices.size());
    for (int r = 0; r < ringCount; ++r) {
        // One vertex more than there are segments: the last repeats the first one's place, so the
        // quads below need no wrap-around. 32 segments give rings of 33.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * float(s) / float(segments);
            const float c = std::cos(a), sn = std::sin(a);
            const Ring& ring = rings[r];
            m.vertices.push_back(
                {{ring.radius * c, ring.y, ring.radius * sn},
                 glm::normalize(glm::vec3(ring.normalRadial * c, ring.normalY, ring.normalRadial * sn))});
        }
    }
    const int stride = segments + 1;
    for (int r = 0; r + 1 < ringCount; ++r) {
        for (int s = 0; s < segments; ++s) {
            const uint16_t i0 = uint16_t(base + r * stride + s), i1 = uint16_t(i0 + 1);
            const uint16_t j0 = uint16_t(i0 + stride), j1 = uint16_t(j0 + 1);
            // Where a ring shrinks to a point, one of the two triangles has no area and Triangle
            // drops it: the second at a top pole, the first at a bottom one.
            tri(m, i0, j0, j1);
            tri(m, i0, j1, i1);
        }
    }
}

// A flat disc at height y whose normal points up (+1) or down (-1).
static void Cap(MeshData& m, float y, float radius, float facing, int segments,
                void (*tri)(MeshData&, uint16_t, uint16_t, uint16_t)) {
    // The disc gets vertices of its own even where it meets a side wall, since the shared rim
    // needs a different normal there to look sharp.
    const uint16_t centre = uint16_t(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, facing, 0}});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * float(s) / float(segments);
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, {0, facing, 0}});
    }
    for (int s = 0; s < segments; ++s) tri(m, centre, uint16_t(centre + 1 + s), uint16_t(centre + 2 + s));
}

MeshData MeshBuilder::Build(MeshKind kind, MeshDetail detail) {
    // Facets around, per detail: full, coarse, far.
    const int d = std::min(int(detail), int(MeshDetail::Far));
    // A coarse sphere, for example, takes 12 segments and 7 rings, and a far one 8 and 6.
    auto pick = [d](int full, int coarse, int far) { return d == 0 ? full : d == 1 ? coarse : far; };
    MeshData m;
    switch (kind) {
        case MeshKind::Box: Box(m); break;
        case MeshKind::RoundedBox:
            // At a distance the rounding is given up: 12 triangles instead of the 108 that one
            // step per edge would cost.
            if (detail == MeshDetail::Far) Box(m);
            else RoundedBox(m, 0.15f, pick(3, 1, 1));
            break;
        case MeshKind::Sphere: Sphere(m, pick(32, 12, 8), pick(18, 7, 6)); break;
        case MeshKind::Capsule: Capsule(m, pick(28, 12, 8), pick(8, 3, 2)); break;
        case MeshKind::Cylinder: Cylinder(m, pick(32, 12, 8)); break;
        case MeshKind::Cone: Cone(m, pick(32, 12, 8)); break;
        case MeshKind::Plane: Plane(m); break;
        case MeshKind::Disc: Disc(m, pick(40, 16, 12)); break;
        // Not a shape; the result is an empty mesh.
        case MeshKind::Count: break;
    }
    return m;
}

void MeshBuilder::Box(MeshData& m) {
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 n(0);
            n[axis] = side;
            // The other two axes in cyclic order. Corners k = 0 to 3 then run round the face as
            // (-, -), (+, -), (+, +), (-, +), so 0-1-2 and 0-2-3 split it along a diagonal. Each
            // face has its own four vertices, 24 in all, to keep the edges hard.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            uint16_t idx[4];
            for (int k = 0; k < 4; ++k) {
                glm::vec3 p(0);
                p[axis] = 0.5f * side;
                p[u] = (k == 1 || k == 2) ? 0.5f : -0.5f;
                p[v] = (k >= 2) ? 0.5f : -0.5f;
                idx[k] = Vertex(m, p, n);
            }
            Triangle(m, idx[0], idx[1], idx[2]);
            Triangle(m, idx[0], idx[2], idx[3]);
        }
    }
}

void MeshBuilder::RoundedBox(MeshData& m, float radius, int steps) {
    // A grid on each face, denser near the edges, pulled onto a box whose edges are quarter circles.
    std::vector<float> coords;
    // Grid lines bunch up within radius of each edge. For radius 0.15 and 3 steps they lie at
    // about -0.5, -0.48, -0.425 and -0.35, then mirrored, so the flat middle is a single wide
    // cell.
    for (int i = 0; i <= steps; ++i) coords.push_back(-0.5f + radius * (1 - std::cos(0.5f * kPi * i / steps)));
    for (int i = steps; i >= 0; --i) coords.push_back(0.5f - radius * (1 - std::cos(0.5f * kPi * i / steps)));
    const int n = int(coords.size());
    const float inner = 0.5f - radius;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const uint16_t base = uint16_t(m.vertices.size());
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    glm::vec3 p(0);
                    p[axis] = 0.5f * side;
                    p[u] = coords[i];
                    p[v] = coords[j];
                    // core is the nearest point of an inner box shrunk by radius, and the vertex
                    // sits radius away from it. On the face's axis p is always radius beyond core,
                    // so dir is never zero as long as radius is above 0. An edge point (0.5, 0.5)
                    // moves to about (0.456, 0.456), where the neighbouring face's edge lands too,
                    // so no gap opens.
                    const glm::vec3 core = glm::clamp(p, glm::vec3(-inner), glm::vec3(inner));
                    const glm::vec3 dir = glm::normalize(p - core);
                    m.vertices.push_back({core + dir * radius, dir});
                }
            }
            for (int j = 0; j + 1 < n; ++j) {
                for (int i = 0; i + 1 < n; ++i) {
                    const uint16_t a = uint16_t(base + j * n + i), b = uint16_t(a + 1);
                    const uint16_t c = uint16_t(a + n), d = uint16_t(c + 1);
                    Triangle(m, a, b, d);
                    Triangle(m, a, d, c);
                }
            }
        }
    }
}

void MeshBuilder::Sphere(MeshData& m, int segments, int rings) {
    std::vector<Ring> r;
    for (int i = 0; i <= rings; ++i) {
        // t runs from the top pole (0) to the bottom pole (pi); the normal is the position divided
        // by the radius.
        const float t = kPi * float(i) / float(rings);
        r.push_back({0.5f * std::sin(t), 0.5f * std::cos(t), std::sin(t), std::cos(t)});
    }
    Lathe(m, r.data(), int(r.size()), segments, &MeshBuilder::Triangle);
}

void MeshBuilder::Capsule(MeshData& m, int segments, int capRings) {
    std::vector<Ring> r;
    for (int i = 0; i <= capRings; ++i) {  // top half sphere, centred at y = +0.5
        const float t = 0.5f * kPi * float(i) / float(capRings);
        r.push_back({0.5f * std::sin(t), 0.5f + 0.5f * std::cos(t), std::sin(t), std::cos(t)});
    }
    // The equator is repeated one unit lower with the same horizontal normal, and the quads Lathe
    // puts between the two rings form the straight side. The whole spans y from -1 to 1.
    for (int i = 0; i <= capRings; ++i) {  // bottom half, centred at y = -0.5
        const float t = 0.5f * kPi + 0.5f * kPi * float(i) / float(capRings);
        r.push_back({0.5f * std::sin(t), -0.5f + 0.5f * std::cos(t), std::sin(t), std::cos(t)});
    }
    Lathe(m, r.data(), int(r.size()), segments, &MeshBuilder::Triangle);
}

void MeshBuilder::Cylinder(MeshData& m, int segments) {
    // Two units high, like the capsule, though only one unit wide.
    const Ring side[2] = {{0.5f, 1, 1, 0}, {0.5f, -1, 1, 0}};
    Lathe(m, side, 2, segments, &MeshBuilder::Triangle);
    Cap(m, 1, 0.5f, 1, segments, &MeshBuilder::Triangle);
    Cap(m, -1, 0.5f, -1, segments, &MeshBuilder::Triangle);
}

void MeshBuilder::Cone(MeshData& m, int segments) {
    // Slope from the base rim (0.5, -0.5) to the tip (0, 0.5): its normal is (1, 0.5) normalised.
    const float nr = 1 / std::sqrt(1.25f), ny = 0.5f / std::sqrt(1.25f);
    // The tip is a full ring of radius 0, so each facet keeps its own slanted normal up there
    // instead of sharing one that points straight up.
    const Ring side[2] = {{0.5f, -0.5f, nr, ny}, {0, 0.5f, nr, ny}};
    Lathe(m, side, 2, segments, &MeshBuilder::Triangle);
    Cap(m, -0.5f, 0.5f, -1, segments, &MeshBuilder::Triangle);
}

// One-sided: the upward normals make Triangle wind both halves to face +Y.
void MeshBuilder::Plane(MeshData& m) {
    const uint16_t a = Vertex(m, {-0.5f, 0, -0.5f}, {0, 1, 0});
    const uint16_t b = Vertex(m, {0.5f, 0, -0.5f}, {0, 1, 0});
    const uint16_t c = Vertex(m, {0.5f, 0, 0.5f}, {0, 1, 0});
    const uint16_t d = Vertex(m, {-0.5f, 0, 0.5f}, {0, 1, 0});
    Triangle(m, a, b, c);
    Triangle(m, a, c, d);
}

// The same flat circle that closes a cylinder, at y = 0 and facing up only.
void MeshBuilder::Disc(MeshData& m, int segments) { Cap(m, 0, 0.5f, 1, segments, &MeshBuilder::Triangle); }

}  // namespace tf

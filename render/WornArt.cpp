#include "render/WornArt.h"
#include "engine/graphics/ArtNames.h"

#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace tf {

namespace {

using glm::mat4;
using glm::vec3;
using glm::vec4;

constexpr float kPi = 3.14159265f;

// These helpers multiply on the right, so each new step works in the frame built so far. S(T(m,
// v), s) scales the mesh about its own centre and then moves it by v, unscaled, in m's frame.
// Swapping the two would stretch the offset as well.
mat4 T(const mat4& m, const vec3& v) { return glm::translate(m, v); }
mat4 Rx(const mat4& m, float a) { return glm::rotate(m, a, vec3(1, 0, 0)); }
mat4 Ry(const mat4& m, float a) { return glm::rotate(m, a, vec3(0, 1, 0)); }
mat4 Rz(const mat4& m, float a) { return glm::rotate(m, a, vec3(0, 0, 1)); }
mat4 S(const mat4& m, const vec3& s) { return glm::scale(m, s); }
vec4 Shade(const vec4& c, float k) { return {glm::min(vec3(c) * k, vec3(1)), c.a}; }
// Takes 0xRRGGBB and returns an opaque colour; 0xFF8000 becomes about (1, 0.5, 0, 1).
vec4 Hex(uint32_t rgb) {
    return {float(rgb >> 16 & 255) / 255, float(rgb >> 8 & 255) / 255, float(rgb & 255) / 255, 1};
}

const vec4 kGold = Hex(0xFFC93C);
const vec4 kWhite = Hex(0xF6F7FB);
const vec4 kRuby = Hex(0xE8344E);
const vec4 kSapphire = Hex(0x3C7BE8);

// Collects the parts of one item. emissive is a floor for the glow of its parts, and added becomes
// the mesh count that the caller returns.
struct Painter {
    RenderFrame& frame;
    float emissive;
    int added = 0;
    void Add(MeshKind kind, const mat4& m, const vec4& c, float glow = 0) {
        // The stronger glow wins and the two are not summed: an item at 0.5 lifts a part of 0.3 to
        // 0.5, while a part of 1 stays at 1.
        frame.AddMesh(kind, m, c).emissive = std::max(emissive, glow);
        ++added;
    }
    // A flat five-pointed star facing +Z, of outer radius r.
    void Star(const mat4& at, float r, const vec4& c, float glow = 0) {
        // A flattened sphere fills the middle, where the five arms meet.
        Add(MeshKind::Sphere, S(at, {r * 0.8f, r * 0.8f, r * 0.35f}), c, glow);
        for (int k = 0; k < 5; ++k) {
            const mat4 arm = Rz(at, float(k) * 2 * kPi / 5);
            // Each arm is centred at 0.55r and is 0.9r long, so its tip lands at 0.55r + 0.45r =
            // r. The turns are 72 degrees about the star's own Z axis, so the star keeps its shape
            // however it is tilted.
            Add(MeshKind::Cone, S(T(arm, {0, r * 0.55f, 0}), {r * 0.5f, r * 0.9f, r * 0.25f}), c, glow);
        }
    }
    // A heart facing +Z (its point down), about size s across.
    void Heart(const mat4& at, float s, const vec4& c) {
        for (int side = -1; side <= 1; side += 2)
            Add(MeshKind::Sphere, S(T(at, {side * s * 0.25f, s * 0.12f, 0}), {s * 0.55f, s * 0.55f, s * 0.2f}), c);
        // The box stands on its corner below the two lobes. Half its diagonal is about 0.35s,
        // which puts the heart's point near 0.47s below the centre.
        Add(MeshKind::Box, S(Rz(T(at, {0, -s * 0.12f, 0}), kPi / 4), {s * 0.5f, s * 0.5f, s * 0.18f}), c);
    }
};

// ---- hats (head frame: the head's centre, top of the head at +0.26) ----

void Cap(Painter& p, const BodyJoints& b, const vec4& c) {
    // The dome, a darker peak reaching forward along +Z and dipping slightly, and a white button
    // on top.
    p.Add(MeshKind::Sphere, S(T(b.head, {0, 0.13f, -0.01f}), {0.57f, 0.36f, 0.57f}), c);
    p.Add(MeshKind::RoundedBox, S(Rx(T(b.head, {0, 0.12f, 0.27f}), 0.16f), {0.38f, 0.045f, 0.26f}), Shade(c, 0.8f));
    p.Add(MeshKind::Sphere, S(T(b.head, {0, 0.31f, -0.01f}), vec3(0.07f)), kWhite);
}

void CowboyHat(Painter& p, const BodyJoints& b, const vec4& c) {
    // The negative tilt lifts the front of the hat. The parts below hang off this frame, so they
    // lean together.
    const mat4 hat = Rx(T(b.head, {0, 0.2f, -0.02f}), -0.12f);
    // A wide brim whose sides curl up, a tall crown with a dent, a dark band.
    p.Add(MeshKind::Cylinder, S(hat, {0.72f, 0.02f, 0.86f}), c);
    for (int side = -1; side <= 1; side += 2)
        p.Add(MeshKind::Cylinder, S(Rz(T(hat, {side * 0.4f, 0.05f, 0}), side * 0.75f), {0.2f, 0.018f, 0.66f}), c);
    p.Add(MeshKind::Cylinder, S(T(hat, {0, 0.13f, 0}), {0.44f, 0.12f, 0.4f}), c);
    p.Add(MeshKind::Sphere, S(T(hat, {0, 0.25f, 0}), {0.42f, 0.08f, 0.36f}), Shade(c, 0.9f));
    // The band is a little wider than the crown (0.455 against 0.44), or it would vanish inside
    // it.
    p.Add(MeshKind::Cylinder, S(T(hat, {0, 0.04f, 0}), {0.455f, 0.03f, 0.415f}), Shade(c, 0.45f));
}

// Draws two looks. Without bigGems the item's colour arrives as gold, and gem is not read because
// the stones are fixed colours. With bigGems the metal is the fixed gold and gem carries the
// item's colour, on the points and on the front stone.
void Crown(Painter& p, const BodyJoints& b, const vec4& gold, const vec4& gem, bool bigGems) {
    const mat4 crown = T(b.head, {0, 0.27f, 0});
    p.Add(MeshKind::Cylinder, S(crown, {0.46f, 0.06f, 0.46f}), gold);
    p.Add(MeshKind::Cylinder, S(T(crown, {0, -0.055f, 0}), {0.48f, 0.015f, 0.48f}), Shade(gold, 0.8f));
    for (int k = 0; k < 5; ++k) {
        // Points stand 72 degrees apart, starting at the front: angle 0 gives the direction +Z.
        // The set stones sit 36 degrees further on, between two points.
        const float a = float(k) * 2 * kPi / 5;
        const vec3 dir(std::sin(a), 0, std::cos(a));
        p.Add(MeshKind::Cone, S(T(crown, dir * 0.2f + vec3(0, 0.14f, 0)), {0.13f, 0.2f, 0.13f}), gold);
        p.Add(MeshKind::Sphere, S(T(crown, dir * 0.2f + vec3(0, 0.25f, 0)), vec3(bigGems ? 0.085f : 0.055f)),
              bigGems ? gem : gold, bigGems ? 0.25f : 0);
        // Gems set in the band between the points.
        const vec3 mid(std::sin(a + kPi / 5), 0, std::cos(a + kPi / 5));
        // Even k gives ruby and odd k sapphire. With five stones, k = 4 and k = 0 are both rubies
        // and sit next to each other.
        p.Add(MeshKind::Sphere, S(T(crown, mid * 0.225f), {0.07f, 0.07f, 0.07f}), k % 2 ? kSapphire : kRuby, 0.15f);
    }
    if (bigGems)  // one large cut stone at the front
        p.Add(MeshKind::Box, S(Rz(T(crown, {0, 0.02f, 0.235f}), kPi / 4), {0.1f, 0.1f, 0.05f}), gem, 0.3f);
    else p.Add(MeshKind::Sphere, S(T(crown, {0, 0.0f, 0.235f}), {0.09f, 0.09f, 0.05f}), kRuby, 0.2f);
}

void WizardHat(Painter& p, const BodyJoints& b, const vec4& c) {
    const mat4 hat = T(b.head, {0, 0.2f, -0.02f});
    p.Add(MeshKind::Cylinder, S(hat, {0.82f, 0.02f, 0.82f}), c);
    p.Add(MeshKind::Cylinder, S(T(hat, {0, 0.04f, 0}), {0.48f, 0.035f, 0.48f}), kGold);
    // A tall cone that bends back at its tip.
    const mat4 body = Rx(T(hat, {0, 0.05f, 0}), -0.12f);
    // The cone is 0.54 tall and centred 0.27 up, so its base rests on the brim's frame.
    p.Add(MeshKind::Cone, S(T(body, {0, 0.27f, 0}), {0.46f, 0.54f, 0.46f}), c);
    // The bend starts at 0.5, just below the cone's top at 0.54, so the joint stays covered. Its
    // -0.7 adds to the body's own -0.12, which carries the tip and its ball toward the back.
    const mat4 tip = Rx(T(body, {0, 0.5f, 0}), -0.7f);
    p.Add(MeshKind::Cone, S(T(tip, {0, 0.08f, 0}), {0.12f, 0.2f, 0.12f}), c);
    p.Add(MeshKind::Sphere, S(T(tip, {0, 0.18f, 0}), vec3(0.06f)), kGold, 0.3f);
    // The stars must sit outside the cone to be seen. At height 0.22 its radius is about 0.23 * (1
    // - 0.22 / 0.54) = 0.14, and this star is 0.17 out. Changing the cone's size means moving both
    // stars.
    p.Star(Rx(T(body, {0.03f, 0.22f, 0.17f}), -0.4f), 0.07f, kGold, 0.3f);
    p.Star(Rx(T(body, {-0.09f, 0.1f, 0.2f}), -0.35f), 0.045f, kWhite, 0.2f);
}

// ---- outfits (torso frame: the hips; the body's capsule spans 0..0.56 up) ----

void Sleeves(Painter& p, const BodyJoints& b, const vec4& c, float length) {
    // Arms hang along -Y from the shoulder, so a longer sleeve also moves its centre down: 0.12
    // puts it at -0.03 and 0.26 at -0.10.
    for (const mat4& arm : b.arms)
        p.Add(MeshKind::Capsule, S(T(arm, {0, -length * 0.5f + 0.03f, 0}), {0.18f, length * 0.5f + 0.07f, 0.18f}), c);
}

// The torso part shared by the shirts and the ninja suit. It is 0.04 wider and deeper than the
// body, so the skin does not show through; details added on top need a larger margin than that, as
// the 0.065 of the shirt's waves.
void ShirtBody(Painter& p, const BodyJoints& b, const vec4& c) {
    p.Add(MeshKind::Capsule, S(T(b.torso, {0, 0.29f, 0}), {b.bodySize.x + 0.04f, 0.25f, b.bodySize.z + 0.04f}), c);
    p.Add(MeshKind::Cylinder, S(T(b.torso, {0, 0.535f, 0.0f}), {0.34f, 0.02f, 0.3f}), Shade(c, 0.7f));  // collar
}

void Shirt(Painter& p, const BodyJoints& b, const vec4& c) {
    ShirtBody(p, b, c);
    Sleeves(p, b, c, 0.12f);
    // Two white waves round the belly.
    for (float y : {0.2f, 0.3f})
        p.Add(MeshKind::Cylinder, S(T(b.torso, {0, y, 0}), {b.bodySize.x + 0.065f, 0.016f, b.bodySize.z + 0.065f}),
              kWhite);
}

void LightningShirt(Painter& p, const BodyJoints& b, const vec4& c) {
    ShirtBody(p, b, c);
    Sleeves(p, b, c, 0.12f);
    const vec4 bolt = Hex(0xFFE84A);
    // Just in front of the shirt, whose own front lies at half the body's depth plus 0.02.
    const float z = b.bodySize.z * 0.5f + 0.03f;
    p.Add(MeshKind::Box, S(Rz(T(b.torso, {0.04f, 0.38f, z}), 0.55f), {0.07f, 0.16f, 0.03f}), bolt, 0.35f);
    // The middle stroke leans the other way to make the zigzag. It sits 0.005 further forward so
    // that its face does not flicker against the two strokes it overlaps.
    p.Add(MeshKind::Box, S(Rz(T(b.torso, {0.0f, 0.3f, z + 0.005f}), -1.1f), {0.06f, 0.14f, 0.03f}), bolt, 0.35f);
    p.Add(MeshKind::Box, S(Rz(T(b.torso, {-0.04f, 0.21f, z}), 0.55f), {0.07f, 0.17f, 0.03f}), bolt, 0.35f);
}

void GoldenArmor(Painter& p, const BodyJoints& b, const vec4& c) {
    const float depth = b.bodySize.z;
    // Width and height are fixed numbers here; the depth follows the body, as does the belt's
    // below.
    p.Add(MeshKind::RoundedBox, S(T(b.torso, {0, 0.31f, 0.06f}), {0.54f, 0.38f, depth * 0.86f}), c);
    p.Add(MeshKind::RoundedBox, S(T(b.torso, {0, 0.34f, 0.2f}), {0.36f, 0.26f, 0.08f}),
          Shade(c, 1.12f));  // breastplate
    p.Add(MeshKind::Sphere, S(T(b.torso, {0, 0.34f, 0.245f}), {0.08f, 0.08f, 0.05f}), kRuby, 0.2f);
    p.Add(MeshKind::Cylinder, S(T(b.torso, {0, 0.1f, 0}), {0.6f, 0.04f, depth + 0.06f}), Shade(c, 0.7f));  // belt
    for (const mat4& arm : b.arms) {  // shoulder guards
        p.Add(MeshKind::Sphere, S(T(arm, {0, 0.0f, 0}), {0.26f, 0.17f, 0.26f}), c);
        p.Add(MeshKind::Cylinder, S(T(arm, {0, -0.07f, 0}), {0.25f, 0.015f, 0.25f}), Shade(c, 0.7f));
    }
}

void NinjaSuit(Painter& p, const BodyJoints& b, const vec4& c) {
    ShirtBody(p, b, c);
    Sleeves(p, b, c, 0.26f);
    const vec4 sash = Hex(0xD63A3A);
    p.Add(MeshKind::Cylinder, S(T(b.torso, {0, 0.12f, 0}), {b.bodySize.x + 0.07f, 0.035f, b.bodySize.z + 0.07f}), sash);
    // A hood over the head with a slit for the eyes, and a red band whose ends fly behind.
    const float h = b.headSize;
    // Two flattened spheres, one above and one below the head's centre, both sized from headSize.
    // They narrow toward each other, which leaves the face open between them.
    p.Add(MeshKind::Sphere, S(T(b.head, {0, 0.09f, -0.01f}), {h + 0.04f, h * 0.62f, h + 0.04f}), c);
    p.Add(MeshKind::Sphere, S(T(b.head, {0, -0.09f, 0}), {h + 0.035f, h * 0.55f, h + 0.035f}), c);
    p.Add(MeshKind::Cylinder, S(T(b.head, {0, 0.15f, 0}), {h + 0.06f, 0.03f, h + 0.06f}), sash);
    for (int side = -1; side <= 1; side += 2)
        p.Add(MeshKind::RoundedBox,
              S(Ry(Rx(T(b.head, {side * 0.05f, 0.12f, -h * 0.55f}), 0.5f), side * 0.35f), {0.06f, 0.02f, 0.22f}), sash);
}

// ---- capes (from the shoulders down the back) ----

void Cape(Painter& p, const BodyJoints& b, const vec4& c, bool heart) {
    const mat4 neck = T(b.torso, {0, 0.5f, -b.bodySize.z * 0.5f + 0.02f});
    p.Add(MeshKind::Cylinder, S(T(b.torso, {0, 0.5f, 0}), {0.44f, 0.03f, 0.4f}), Shade(c, 0.8f));  // the clasp ring
    // The positive turn swings the lower end backward, so the cape hangs away from the legs. The
    // cloth, hem and emblem share this frame.
    const mat4 cloth = Rx(neck, 0.22f);
    p.Add(MeshKind::RoundedBox, S(T(cloth, {0, -0.27f, -0.04f}), {0.6f, 0.58f, 0.05f}), c);
    p.Add(MeshKind::RoundedBox, S(T(cloth, {0, -0.55f, -0.05f}), {0.64f, 0.06f, 0.055f}), Shade(c, 0.8f));  // hem
    // Heart and Star face +Z, so the half turn makes them look out from the back. The cloth's
    // outer face is at -0.04 - 0.025 = -0.065, and the emblem at -0.075 lies just beyond it.
    if (heart) p.Heart(Ry(T(cloth, {0, -0.27f, -0.075f}), kPi), 0.26f, kWhite);
    else p.Star(Ry(T(cloth, {0, -0.27f, -0.075f}), kPi), 0.11f, kGold);
}

// ---- shoes (leg frames: the hips; the foot's sole is legLength below) ----

void SprintShoes(Painter& p, const BodyJoints& b, const vec4& c) {
    for (const mat4& leg : b.legs) {
        // Moves from the hip to the sole, so heights below are measured from the ground up: the
        // shoe, 0.12 tall and centred at 0.06, starts at 0.
        const mat4 foot = T(leg, {0, -b.legLength, 0});
        p.Add(MeshKind::RoundedBox, S(T(foot, {0, 0.06f, 0.045f}), {0.22f, 0.12f, 0.32f}), c);
        p.Add(MeshKind::Box, S(T(foot, {0, 0.008f, 0.045f}), {0.23f, 0.03f, 0.33f}), kWhite);
        for (int side = -1; side <= 1; side += 2)  // a white flash on each side
            p.Add(MeshKind::Box, S(Rx(T(foot, {side * 0.112f, 0.065f, 0.04f}), 0.5f), {0.01f, 0.03f, 0.16f}), kWhite);
    }
}

void RocketBoots(Painter& p, const BodyJoints& b, const vec4& c) {
    const vec4 steel = Hex(0x8C93A8);
    for (const mat4& leg : b.legs) {
        const mat4 foot = T(leg, {0, -b.legLength, 0});
        p.Add(MeshKind::Cylinder, S(T(foot, {0, 0.13f, 0}), {0.24f, 0.09f, 0.24f}), c);
        p.Add(MeshKind::RoundedBox, S(T(foot, {0, 0.055f, 0.05f}), {0.23f, 0.11f, 0.32f}), c);
        p.Add(MeshKind::Cylinder, S(T(foot, {0, 0.2f, 0}), {0.25f, 0.02f, 0.25f}), kWhite);
        p.Add(MeshKind::Cylinder, S(T(foot, {0, 0.09f, -0.15f}), {0.11f, 0.06f, 0.11f}), steel);  // the jet
        // The half turn points the flame downward from the jet. Its glow of 1 and its colour do
        // not depend on the item's colour.
        p.Add(MeshKind::Cone, S(Rx(T(foot, {0, -0.02f, -0.15f}), kPi), {0.09f, 0.12f, 0.09f}), Hex(0xFFB02E), 1);
    }
}

// ---- trails (pictures only) ----

// A rainbow ribbon sweeping up to the right: six stripes side by side, narrowing to the tail.
void RainbowRibbon(Painter& p) {
    static const std::array<vec4, 6> kRainbow{Hex(0xFF4D5E), Hex(0xFF9F2E), Hex(0xFFE14A),
                                              Hex(0x4CD964), Hex(0x3CA0FF), Hex(0x9B59F0)};
    // Fourteen segments of six boxes make 84 meshes for one picture.
    constexpr int kSteps = 14;
    // A parabola from (-0.55, -0.3, 0) at u = 0 to (0.55, 0.25, -0.1) at u = 1, flat at first and
    // steeper toward the tail.
    auto at = [](float u) { return vec3(-0.55f + 1.1f * u, -0.3f + 0.55f * u * u, -0.1f * u); };
    for (int i = 0; i < kSteps; ++i) {
        const float u0 = float(i) / kSteps, u1 = float(i + 1) / kSteps, um = (u0 + u1) * 0.5f;
        const vec3 a = at(u0), b = at(u1);
        const vec3 d = b - a;
        const float angle = std::atan2(d.y, d.x);
        const float width = 0.42f - 0.26f * um;  // widest at the head, on the left
        const mat4 seg = Rz(T(mat4(1), (a + b) * 0.5f), angle);
        for (size_t k = 0; k < kRainbow.size(); ++k) {
            // The stripe's centre as a share of the width, from -0.42 for k = 0 to 0.42 for k = 5.
            // The minus sign below puts the first colour, red, on top.
            const float across = (float(k) + 0.5f) / float(kRainbow.size()) - 0.5f;
            // Boxes are 4 percent longer than their step, which closes the gaps where the ribbon
            // bends.
            p.Add(MeshKind::Box, S(T(seg, {0, -across * width, 0}), {glm::length(d) * 1.04f, width / 6.0f, 0.05f}),
                  kRainbow[k], 0.3f);
        }
    }
}

// Kind 1 is the rainbow, 2 the stars and anything else the fire. The item's colour c affects just
// the stars; the other two have fixed colours.
void TrailPicture(Painter& p, const vec4& c, int kind) {
    if (kind == 1) {
        RainbowRibbon(p);
        return;
    }
    const mat4 base(1);
    for (int i = 0; i < 7; ++i) {
        const float u = float(i) / 6;
        const vec3 at(-0.5f + u * 1.0f, -0.25f + 0.5f * u * u, -0.1f * u);
        // Pieces shrink from 0.34 at the lower left to 0.12 at the upper right, while stars fade
        // halfway to white and fire goes from yellow to red.
        const float size = 0.34f - 0.22f * u;
        if (kind == 2) {
            p.Star(Ry(T(base, at), 0.3f), size * 0.55f, glm::mix(c, kWhite, u * 0.5f), 0.4f);
        } else {
            const vec4 fire = glm::mix(Hex(0xFFE45C), Hex(0xE8342C), u);
            p.Add(MeshKind::Sphere, S(T(base, at), vec3(size)), fire, 0.6f);
        }
    }
}

// One row of the table behind the lookups. colour is 0xRRGGBB and does not reach Emit by itself:
// callers pass the colour to draw with.
struct Look {
    std::string_view name;
    WornSlot slot;
    uint32_t colour;  // the item's own colour, for its picture
};

// The names must match those tested in Emit, letter for letter. A new worn look needs a row here
// and a branch there: without the row it has no slot and no icon, without the branch it draws
// nothing. The array's size has to grow with it.
constexpr std::array<Look, 16> kLooks{{
    {"cap", WornSlot::Head, 0xE84560},
    {"cowboy_hat", WornSlot::Head, 0xB07A45},
    {"crown", WornSlot::Head, 0xFFD23F},
    {"gem_crown", WornSlot::Head, 0x5CE1E6},
    {"wizard_hat", WornSlot::Head, 0x6C5CE7},
    {"shirt", WornSlot::Torso, 0x4FA8E8},
    {"lightning_shirt", WornSlot::Torso, 0xF5A03D},
    {"golden_armor", WornSlot::Torso, 0xFFD84A},
    {"ninja_suit", WornSlot::Torso, 0x3A3A4A},
    {"cape", WornSlot::Back, 0xE84560},
    {"heart_cape", WornSlot::Back, 0xFF6B9A},
    {"sprint_shoes", WornSlot::Feet, 0x3CC45A},
    {"rocket_boots", WornSlot::Feet, 0xE8453C},
    {"fire_trail", WornSlot::Trail, 0xF26B3A},
    {"rainbow_trail", WornSlot::Trail, 0xE056C1},
    {"star_trail", WornSlot::Trail, 0xFFF176},
}};

constexpr auto kNames = [] {
    std::array<std::string_view, kLooks.size()> n{};
    for (size_t i = 0; i < kLooks.size(); ++i) n[i] = kLooks[i].name;
    return n;
}();
static_assert(kNames == art::kLooks, "the looks drawn here are the ones engine/graphics/ArtNames.h lists");

// An exact, case-sensitive search from the top. The pointer leads into the constant table, so
// nobody frees it; null means an unknown name.
const Look* Find(std::string_view name) {
    for (const Look& l : kLooks)
        if (l.name == name) return &l;
    return nullptr;
}

}  // namespace

std::span<const std::string_view> WornArt::Looks() { return kNames; }

// An unknown look gives None, which lets callers test a name without a separate check.
WornSlot WornArt::SlotOf(std::string_view look) {
    const Look* l = Find(look);
    return l ? l->slot : WornSlot::None;
}

// White stands in for an unknown look.
glm::vec4 WornArt::IconColour(std::string_view look) {
    const Look* l = Find(look);
    return l ? Hex(l->colour) : vec4(1);
}

// Returns how many meshes were added: 3 for the cap, for example. An unknown name or a trail
// matches no branch, leaves the frame untouched and returns 0.
int WornArt::Emit(RenderFrame& frame, std::string_view look, const BodyJoints& b, const glm::vec4& c, float emissive) {
    Painter p{frame, emissive};
    if (look == "cap") Cap(p, b, c);
    else if (look == "cowboy_hat") CowboyHat(p, b, c);
    else if (look == "crown") Crown(p, b, c, kRuby, false);
    else if (look == "gem_crown") Crown(p, b, kGold, c, true);
    else if (look == "wizard_hat") WizardHat(p, b, c);
    else if (look == "shirt") Shirt(p, b, c);
    else if (look == "lightning_shirt") LightningShirt(p, b, c);
    else if (look == "golden_armor") GoldenArmor(p, b, c);
    else if (look == "ninja_suit") NinjaSuit(p, b, c);
    else if (look == "cape") Cape(p, b, c, false);
    else if (look == "heart_cape") Cape(p, b, c, true);
    else if (look == "sprint_shoes") SprintShoes(p, b, c);
    else if (look == "rocket_boots") RocketBoots(p, b, c);
    return p.added;
}

BodyJoints WornArt::StandingBody() {
    // The same proportions CharacterPoser stands a character in.
    BodyJoints b;
    b.torso = glm::translate(mat4(1), {0, 0.34f, 0});
    // The head's centre is 0.78 above the hips, which stand at 0.34, so it ends up at 1.12.
    b.head = glm::translate(b.torso, {0, 0.56f + 0.22f, 0});
    for (int i = 0; i < 2; ++i) {
        // Index 0 is the -X side and index 1 the +X side. The sign also mirrors the arms' turn, so
        // both hands swing slightly away from the body.
        const float side = i == 0 ? -1.f : 1.f;
        b.legs[i] = glm::translate(mat4(1), {side * 0.13f, 0.34f, 0});
        b.arms[i] = glm::rotate(glm::translate(b.torso, {side * 0.29f, 0.42f, 0}), side * 0.12f, vec3(0, 0, 1));
    }
    return b;
}

int WornArt::EmitIcon(RenderFrame& frame, std::string_view look, const glm::vec4& colour) {
    const Look* l = Find(look);
    if (!l) return 0;
    // Trails have no place on a body, so they are drawn around the origin and never reach Emit.
    if (l->slot == WornSlot::Trail) {
        Painter p{frame, 0};
        TrailPicture(p, colour, look == "rainbow_trail" ? 1 : look == "star_trail" ? 2 : 0);
        return p.added;
    }
    // The joints just position the item; the body itself is not drawn, so the count covers the
    // item's parts alone.
    return Emit(frame, look, StandingBody(), colour);
}

}  // namespace tf

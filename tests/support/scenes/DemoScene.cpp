/*
 * Fills a RenderFrame with a fixed showcase: track, gates, coins, two crowds, a ribbon, confetti,
 * clouds and an optional screen UI. Build clears the frame first and then derives the motion from
 * the time in the options, keeping no state between calls, so equal options give the same picture.
 * AddCharacter and AddPlate add their pieces to the same frame on its behalf.
 */
#include "scenes/DemoScene.h"

#include <cmath>
#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>

#include "render/SceneRenderer.h"
#include "render/SpriteArt.h"

namespace tf {

namespace {

using glm::mat4;
using glm::vec3;
using glm::vec4;

constexpr float kPi = 3.14159265f;

vec4 Rgb(uint32_t hex, float a = 1) {
    // Takes 0xRRGGBB and scales each byte to 0..1: 0x38BFE6 gives 56, 191 and 230, so about 0.22,
    // 0.75 and 0.90.
    return {float((hex >> 16) & 255) / 255.0f, float((hex >> 8) & 255) / 255.0f, float(hex & 255) / 255.0f, a};
}

// Applied to a point from right to left: scale, then pitch, yaw and translation. The coins depend
// on this order, being tipped on edge by the pitch before the yaw spins them about the vertical.
mat4 Trs(const vec3& t, const vec3& s, float yaw = 0, float pitch = 0) {
    mat4 m = glm::translate(mat4(1), t);
    if (yaw != 0) m = glm::rotate(m, yaw, vec3(0, 1, 0));
    if (pitch != 0) m = glm::rotate(m, pitch, vec3(1, 0, 0));
    return glm::scale(m, s);
}

// Small deterministic noise so the demo looks the same on every run.
struct Lcg {
    uint32_t s;
    float Next() {
        // Unsigned overflow wraps at 2^32, which is the modulus this generator relies on.
        s = s * 1664525u + 1013904223u;
        // Only the upper 24 bits are used. A float holds 24 bits exactly, so the largest result
        // stays just below 1 instead of rounding up to it.
        return float(s >> 8) / float(1u << 24);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

}  // namespace

void DemoScene::AddCharacter(RenderFrame& frame, const vec3& feet, float yaw, const vec4& colour, float runPhase,
                             float scale) {
    // Parts are placed in a local space with the feet at the origin and +Z ahead; this one matrix
    // then scales, turns and moves the whole figure.
    const mat4 root = glm::scale(glm::rotate(glm::translate(mat4(1), feet), yaw, vec3(0, 1, 0)), vec3(scale));
    // The legs swing up to 0.6 radians either way. The body is highest, by 0.05, when the swing
    // passes zero, so it bobs twice in each full stride.
    const float swing = std::sin(runPhase) * 0.6f;
    const float bob = std::abs(std::cos(runPhase)) * 0.05f;
    const vec4 dark = vec4(vec3(colour) * 0.72f, 1);
    auto part = [&](MeshKind k, const mat4& local, const vec4& c, uint32_t flags = 0) {
        frame.AddMesh(k, root * local, c, flags);
    };
    // Legs swing from the hips; arms swing against them.
    part(MeshKind::Capsule,
         glm::scale(glm::rotate(glm::translate(mat4(1), {-0.13f, 0.34f, 0}), swing, {1, 0, 0}) *
                        glm::translate(mat4(1), {0, -0.16f, 0}),
                    {0.17f, 0.13f, 0.17f}),
         dark);
    // Read from right to left, the capsule is lowered by 0.16, turned, then lifted to the hip at
    // 0.34. Turning after the lowering puts the pivot at the hip instead of the capsule's centre.
    // The sign is opposite to that of the other leg.
    part(MeshKind::Capsule,
         glm::scale(glm::rotate(glm::translate(mat4(1), {0.13f, 0.34f, 0}), -swing, {1, 0, 0}) *
                        glm::translate(mat4(1), {0, -0.16f, 0}),
                    {0.17f, 0.13f, 0.17f}),
         dark);
    // The torso is the one part given the shadow flag, so a figure costs a single shadow caster.
    part(MeshKind::Capsule, Trs({0, 0.62f + bob, 0}, {0.48f, 0.27f, 0.42f}), colour, MeshCastShadow);
    // The arm on this side takes the opposite sign to the leg below it. The extra 0.25 radians
    // about Z move the arm's centre inward by about 0.035. The shoulders follow the bob, while the
    // hips stay put.
    part(MeshKind::Capsule,
         glm::scale(glm::rotate(glm::translate(mat4(1), {-0.29f, 0.74f + bob, 0}), -swing, {1, 0, 0}) *
                        glm::rotate(mat4(1), 0.25f, {0, 0, 1}) * glm::translate(mat4(1), {0, -0.14f, 0}),
                    {0.13f, 0.12f, 0.13f}),
         colour);
    part(MeshKind::Capsule,
         glm::scale(glm::rotate(glm::translate(mat4(1), {0.29f, 0.74f + bob, 0}), swing, {1, 0, 0}) *
                        glm::rotate(mat4(1), -0.25f, {0, 0, 1}) * glm::translate(mat4(1), {0, -0.14f, 0}),
                    {0.13f, 0.12f, 0.13f}),
         colour);
    part(MeshKind::Sphere, Trs({0, 1.12f + bob, 0}, vec3(0.5f)), colour);
    // Eyes on the forward (+Z) side of the head.
    part(MeshKind::Sphere, Trs({-0.1f, 1.17f + bob, 0.21f}, {0.09f, 0.12f, 0.06f}), Rgb(0x1C2033));
    part(MeshKind::Sphere, Trs({0.1f, 1.17f + bob, 0.21f}, {0.09f, 0.12f, 0.06f}), Rgb(0x1C2033));
}

void DemoScene::AddPlate(RenderFrame& frame, const vec3& anchor, int value, const vec4& colour, float worldPerPixel) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    // The width follows the digit count: 7 gets 92, 42 gets 118 and 120 gets 150 pixels.
    const float w = value >= 100 ? 150.0f : value >= 10 ? 118.0f : 92.0f, h = 78;
    frame.BeginWorldItem(anchor, worldPerPixel);
    UiDrawList& ui = frame.worldUi;
    // Added before the plate so that it lies beneath, shifted 4 to the right and 7 down as a soft
    // shadow. Coordinates inside the world item are pixels around the anchor, which is why the
    // boxes start at minus half their size.
    ui.Rect({-w * 0.5f + 4, -h * 0.5f - 7}, {w, h}, {0.05f, 0.08f, 0.2f, 0.3f}, {.radius = 24, .softness = 8});
    ui.Rect({-w * 0.5f, -h * 0.5f}, {w, h}, colour,
            {.radius = 24,
             .outlineColour = {1, 1, 1, 1},
             .outlineWidth = 6,
             .gradientTop = glm::mix(colour, vec4(1), 0.28f)});
    ui.Text(text, {-w * 0.5f, -h * 0.5f}, {w, h}, 54, {1, 1, 1, 1},
            {.outlineColour = vec4(vec3(colour) * 0.45f, 1),
             .outlineWidth = 4,
             .shadowColour = {0, 0, 0, 0.25f},
             .shadowOffset = {0, -3}});
    frame.EndWorldItem();
}

void DemoScene::Build(RenderFrame& frame, const DemoOptions& o) {
    frame.Clear();
    const float t = o.time;
    CameraDesc& cam = frame.camera;
    cam.viewport = o.viewport;
    cam.fovY = 58;
    cam.LookAt({0, 7.2f, -8.5f}, {0, 0, 15});

    frame.environment = SceneRenderer::DefaultEnvironment();

    // The sea far below the track, and the track itself: light tiles between candy-striped walls.
    frame.AddMesh(MeshKind::Plane, Trs({0, -6, 80}, {600, 1, 600}), Rgb(0x38BFE6));
    const float tile = 3;
    // Fifty tiles of length 3 run from z = -12, behind the camera at -8.5, to z = 138. Adding half
    // a tile turns the start of a tile into its centre.
    for (int i = -4; i < 46; ++i) {
        const float z = float(i) * tile;
        // The centre lies half the 0.5 height below zero, which puts the top of a unit box centred
        // on its origin at y = 0, where the characters' feet are.
        frame.AddMesh(MeshKind::Box, Trs({0, -0.25f, z + tile * 0.5f}, {6, 0.5f, tile}),
                      (i & 1) ? Rgb(0xF7F3EE) : Rgb(0xE8E2EE));
        const vec4 wall = (i & 1) ? Rgb(0xFF6F91) : Rgb(0xFFB0C4);
        frame.AddMesh(MeshKind::RoundedBox, Trs({-3.25f, 0.2f, z + tile * 0.5f}, {0.5f, 1.4f, tile}), wall);
        frame.AddMesh(MeshKind::RoundedBox, Trs({3.25f, 0.2f, z + tile * 0.5f}, {0.5f, 1.4f, tile}), wall);
    }
    frame.AddMesh(MeshKind::Box, Trs({0, -0.75f, 60}, {7, 0.6f, 150}), Rgb(0xC9B8E8));  // underside of the track

    // Gates: a good one and a bad one, glassy panels on white posts.
    const float gateZ = 13;
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -1.5f : 1.5f;
        const vec4 glass = side == 0 ? Rgb(0x3FC4FF, 0.5f) : Rgb(0xFF4F5E, 0.5f);
        // Posts stand at -2.95, -0.05, 0.05 and 2.95. The inner two are 0.22 wide and overlap, so
        // the gates appear to share a middle post.
        for (float px : {x - 1.45f, x + 1.45f})
            frame.AddMesh(MeshKind::RoundedBox, Trs({px, 1.2f, gateZ}, {0.22f, 2.4f, 0.22f}), Rgb(0xFFFFFF));
        frame.AddMesh(MeshKind::Box, Trs({x, 1.1f, gateZ}, {2.7f, 2.0f, 0.08f}), glass, 0).emissive = 0.25f;
        frame.AddMesh(MeshKind::RoundedBox, Trs({x, 2.35f, gateZ}, {3.1f, 0.42f, 0.3f}),
                      side == 0 ? Rgb(0x2FA8F5) : Rgb(0xF5414F));
        frame.BeginWorldItem({x, 2.9f, gateZ}, 0.012f, false);
        frame.worldUi.Text(side == 0 ? "+20" : "-10", {-100, -40}, {200, 80}, 72, {1, 1, 1, 1},
                           {.outlineColour = side == 0 ? Rgb(0x0A6FB8) : Rgb(0xB01F2E),
                            .outlineWidth = 6,
                            .shadowColour = {0, 0, 0, 0.3f},
                            .shadowOffset = {0, -5}});
        frame.EndWorldItem();
    }

    // A line of spinning coins.
    for (int i = 0; i < 6; ++i) {
        // The index shifts the phase, so the bobbing runs along the line as a wave. The last coin
        // is at z = 12, just short of the gates at 13.
        const vec3 p{-1.6f, 0.75f + 0.08f * std::sin(t * 3 + float(i)), 4.0f + float(i) * 1.6f};
        const float spin = t * 2.5f + float(i) * 0.5f;
        frame.AddMesh(MeshKind::Cylinder, Trs(p, {0.62f, 0.06f, 0.62f}, spin, kPi / 2), Rgb(0xF2A81D), MeshCastShadow)
            .emissive = 0.1f;
        // The inner disc is smaller across but thicker, 0.075 against 0.06, so its faces stand out
        // on both sides of the rim. At equal thickness the two surfaces would coincide and
        // flicker.
        frame.AddMesh(MeshKind::Cylinder, Trs(p, {0.44f, 0.075f, 0.44f}, spin, kPi / 2), Rgb(0xFFD447)).emissive =
            0.15f;
        frame.particles.push_back(
            {p + vec3(0.12f, 0.18f, -0.2f), 0.5f, Rgb(0xFFF6C8, 0.8f), 0, 1, ParticleKind::Spark});
    }

    // The player's crowd runs away from the camera; the enemies wait, facing it.
    Lcg rng{7};
    const vec3 crowdCentre{0.6f, 0, 2.5f};
    for (int i = 0; i < o.crowd; ++i) {
        // Each figure turns a further 2.39996 radians, about 137.5 degrees, and the radius grows
        // with the square root: 0 for the first, 1.1 for i = 4, 1.65 for i = 9. This keeps the
        // spacing even for any crowd size; the factor 0.8 below flattens the disc in depth.
        const float a = float(i) * 2.39996f, r = 0.55f * std::sqrt(float(i));  // sunflower packing
        const vec3 p = crowdCentre + vec3(std::cos(a) * r, 0, std::sin(a) * r * 0.8f);
        // The index shifts the stride by 1.3 radians, so neighbours do not step in unison.
        AddCharacter(frame, p, 0, Rgb(0x3F8CFF), t * 9 + float(i) * 1.3f);
        if (o.platePerCharacter) AddPlate(frame, p + vec3(0, 1.9f, 0), 1 + i, Rgb(0x2F7BF5), 0.005f);
    }
    const vec3 enemyCentre{0, 0, 30};
    for (int i = 0; i < o.enemies; ++i) {
        const float a = float(i) * 2.39996f, r = 0.6f * std::sqrt(float(i));
        const vec3 p = enemyCentre + vec3(std::cos(a) * r, 0, std::sin(a) * r * 0.8f);
        // Half a turn makes them face the camera. The phase leaves out the time, so each enemy
        // holds a pose of its own.
        AddCharacter(frame, p, kPi, Rgb(0xFF4D5A), float(i), 1.0f);
        if (o.platePerCharacter) AddPlate(frame, p + vec3(0, 1.9f, 0), 1 + i, Rgb(0xF03A4A), 0.005f);
    }
    // Without a plate for each character, a single plate above each group shows its total.
    if (!o.platePerCharacter) {
        AddPlate(frame, crowdCentre + vec3(0, 2.6f, 0), o.crowd, Rgb(0x2F7BF5));
        AddPlate(frame, enemyCentre + vec3(0, 2.5f, 0), o.enemies, Rgb(0xF03A4A));
    }

    // A sparkling ribbon behind the leader.
    vec3 trail[16];
    // Point 0 sits at the leader and the other fifteen trail back to 8.25 units behind it.
    // Subtracting the time inside the sine makes the waves travel from the leader towards the
    // tail.
    const vec3 lead = crowdCentre + vec3(0, 0.7f, 0.9f);
    for (int i = 0; i < 16; ++i)
        trail[i] = lead + vec3(0.35f * std::sin(float(i) * 0.45f - t * 6), 0.02f * float(i), -0.55f * float(i));
    frame.AddTrail(trail, 16, 0.55f, Rgb(0x7FE0FF, 0.85f), Rgb(0xB57BFF, 0));

    // Confetti drifting over the track.
    const vec4 palette[6] = {Rgb(0xFF4F7A), Rgb(0xFFC629), Rgb(0x3FC4FF), Rgb(0x59D98E), Rgb(0xB57BFF), Rgb(0xFF8A3D)};
    for (int i = 0; i < o.confetti; ++i) {
        ParticleQuad p;
        // Start height and speed vary by piece, and the remainder wraps a fallen one back to the
        // top: a start of 6 at speed 1 gives 9 after 3 seconds, so 2 fallen and a height of 5.
        const float fall = std::fmod(rng.Range(0, 7) + t * rng.Range(0.6f, 1.2f), 7.0f);
        // A piece takes eight random numbers in all, whatever the time or its shape, so it keeps
        // its own path from frame to frame. A draw made for some pieces only would shift the
        // values of those after them.
        p.position = {rng.Range(-3.2f, 3.2f), 7.0f - fall, rng.Range(-1.0f, 22.0f)};
        p.size = rng.Range(0.22f, 0.36f);
        p.colour = palette[i % 6];
        p.rotation = rng.Range(0, 2 * kPi) + t * 2;
        p.tilt = std::cos(rng.Range(0, 2 * kPi) + t * rng.Range(3, 7));
        // Every seventh piece is a star. Since 7 and 6 have no common factor, the stars step
        // through all six colours: pieces 0, 7 and 14 get colours 0, 1 and 2.
        p.shape = (i % 7 == 0) ? ParticleKind::Star : ParticleKind::Confetti;
        frame.particles.push_back(p);
    }

    // Puffy clouds far away, kept out of the fog so they stay white against the sky.
    const vec3 clouds[4] = {{-70, 30, 190}, {60, 44, 210}, {-10, 58, 240}, {95, 26, 170}};
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k < 5; ++k) {
            // The remainder varies the puffs without random numbers: the first cloud gets 4.5,
            // 6.5, 8.5, 4.5 and 6.5. Together with the offsets below, which lower the outer puffs
            // by 3, this gives a rounded outline.
            const float r = 4.5f + 2.0f * float((k * 7 + c) % 3);
            const vec3 p =
                clouds[c] + vec3((float(k) - 2) * 5.5f, float(k % 2) * 2.0f - float(std::abs(k - 2)) * 1.5f, 0);
            frame.AddMesh(MeshKind::Sphere, Trs(p, {r * 2, r * 1.5f, r}), Rgb(0xFFFFFF), MeshNoFog).emissive = 0.35f;
        }
    }

    frame.lights.push_back({{-1.5f, 1.5f, gateZ - 0.5f}, {0.4f, 0.8f, 1.0f}, 4.0f, 0.6f});

    // The screen UI comes last, so leaving here gives the same 3D scene with or without it.
    if (!o.ui) return;
    // Screen UI, laid out for a 540 x 960 portrait screen and scaled to the real one.
    UiDrawList& ui = frame.ui;
    // A height of 1920 gives a scale of 2. Sizes depend on the height alone, while positions start
    // from the centre or an edge of the real width, so another aspect ratio moves the groups apart
    // without stretching them.
    const float s = float(o.viewport.y) / 960.0f;
    const float W = float(o.viewport.x), H = float(o.viewport.y);
    const vec4 white{1, 1, 1, 1}, navy = Rgb(0x1D2B53);
    // Level pill and progress bar.
    ui.Rect({W * 0.5f - 150 * s, H - 118 * s}, {300 * s, 30 * s}, {0.05f, 0.1f, 0.3f, 0.25f},
            {.radius = 15 * s, .softness = 6 * s});
    ui.Rect({W * 0.5f - 150 * s, H - 114 * s}, {300 * s, 26 * s}, Rgb(0xFFFFFF, 0.85f),
            {.radius = 13 * s, .outlineColour = Rgb(0x1D2B53, 0.2f), .outlineWidth = 2 * s});
    // The fill is inset by 4 on each side of the track; 190 of the 292 units available show the
    // level about 65 percent done.
    ui.Rect({W * 0.5f - 146 * s, H - 110 * s}, {190 * s, 18 * s}, Rgb(0x3ED47A),
            {.radius = 9 * s, .gradientTop = Rgb(0x8BF0A8)});
    ui.Circle({W * 0.5f - 158 * s, H - 101 * s}, 24 * s, Rgb(0x3ED47A), white, 4 * s);
    // The text box is 48 wide and starts 24 left of and below the circle's centre, which centres
    // the number on it.
    ui.Text("12", {W * 0.5f - 182 * s, H - 125 * s}, {48 * s, 48 * s}, 24 * s, white,
            {.outlineColour = Rgb(0x1E8A4A), .outlineWidth = 2.5f * s});
    ui.Circle({W * 0.5f + 158 * s, H - 101 * s}, 24 * s, Rgb(0xD8DDE8), white, 4 * s);
    ui.Text("13", {W * 0.5f + 134 * s, H - 125 * s}, {48 * s, 48 * s}, 24 * s, Rgb(0x8A93A8));
    ui.Text("LEVEL 12", {0, H - 78 * s}, {W, 50 * s}, 34 * s, white,
            {.outlineColour = navy,
             .outlineWidth = 3.5f * s,
             .shadowColour = {0, 0, 0.2f, 0.35f},
             .shadowOffset = {0, -4 * s}});
    // Coin counter.
    ui.Rect({W - 146 * s, H - 58 * s}, {130 * s, 40 * s}, {0.05f, 0.08f, 0.25f, 0.35f}, {.radius = 20 * s});
    // The coin hangs over the left end of the pill and ends 110 units from the right edge; the
    // text starts at 112, just clear of it.
    ui.Sprite("coin", {W - 166 * s, H - 66 * s}, {56 * s, 56 * s});
    ui.Text("1,250", {W - 112 * s, H - 58 * s}, {92 * s, 40 * s}, 24 * s, white,
            {.alignX = TextAlign::Start, .shadowColour = {0, 0, 0, 0.35f}, .shadowOffset = {0, -2 * s}});
    // Settings button.
    ui.Circle({44 * s, H - 38 * s}, 26 * s, {0.05f, 0.08f, 0.25f, 0.35f});
    ui.Sprite("gear", {22 * s, H - 60 * s}, {44 * s, 44 * s});
    // Tutorial: a swipe track with the hand on it.
    const float hy = 150 * s;
    ui.Rect({W * 0.5f - 150 * s, hy - 14 * s}, {300 * s, 28 * s}, {0.05f, 0.08f, 0.25f, 0.3f},
            {.radius = 14 * s, .outlineColour = Rgb(0xFFFFFF, 0.9f), .outlineWidth = 3 * s});
    ui.Sprite("arrow", {W * 0.5f + 160 * s, hy - 22 * s}, {44 * s, 44 * s});
    // The same sprite turned by 180 degrees. It spans -204 to -160, mirroring the right arrow at
    // 160 to 204.
    ui.Sprite("arrow", {W * 0.5f - 204 * s, hy - 22 * s}, {44 * s, 44 * s}, white, 180);
    // The hand moves up to 70 units either way, well inside the track's half length of 150.
    const float hx = W * 0.5f + 70 * s * std::sin(t * 2.2f);
    ui.Circle({hx, hy}, 20 * s, Rgb(0xFFFFFF, 0.6f));
    const float handSize = 130 * s;
    // Shifts the sprite so that its fingertip, not its corner, lands on the circle at (hx, hy).
    // The tip is given as fractions of the sprite with y counted from the top, while the box is
    // placed by its bottom edge, hence 1 - y.
    ui.Sprite("hand", {hx - SpriteArt::kHandTip.x * handSize, hy - (1 - SpriteArt::kHandTip.y) * handSize},
              {handSize, handSize});
    ui.Text("SWIPE TO MOVE", {0, 40 * s}, {W, 50 * s}, 34 * s, white,
            {.outlineColour = navy,
             .outlineWidth = 3.5f * s,
             .shadowColour = {0, 0, 0.2f, 0.35f},
             .shadowOffset = {0, -4 * s}});
}

}  // namespace tf

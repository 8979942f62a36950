#pragma once
// RenderFrame: everything the renderer draws in one frame, as plain data.
//
// The scene (or a test, or a benchmark) fills a RenderFrame and hands it to GlesRenderer::Render.
// Nothing here refers to scene objects, so the renderer can be driven without the engine's world.
// A frame is meant to be kept and refilled: Clear() empties every list but keeps its capacity, so
// a steady game allocates nothing here from one frame to the next.
//
// Conventions
//   World space: +X right, +Y up, +Z forward (the engine's convention). A camera looks along its
//   local +Z with +Y up; an identity rotation looks down world +Z.
//   Screen space: pixels, origin at the bottom left, +Y up (as the engine's UI uses them).
//   Colours: RGBA 0..1 as they should appear on screen (no gamma step in the renderer).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tf {

// ---- camera and light ---------------------------------------------------------------------------

// The eye: pose, lens and the size of the picture.
struct CameraDesc {
    glm::vec3 position{0, 3, -6};    // world position
    glm::quat rotation{1, 0, 0, 0};  // maps the camera's local +Z (forward) and +Y (up) into the world
    float fovY = 60;                 // vertical field of view, degrees
    float nearPlane = 0.1f;          // distance of the near clip plane
    float farPlane = 300;            // distance of the far clip plane
    glm::ivec2 viewport{540, 960};   // drawable size in pixels

    // Points the camera from eye at target (up is the world's +Y unless given).
    void LookAt(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up = {0, 1, 0});
    glm::vec3 Forward() const;     // world direction of the camera's +Z
    glm::vec3 Right() const;       // world direction of the camera's +X
    glm::vec3 Up() const;          // world direction of the camera's +Y
    glm::mat4 ViewMatrix() const;  // world -> GL eye space (looking down eye -Z)
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjection() const;
};

// Sky, fog and light for the whole frame.
struct EnvironmentDesc {
    glm::vec4 skyTop{0.33f, 0.67f, 0.98f, 1};      // colour straight up
    glm::vec4 skyHorizon{0.80f, 0.92f, 1.0f, 1};   // colour at the horizon
    glm::vec4 fogColour{0.80f, 0.92f, 1.0f, 1};    // what distant things fade into (usually the horizon)
    float fogStart = 40;                           // distance where fog begins
    float fogEnd = 160;                            // distance where everything is fog colour
    glm::vec3 sunDirection{-0.35f, -0.85f, 0.4f};  // the way sunlight travels (need not be unit length)
    glm::vec3 sunColour{0.62f, 0.59f, 0.54f};      // sun light colour times intensity
    glm::vec3 ambientSky{0.50f, 0.54f, 0.62f};     // ambient from above (a lit top face shows its colour)
    glm::vec3 ambientGround{0.36f, 0.33f, 0.33f};  // ambient from below
    float rimStrength = 0.35f;                     // soft bright edge that gives the toy look
    float groundHeight = 0;                        // world Y where blob shadows of flagged meshes land
    bool sunDisc = true;                           // draw a soft sun glow in the sky
};

// ---- 3D content ---------------------------------------------------------------------------------

// Procedural meshes, all centred on the origin in their own space.
enum class MeshKind : uint8_t {
    Box,         // 1 x 1 x 1 cube
    RoundedBox,  // 1 x 1 x 1 cube with rounded edges (radius 0.15)
    Sphere,      // diameter 1
    Capsule,     // height 2 along Y, diameter 1
    Cylinder,    // height 2 along Y, diameter 1, capped
    Cone,        // height 1 along Y (base at -0.5, tip at +0.5), base diameter 1
    Plane,       // 1 x 1 in XZ, facing +Y
    Disc,        // diameter 1 in XZ, facing +Y
    Count
};

// Per-instance switches.
enum MeshFlags : uint32_t {
    MeshCastShadow = 1u << 0,  // a soft dark blob on the ground under it
    MeshUnlit = 1u << 1,       // colour as given, only fog applies
    MeshNoFog = 1u << 2,       // ignores fog (far scenery that should stay crisp)
};

// One placed mesh.
struct MeshInstance {
    MeshKind mesh = MeshKind::Box;
    glm::mat4 model{1};            // local -> world
    glm::vec4 colour{1, 1, 1, 1};  // alpha < 1 draws it blended after the opaque scene
    uint32_t flags = 0;            // MeshFlags
    float emissive = 0;            // 0 = lit, 1 = glows at its full colour
};

// A blob shadow placed directly (for things whose shape the flag would guess badly).
struct BlobShadow {
    glm::vec3 position{0};  // centre, on the ground
    float radius = 0.5f;    // world radius
    float opacity = 0.35f;  // darkness at the centre
};

// A few lights in the scene besides the sun.
struct PointLight {
    glm::vec3 position{0};
    glm::vec3 colour{1, 1, 1};
    float range = 5;  // light reaches zero here
    float intensity = 1;
};

enum class ParticleKind : uint8_t {
    Square,    // a flat quad
    Circle,    // a soft-edged dot
    Star,      // a five-pointed star
    Confetti,  // a thin paper strip that flutters with its tilt
    Spark,     // a glowing dot, added on top (for shines and hits)
    Coin,      // a gold disc with a rim and a shine (coin bursts)
};

// One billboard particle.
struct ParticleQuad {
    glm::vec3 position{0};
    float size = 0.2f;  // world size of the quad
    glm::vec4 colour{1, 1, 1, 1};
    float rotation = 0;  // radians, in the screen plane
    float tilt = 1;      // 1 = face on, 0 = edge on (confetti turning over)
    ParticleKind shape = ParticleKind::Square;
};

// A ribbon through points, widest and most opaque at the head (the first point).
struct TrailRibbon {
    uint32_t firstPoint = 0;  // into RenderFrame::trailPoints
    uint32_t pointCount = 0;
    float width = 0.3f;  // world width at the head
    glm::vec4 headColour{1, 1, 1, 0.8f};
    glm::vec4 tailColour{1, 1, 1, 0};
    uint32_t firstBand = 0;  // into RenderFrame::trailBands: stripes across the width, left to right
    uint32_t bandCount = 0;  // 0: one colour; else each stripe its colour, at the head-to-tail opacity
};

// ---- UI -----------------------------------------------------------------------------------------

enum class UiKind : uint8_t { Rect, Circle, Sprite, Text, PushClip, PopClip };

enum class TextAlign : uint8_t { Start, Centre, End };  // left/bottom, middle, right/top

// What a text does when it is larger than its rectangle.
enum class TextFit : uint8_t {
    Overflow,  // drawn at its size, spilling over
    Shrink,    // drawn smaller until it fits
    Wrap,      // broken into lines at spaces, then drawn smaller if the lines still do not fit
};

// Only a pie slice of a rect or sprite is drawn (wheel segments, timers), about its centre.
struct RadialFill {
    float amount = 1;         // share of the full turn drawn, 0..1 (1 = all of it)
    float startDegrees = 90;  // where the slice starts: 0 = right, 90 = top, counter-clockwise
    bool clockwise = true;    // which way it grows from there
};

// One UI drawing command. Fill through the UiDrawList helpers rather than by hand.
struct UiCommand {
    UiKind kind = UiKind::Rect;
    glm::vec2 pos{0};                 // bottom-left corner of the rect (circle: its centre)
    glm::vec2 size{0};                // width and height (circle: diameter in both)
    glm::vec4 colour{1, 1, 1, 1};     // fill; for a gradient, the bottom colour; sprite and text tint
    glm::vec4 colourTop{1, 1, 1, 1};  // top colour of a gradient (same as colour when there is none)
    glm::vec4 outlineColour{0, 0, 0, 1};
    float outlineWidth = 0;  // pixels; 0 = none
    float radius = 0;        // corner radius in pixels
    float softness = 0;      // blur of the edge in pixels (soft drop shadows)
    float rotation = 0;      // degrees, counter-clockwise about the centre (rect, sprite)
    float fontSize = 0;      // text: pixel height of the em
    TextAlign alignX = TextAlign::Centre;
    TextAlign alignY = TextAlign::Centre;
    glm::vec4 shadowColour{0, 0, 0, 0};  // text: drop shadow; alpha 0 = none
    glm::vec2 shadowOffset{0, -3};       // text: shadow offset in pixels
    TextFit fit = TextFit::Overflow;     // text: what happens when it is larger than size
    glm::vec4 keepInside{0};             // text: x0, y0, x1, y1 it is shrunk to stay within; none when x1 <= x0
    uint32_t textOffset = 0;             // text or sprite name, in UiDrawList::strings
    uint32_t textLength = 0;
    RadialFill radial = {};  // rect and sprite: the slice drawn
};

// Optional parts of a rect.
struct RectStyle {
    float radius = 0;
    glm::vec4 outlineColour{0, 0, 0, 0};
    float outlineWidth = 0;
    glm::vec4 gradientTop{-1};  // r < 0 = no gradient
    float softness = 0;
    float rotation = 0;
    RadialFill radial = {};  // the slice drawn (all of it by default)
};

// Optional parts of a text.
struct TextStyle {
    TextAlign alignX = TextAlign::Centre;
    TextAlign alignY = TextAlign::Centre;
    glm::vec4 outlineColour{0, 0, 0, 0};
    float outlineWidth = 0;  // pixels at the drawn size
    glm::vec4 shadowColour{0, 0, 0, 0};
    glm::vec2 shadowOffset{0, -3};
    TextFit fit = TextFit::Overflow;
    glm::vec4 keepInside{0};  // x0, y0, x1, y1 in the list's pixels (a screen's edges); none when x1 <= x0
};

// UI in painter's order (later commands on top). Strings live in one shared buffer.
struct UiDrawList {
    std::vector<UiCommand> commands;
    std::string strings;

    void Clear();
    // A rectangle with optional rounded corners, outline, gradient, blur and rotation.
    void Rect(glm::vec2 pos, glm::vec2 size, const glm::vec4& colour, const RectStyle& style = {});
    // A filled circle, optionally outlined.
    void Circle(glm::vec2 centre, float radius, const glm::vec4& colour, const glm::vec4& outlineColour = {0, 0, 0, 0},
                float outlineWidth = 0);
    // A picture from the sprite atlas by name ("coin", "hand", ...), tinted by colour.
    void Sprite(std::string_view name, glm::vec2 pos, glm::vec2 size, const glm::vec4& colour = {1, 1, 1, 1},
                float rotationDegrees = 0, const RadialFill& radial = {});
    // UTF-8 text placed within the rect by the style's alignment.
    void Text(std::string_view text, glm::vec2 pos, glm::vec2 size, float fontSize, const glm::vec4& colour,
              const TextStyle& style = {});
    // Commands between PushClip and PopClip draw only inside the rect (clips nest by intersection).
    void PushClip(glm::vec2 pos, glm::vec2 size);
    void PopClip();

    std::string_view StringOf(const UiCommand& c) const { return {strings.data() + c.textOffset, c.textLength}; }
};

// A piece of UI floating in the world (number plates, health bars), always facing the camera.
// Its commands are in the item's own pixels, centred on the anchor: (0, 0) is the anchor point.
struct WorldUiItem {
    glm::vec3 position{0};        // world anchor
    float worldPerPixel = 0.01f;  // world size of one of the item's pixels (100 px = 1 m by default)
    uint32_t firstCommand = 0;    // into RenderFrame::worldUi.commands
    uint32_t commandCount = 0;
    bool occludable = true;  // hidden behind nearer scene geometry
};

// ---- the frame ----------------------------------------------------------------------------------

struct RenderFrame {
    CameraDesc camera;
    EnvironmentDesc environment;
    std::vector<MeshInstance> meshes;
    std::vector<BlobShadow> shadows;
    std::vector<PointLight> lights;  // the first four are used
    std::vector<ParticleQuad> particles;
    std::vector<TrailRibbon> trails;
    std::vector<glm::vec3> trailPoints;
    std::vector<glm::vec4> trailBands;
    UiDrawList worldUi;  // commands of the world UI items
    std::vector<WorldUiItem> worldItems;
    UiDrawList ui;  // screen UI, drawn last

    void Clear();  // empties every list (keeps capacity); camera and environment stay

    // Adds a mesh; returns it for further changes.
    MeshInstance& AddMesh(MeshKind mesh, const glm::mat4& model, const glm::vec4& colour, uint32_t flags = 0);
    // Adds a trail through the given points (head first).
    void AddTrail(const glm::vec3* points, uint32_t count, float width, const glm::vec4& head, const glm::vec4& tail);
    // Starts a world UI item; commands added to worldUi until EndWorldItem belong to it.
    void BeginWorldItem(const glm::vec3& anchor, float worldPerPixel, bool occludable = true);
    void EndWorldItem();
};

// What the last frame cost.
struct RenderStats {
    int drawCalls = 0;      // glDraw* calls
    int meshInstances = 0;  // mesh instances drawn
    int triangles = 0;      // triangles submitted (instances included)
    int particles = 0;
    int shadows = 0;
    int uiQuads = 0;         // screen and world UI quads
    int glyphUploads = 0;    // glyphs newly rasterised this frame
    int missingSprites = 0;  // sprite names not in the atlas (drawn as nothing)
};

}  // namespace tf

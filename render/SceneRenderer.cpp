/*
 * Translates the engine's live world into a RenderFrame: camera, environment, meshes and
 * characters, effects, lights and UI, in that order. Extract drives the steps and resets the frame
 * and the statistics first. The order matters where steps share data, since a directional light
 * found with the effects overwrites the sun that the environment step set. UI graphics pass
 * through AddGraphic, which maps world corners into the pixels of the target list and issues text,
 * rectangle or picture commands. The viewport size, the found RenderSettings and the sprite names
 * already warned about are kept as members.
 */
#include "render/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleEffect.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "engine/graphics/Trail.h"
#include "engine/motion/Animator.h"
#include "engine/motion/Camera.h"
#include "engine/motion/CameraSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "render/CharacterPoser.h"
#include "render/SpriteArt.h"
#include "render/WornArt.h"

namespace tf {

namespace {

using glm::mat4;
using glm::vec2;
using glm::vec3;
using glm::vec4;

// The renderer's light model saturates near 1.1 on a sunlit top face; scene settings are written
// for a sun of intensity 1 plus ambient, so both are scaled into that range.
constexpr float kSunScale = 0.62f;
// One ambient colour in the settings feeds both values, and the lower ground factor keeps
// undersides darker than tops.
constexpr float kAmbientSkyScale = 1.1f;
constexpr float kAmbientGroundScale = 0.8f;
// Meshes wider than this cast no blob shadow even when asked (track pieces would darken themselves).
constexpr float kMaxShadowFootprint = 3.0f;
constexpr float kPressedScale = 0.94f;  // a held button is drawn pushed in by this much

vec4 ToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }
vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Unpacks 0xRRGGBB into 0..1 with full alpha: 0x3D8EF0 gives 61/255, 142/255 and 240/255, about
// (0.24, 0.56, 0.94).
vec4 Hex(uint32_t hex) {
    return {float((hex >> 16) & 255) / 255.0f, float((hex >> 8) & 255) / 255.0f, float(hex & 255) / 255.0f, 1};
}

MeshKind KindOf(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Box: return MeshKind::Box;
        case PrimitiveMesh::Sphere: return MeshKind::Sphere;
        case PrimitiveMesh::Capsule: return MeshKind::Capsule;
        case PrimitiveMesh::Cylinder: return MeshKind::Cylinder;
        case PrimitiveMesh::Cone: return MeshKind::Cone;
        case PrimitiveMesh::Plane: return MeshKind::Plane;
        case PrimitiveMesh::Disc: return MeshKind::Disc;
        case PrimitiveMesh::RoundedBox: return MeshKind::RoundedBox;
    }
    // Reached only by a value outside the listed enumerators; it is then drawn as a box.
    return MeshKind::Box;
}

ParticleKind KindOf(ParticleShape shape) {
    switch (shape) {
        case ParticleShape::Square: return ParticleKind::Square;
        case ParticleShape::Circle: return ParticleKind::Circle;
        case ParticleShape::Star: return ParticleKind::Star;
        case ParticleShape::Confetti: return ParticleKind::Confetti;
        case ParticleShape::Coin: return ParticleKind::Coin;
    }
    return ParticleKind::Circle;
}

// 0..1 from an instance id, so each character moves a little differently.
float VarietyOf(int32_t id) {
    // The unsigned product wraps, which scatters neighbouring ids, and the shift folds high bits
    // into the low 16 that are kept. Id 0 gives 0 and id 1 gives 17887/65535, about 0.27. The same
    // id gives the same value every frame, so a character's variation does not jump.
    uint32_t h = uint32_t(id) * 2654435761u;
    h ^= h >> 15;
    return float(h & 0xFFFF) / 65535.0f;
}

// A point of a rectangle's corner list mapped into a 2D list space.
vec2 Map(const mat4& m, const Vector3& p) { return vec2(m * vec4(p, 1)); }
// Positive when b lies counter-clockwise from a, negative when clockwise; AddGraphic reads the
// facing of an image from this sign.
float Cross2(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

// ---- look --------------------------------------------------------------------------------------

EnvironmentDesc SceneRenderer::DefaultEnvironment() {
    // Fields not set here, such as the sun and ambient colours, keep the initial values of
    // EnvironmentDesc.
    EnvironmentDesc env;
    env.skyTop = Hex(0x3D8EF0);
    env.skyHorizon = Hex(0xBFE3FF);
    env.fogColour = Hex(0xCBE8FF);
    env.fogStart = 34;
    env.fogEnd = 115;
    env.sunDirection = {-0.45f, -0.8f, 0.55f};
    return env;
}

// ---- extraction --------------------------------------------------------------------------------

void SceneRenderer::Extract(World& world, RenderFrame& frame, glm::ivec2 viewport) {
    // Clearing leaves camera and environment as they were, so the two steps for them must write
    // every field they depend on in each frame.
    frame.Clear();
    stats_ = SceneStats{};
    // At least one pixel each way, so that later divisions and scales by the viewport stay
    // meaningful.
    viewport = glm::max(viewport, glm::ivec2(1));
    ExtractCamera(world, frame, viewport);
    ExtractEnvironment(world, frame);
    ExtractMeshes(world, frame);
    ExtractEffects(world, frame);
    ExtractUi(world, frame, viewport);
}

void SceneRenderer::ExtractCamera(World& world, RenderFrame& frame, glm::ivec2 viewport) {
    CameraDesc& c = frame.camera;
    c.viewport = viewport;
    const CameraSystem* cameras = world.GetSystem<CameraSystem>();
    const Camera* cam = cameras ? cameras->MainCamera() : nullptr;
    // Without a usable camera the scene is still shown, from a fixed point above and behind the
    // origin looking forward. hasCamera then stays false. LookAt sets both position and rotation,
    // so nothing of the last frame's camera remains.
    if (!cam || !cam->isActiveAndEnabled()) {
        c.fovY = 60;
        c.nearPlane = 0.3f;
        c.farPlane = 500;
        c.LookAt({0, 7, -9}, {0, 0, 12});
        return;
    }
    stats_.hasCamera = true;
    const Transform& t = cam->transform();
    c.position = t.position();
    c.rotation = t.rotation();
    // The limits keep the projection valid: the angle stays clear of 0 and 180 degrees, near stays
    // above zero and far lies at least 1 beyond near. Near 0.3 with far 0.2 becomes 0.3 and 1.3.
    c.fovY = std::clamp(cam->fieldOfView, 1.0f, 170.0f);
    c.nearPlane = std::max(cam->nearClipPlane, 0.01f);
    c.farPlane = std::max(cam->farClipPlane, c.nearPlane + 1);
}

void SceneRenderer::ExtractEnvironment(World& world, RenderFrame& frame) {
    EnvironmentDesc& env = frame.environment;
    RenderSettings* s = settings_.Get();
    // The world is searched only when the remembered settings are gone or inactive. A search that
    // finds nothing stores null, so the next frame searches again.
    if (!s || !s->gameObject().activeInHierarchy()) {
        s = static_cast<RenderSettings*>(world.FindObjectOfType(TypeOf<RenderSettings>()));
        settings_ = s;
    }
    // Starts from the defaults each frame, because the frame still holds the last frame's values,
    // including a sun taken from a light that may since have been switched off.
    env = DefaultEnvironment();
    if (s) {
        env.skyTop = ToVec(s->skyTop);
        env.skyHorizon = ToVec(s->skyBottom);
        env.fogColour = ToVec(s->fogColor);
        if (s->fog) {
            env.fogStart = s->fogStart;
            // Keeps the end beyond the start, so the fog range has some width even when the
            // settings give equal or reversed distances.
            env.fogEnd = std::max(s->fogEnd, s->fogStart + 0.01f);
        } else {
            // Fog is switched off by moving its range far out, so there is no separate flag to
            // pass on.
            env.fogStart = 1e5f;
            env.fogEnd = 2e5f;
            env.fogColour = env.skyHorizon;  // what the horizon haze and the clear colour show
        }
        // A zero vector has no direction and could not be normalised; the default direction then
        // stays.
        if (glm::dot(s->sunDirection, s->sunDirection) > 1e-12f) env.sunDirection = s->sunDirection;
        env.sunColour = Rgb(s->sunColor) * s->sunIntensity * kSunScale;
        env.ambientSky = Rgb(s->ambientColor) * kAmbientSkyScale;
        env.ambientGround = Rgb(s->ambientColor) * kAmbientGroundScale;
    }
}

void SceneRenderer::ExtractMeshes(World& world, RenderFrame& frame) {
    const GraphicsSystem* graphics = world.GetSystem<GraphicsSystem>();
    if (!graphics) return;
    const float now = Time::time;
    for (const MeshRenderer* r : graphics->Renderers()) {
        if (!r->isActiveAndEnabled()) continue;
        const mat4 model = r->transform().localToWorldMatrix();
        const vec4 colour = ToVec(r->material.color);
        // A skinned mesh with a known character style is handed to CharacterPoser and skips the
        // plain path below. An unknown style falls through and is drawn as the renderer's
        // primitive mesh.
        if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(r)) {
            const CharacterStyle style = CharacterPoser::StyleFromName(skinned->character);
            if (style != CharacterStyle::Unknown) {
                const float variety = VarietyOf(r->gameObject().GetInstanceID());
                const Animator* anim = r->GetComponentInParent<Animator>();
                CharacterPose pose;
                // The Animator may sit on the object or on a parent. If it is missing, disabled or
                // has no clip, the character stands instead of disappearing.
                if (anim && anim->isActiveAndEnabled() && !anim->CurrentClip().empty()) {
                    pose = CharacterPoser::PoseOf(CharacterPoser::ClipFromName(anim->CurrentClip()),
                                                  anim->NormalizedTime(), variety);
                    // During a transition the previous clip is posed at its own time and mixed in
                    // by the blend weight. At weight 1 the second pose is not computed.
                    if (anim->IsInTransition() && anim->BlendWeight() < 1) {
                        const CharacterPose from =
                            CharacterPoser::PoseOf(CharacterPoser::ClipFromName(anim->PreviousClip()),
                                                   anim->PreviousNormalizedTime(), variety);
                        pose = CharacterPoser::Blend(from, pose, anim->BlendWeight());
                    }
                } else {
                    // The standing phase advances by 1 every 1.2 units of game time. Variety
                    // shifts the start, so characters side by side do not move in step.
                    pose = CharacterPoser::PoseOf(CharacterClip::Stand, now / 1.2f + variety, variety);
                }
                // Up to a few worn pieces, without allocating.
                std::array<WornDraw, 4> wear{};
                // Counts the filled slots. Pieces beyond the fourth are left out, and the span
                // below covers just the filled part.
                size_t worn = 0;
                for (const WornPiece& piece : skinned->wear)
                    if (worn < wear.size()) wear[worn++] = {piece.look, ToVec(piece.color)};
                // Emit adds the character to the frame. The span views the local array above, so
                // it must not be kept after this call.
                CharacterPoser::Emit(frame, model, colour, style, pose, r->material.emission,
                                     std::span<const WornDraw>(wear.data(), worn));
                ++stats_.characters;
                continue;
            }
        }
        uint32_t flags = 0;
        const MeshKind kind = KindOf(r->mesh);
        // Flat shapes lie on or near the ground themselves and get no blob, whatever castShadow
        // says.
        if (r->castShadow && kind != MeshKind::Plane && kind != MeshKind::Disc) {
            // Columns 0 and 2 are the local X and Z axes in world space, so their lengths are the
            // width and depth. A box scaled 2 x 5 x 4 measures 4 and casts nothing; a pole of 1 x
            // 10 x 1 measures 1 and does, as height is ignored.
            const float footprint = std::max(glm::length(vec3(model[0])), glm::length(vec3(model[2])));
            if (footprint < kMaxShadowFootprint) flags |= MeshCastShadow;
        }
        frame.AddMesh(kind, model, colour, flags).emissive = r->material.emission;
        ++stats_.meshes;
    }
}

void SceneRenderer::ExtractEffects(World& world, RenderFrame& frame) {
    const GraphicsSystem* graphics = world.GetSystem<GraphicsSystem>();
    if (!graphics) return;
    for (const ParticleEffect* e : graphics->Effects()) {
        if (!e->isActiveAndEnabled()) continue;
        const ParticleKind kind = KindOf(e->particleShape);
        int index = 0;
        for (const Particle& p : e->particles()) {
            // The share of its life a particle has used, 0 to 1. A lifetime of zero or less counts
            // as fully used, which avoids the division and fades the particle out completely.
            const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
            // Pop in quickly, fade over the last third of the life.
            const float grow = std::min(1.0f, life * 12 + 0.35f);
            // Size starts at 35% and is full once life passes about 0.054. Opacity holds until
            // 0.66, then falls: at life 0.83 it is 1 - 0.17/0.34 = 0.5.
            const float fade = 1 - std::clamp((life - 0.66f) / 0.34f, 0.0f, 1.0f);
            ParticleQuad& q = frame.particles.emplace_back();
            q.position = p.position;
            q.size = p.size * grow;
            q.colour = ToVec(p.color);
            q.colour.a *= fade;
            q.rotation = glm::radians(p.rotation);
            // Confetti swings between face on (1 or -1) and edge on (0) as it ages. The index
            // shifts the phase, so pieces born together do not flip together. Other shapes stay
            // face on.
            q.tilt = kind == ParticleKind::Confetti ? std::cos(p.age * 7.0f + float(index) * 1.7f) : 1.0f;
            q.shape = kind;
            ++index;
        }
        stats_.particles += index;
    }
    for (const Trail* t : graphics->Trails()) {
        // A trail without points is skipped, since the tail colour below reads point 0.
        if (!t->isActiveAndEnabled() || t->pointCount() == 0) continue;
        // The renderer wants the head first: the object now, then the newest point back to the oldest.
        const int n = t->pointCount();
        TrailRibbon& ribbon = frame.trails.emplace_back();
        // The first index is noted before the points go in. With stored points 0, 1, 2 the ribbon
        // runs object, 2, 1, 0, which makes n + 1 = 4 points and keeps the head attached to the
        // moving object.
        ribbon.firstPoint = uint32_t(frame.trailPoints.size());
        frame.trailPoints.push_back(t->transform().position());
        for (int i = n - 1; i >= 0; --i) frame.trailPoints.push_back(t->PointAt(i).position);
        ribbon.pointCount = uint32_t(n + 1);
        ribbon.width = t->width;
        ribbon.headColour = ToVec(t->ColorAt(0));
        // Point 0 is the oldest, so its age gives the colour at the tail, while age 0 gives the
        // head.
        ribbon.tailColour = ToVec(t->ColorAt(t->PointAt(0).age));
        if (!t->bands.empty()) {
            ribbon.firstBand = uint32_t(frame.trailBands.size());
            ribbon.bandCount = uint32_t(t->bands.size());
            for (const Color& b : t->bands) frame.trailBands.push_back(ToVec(b));
        }
        if (t->marks == TrailMarks::Stars && t->markSize > 0) {
            // A star on every markEvery-th point: it keeps to its point, turns, and shrinks and fades with age.
            for (int i = 0; i < n; ++i) {
                const TrailPoint& p = t->PointAt(i);
                // The test uses the point's serial and not its index, because indices shift when
                // old points drop off and the stars would hop along the trail. With markEvery 3,
                // serials 0, 3 and 6 carry stars. The lower limit of 1 avoids a remainder by zero.
                if (p.serial % uint32_t(std::max(1, t->markEvery)) != 0) continue;
                const float life = std::clamp(p.age / t->time, 0.0f, 1.0f);
                ParticleQuad& q = frame.particles.emplace_back();
                q.position = p.position;
                // A star shrinks to 40% of its size over its life. Its opacity falls by the square
                // of life, so halfway it still has 75%.
                q.size = t->markSize * (1 - 0.6f * life);
                q.colour = ToVec(t->markColor);
                q.colour.a *= 1 - life * life;
                // The serial picks one of seven starting angles, so neighbouring stars differ, and
                // age then turns each by 3 radians per unit of time.
                q.rotation = float(p.serial % 7) * 0.9f + p.age * 3;
                q.shape = ParticleKind::Star;
            }
        }
        ++stats_.trails;
    }
    bool sunTaken = false;
    for (const Light* l : graphics->Lights()) {
        if (!l->isActiveAndEnabled()) continue;
        if (l->type == LightType::Directional) {
            // The scene's directional light is its sun.
            if (sunTaken) continue;
            sunTaken = true;
            frame.environment.sunDirection = l->transform().forward();
            frame.environment.sunColour = Rgb(l->color) * l->intensity * kSunScale;
            continue;
        }
        // No limit is applied here. The renderer uses the first four entries, so the order of
        // Lights() decides which ones count.
        PointLight& p = frame.lights.emplace_back();
        p.position = l->transform().position();
        p.colour = Rgb(l->color);
        p.range = l->range;
        p.intensity = l->intensity;
        ++stats_.lights;
    }
}

void SceneRenderer::ExtractUi(World& world, RenderFrame& frame, glm::ivec2 viewport) {
    const UILayout* layout = world.GetSystem<UILayout>();
    if (!layout) return;
    // Kept for AddGraphic, which needs the picture's size for its screen-sized button test and its
    // text margins.
    viewport_ = vec2(viewport);
    // Screen-space UI is laid out for the engine's Screen; the picture may have another size
    // (a replay on a high-density display).
    const vec2 screenScale = vec2(viewport) / vec2(std::max(Screen::width, 1), std::max(Screen::height, 1));
    // World corners of screen UI are in Screen pixels. With Screen at 540 x 960 and a viewport of
    // 1080 x 1920, both axes are doubled.
    const mat4 toScreen = glm::scale(mat4(1), vec3(screenScale, 1));
    for (const Canvas* canvas : layout->Canvases()) {
        if (!canvas->isActiveAndEnabled() || canvas->graphics().empty()) continue;
        ++stats_.canvases;
        if (canvas->IsWorldSpace()) {
            const Transform& t = canvas->transform();
            // The canvas's vertical scale serves as the world size of one item pixel. Zero is
            // skipped before BeginWorldItem, because it would be a divisor below and the canvas
            // matrix would have no inverse.
            const float worldPerUnit = std::abs(t.lossyScale().y);
            if (worldPerUnit <= 0) continue;
            const mat4 toLocal = t.worldToLocalMatrix();
            frame.BeginWorldItem(t.position(), worldPerUnit);
            bool backing = true;  // the bottom graphic is the plate itself
            for (const Graphic* g : canvas->graphics()) {
                if (!g->isActiveAndEnabled()) continue;
                // In the canvas's local space one unit is one item pixel. Dividing by the canvas
                // scale leaves just the graphic's own scale: 0.02 on a canvas of 0.01 gives 2, so
                // its font and radius double.
                AddGraphic(*g, frame.worldUi, toLocal, g->WorldScale() / worldPerUnit, true, backing);
                backing = false;
            }
            // Must come after the last graphic and before the next world canvas begins, as it
            // counts the commands added since the start.
            frame.EndWorldItem();
            ++stats_.worldItems;
        } else {
            // Corners are scaled on both axes, but fonts, outlines and radii need a single factor
            // and follow the height.
            for (const Graphic* g : canvas->graphics())
                if (g->isActiveAndEnabled())
                    AddGraphic(*g, frame.ui, toScreen, g->WorldScale() * screenScale.y, false, false);
        }
    }
}

bool SceneRenderer::KnownSprite(std::string_view name) {
    // A name is known if it is in the picture list, or if it has the worn-item prefix and the rest
    // resolves to a slot. False makes AddGraphic draw a rectangle.
    for (std::string_view n : SpriteArt::Names())
        if (n == name) return true;
    if (name.starts_with(WornArt::kIconPrefix) &&
        WornArt::SlotOf(name.substr(WornArt::kIconPrefix.size())) != WornSlot::None)
        return true;
    // Each unknown name is remembered and reported once; without this the log would get the same
    // warning every frame.
    if (std::find(warnedSprites_.begin(), warnedSprites_.end(), name) == warnedSprites_.end()) {
        warnedSprites_.emplace_back(name);
        Log::Warning("render: no picture named '" + std::string(name) + "'; drawing a plain rectangle (pictures: " +
                     [] {
                         // Joins the picture names with commas. It runs only when a warning is
                         // written, so the usual path builds no string.
                         std::string all;
                         for (std::string_view n : SpriteArt::Names())
                             all += (all.empty() ? "" : ", ") + std::string(n);
                         return all;
                     }() +
                     ")");
    }
    return false;
}

void SceneRenderer::AddGraphic(const Graphic& g, UiDrawList& list, const mat4& toList, float unitScale, bool world,
                               bool backing) {
    Color effective = g.EffectiveColor();
    vec4 colour = ToVec(effective);
    // Practically invisible graphics are dropped before any corner work and are not counted in the
    // statistics.
    if (colour.a <= 0.002f) return;
    const auto corners = g.WorldCorners();
    // Corners run bottom left, top left, top right, bottom right. Three of them fix the position,
    // both edges and the facing.
    vec2 bl = Map(toList, corners[0]), tl = Map(toList, corners[1]), br = Map(toList, corners[3]);

    // A held button (or anything inside one) is drawn pushed in about the button's centre; not a
    // screen-sized one (a "tap anywhere" catcher), which would pull the whole screen in.
    if (const Selectable* s = g.GetComponentInParent<Selectable>(); s && s->IsPressed() && s->IsInteractable()) {
        // If the Selectable has no RectTransform the corners are all zero; the check on rt below
        // then leaves the graphic as it is.
        const auto* rt = dynamic_cast<const RectTransform*>(&s->transform());
        const auto sc = rt ? UILayout::WorldCorners(*rt) : std::array<Vector3, 4>{};
        const vec2 extent = glm::abs(Map(toList, sc[2]) - Map(toList, sc[0]));
        // More than 40% of the picture's area counts as screen-sized: at 540 x 960 that is 207360
        // square pixels, so a 540 x 400 button is not pushed in. Canvases in the world are exempt,
        // as their pixels do not compare with the viewport.
        const bool screenSized = !world && extent.x * extent.y > 0.4f * viewport_.x * viewport_.y;
        if (rt && !screenSized) {
            // Scaling about the button's centre, and not the graphic's own, keeps label and icon
            // in place relative to the button. A corner 100 pixels from it moves to 94.
            const vec2 centre = (Map(toList, sc[0]) + Map(toList, sc[2])) * 0.5f;
            bl = centre + (bl - centre) * kPressedScale;
            tl = centre + (tl - centre) * kPressedScale;
            br = centre + (br - centre) * kPressedScale;
            // Fonts, outlines and radii are multiplied by unitScale, so they shrink along with the
            // corners.
            unitScale *= kPressedScale;
        }
    }

    vec2 ux = br - bl, uy = tl - bl;
    float w = glm::length(ux), h = glm::length(uy);
    // Too thin to see, and the divisions below need lengths above zero.
    if (w < 0.01f || h < 0.01f) return;
    ux /= w;
    uy /= h;
    // The angle of the bottom edge, counter-clockwise from the list's +X. A tiny error from the
    // matrices still counts as upright.
    const float rotation = glm::degrees(std::atan2(ux.y, ux.x));
    const bool upright = std::abs(rotation) < 0.01f;
    ++stats_.graphics;

    if (const auto* text = dynamic_cast<const Text*>(&g)) {
        if (text->text.empty()) return;
        TextStyle style;
        const int hx = text->HorizontalAlignment(), vy = text->VerticalAlignment();
        // Horizontal 0, 1, 2 means left, centre, right. Vertical 0 is the top, which is End here
        // because the list's Y points up.
        style.alignX = hx == 0 ? TextAlign::Start : hx == 2 ? TextAlign::End : TextAlign::Centre;
        style.alignY = vy == 0 ? TextAlign::End : vy == 2 ? TextAlign::Start : TextAlign::Centre;
        if (text->outlineWidth > 0) {
            style.outlineColour = ToVec(text->outlineColor);
            // The outline takes on the text's opacity, so both fade together.
            style.outlineColour.a *= colour.a;
            style.outlineWidth = text->outlineWidth * unitScale;
        }
        const float px = text->fontSize * unitScale;
        if (style.outlineWidth > 0 || world) {
            // Display text (outlined, or floating in the scene) sits on a soft drop shadow.
            style.shadowColour = {0.02f, 0.04f, 0.15f, 0.3f * colour.a};
            // The shadow drops by 6% of the font size, but at least one pixel: 3 at size 50, 1 at
            // size 10.
            style.shadowOffset = {0, -std::max(1.0f, 0.06f * px)};
        }
        style.fit = text->fit == TextFitMode::Wrap     ? TextFit::Wrap
                    : text->fit == TextFitMode::Shrink ? TextFit::Shrink
                                                       : TextFit::Overflow;
        // A screen's text stays a little inside its edges, whatever its rectangle does.
        if (!world && upright) {
            // The margin is 1.5% of the shorter side, 8.1 pixels at 540 x 960. Text in the world
            // has no screen edges to keep to, so it gets no limit.
            const float margin = 0.015f * std::min(viewport_.x, viewport_.y);
            style.keepInside = {margin, margin, viewport_.x - margin, viewport_.y - margin};
        }
        // The centre is found along the turned edges, then half the size is taken off along the
        // list's axes, since Text expects an unturned rectangle.
        const vec2 centre = bl + ux * (w * 0.5f) + uy * (h * 0.5f);
        list.Text(text->text, centre - vec2(w, h) * 0.5f, {w, h}, px, colour, style);
        return;
    }

    const auto* image = dynamic_cast<const Image*>(&g);
    if (!image) return;
    if (image->side != ImageSide::Both) {
        // Turned away from the viewer, its corners run the other way round on screen.
        const bool back = Cross2(br - bl, tl - bl) < 0;
        // A one-sided image is drawn only when the side showing is its own, so a front and a back
        // image on one card take turns as it flips.
        if (back != (image->side == ImageSide::Back)) return;
    }
    // A filled image keeps fillAmount of its rectangle, from its fill origin; a radial fill keeps
    // a pie slice starting at the bottom, right, top or left.
    vec2 fillBl = bl;
    float fw = w, fh = h;
    RadialFill radial;
    const float fill = image->EffectiveFill();
    if (image->imageType == ImageType::Filled && fill < 1) {
        // Nothing is left to draw at zero. At 1 or more this whole block is skipped and the full
        // rectangle stays.
        if (fill <= 0) return;
        if (image->fillMethod == FillMethod::Horizontal) {
            // Origin 1 fills from the far end, so the start moves along the edge. A width of 200
            // filled to 0.25 keeps 50, starting at 150; other origins keep the first 50.
            if (image->fillOrigin == 1) fillBl += ux * (w * (1 - fill));
            fw = w * fill;
        } else if (image->fillMethod == FillMethod::Vertical) {
            if (image->fillOrigin == 1) fillBl += uy * (h * (1 - fill));
            fh = h * fill;
        } else {
            // Start angles for origins 0 to 3: bottom, right, top, left. The clamp keeps an odd
            // origin inside the table. Width and height stay full, because the slice is cut by the
            // radial fill.
            static constexpr float kStart[4] = {-90, 0, 90, 180};
            radial.amount = fill;
            radial.startDegrees = kStart[std::clamp(image->fillOrigin, 0, 3)];
            radial.clockwise = image->fillClockwise;
        }
    }
    const float radius = image->cornerRadius * unitScale;
    // KnownSprite is asked only when a sprite is set, so plain rectangles cause no warning.
    const bool sprite = image->sprite && KnownSprite(image->sprite.name);
    if (!sprite) {
        // A command holds the unturned corner and turns about the centre, so the centre comes
        // first. A 100 x 20 bar turned 90 degrees with its corner at (0, 0) has its centre at
        // (-10, 50), which gives pos (-60, 40).
        const vec2 centre = fillBl + ux * (fw * 0.5f) + uy * (fh * 0.5f);
        const vec2 pos = centre - vec2(fw, fh) * 0.5f;
        RectStyle style;
        style.radius = radius;
        style.rotation = rotation;
        style.radial = radial;
        // The top colour is mixed 22% towards white, so a channel of 0.5 becomes 0.61.
        // Square-cornered or see-through shapes, such as dimming layers, stay flat.
        if (radius > 0 && colour.a > 0.95f) {
            // Rounded solid shapes (buttons, bars, plates) get the toy look: lit from above.
            style.gradientTop = vec4(glm::mix(vec3(colour), vec3(1), 0.22f), colour.a);
            if (backing) {
                // A plate floating in the scene: a soft shadow under it and a white rim.
                const float rim = std::max(2.0f, 0.08f * std::min(fw, fh));
                RectStyle shadow{.radius = radius, .softness = rim * 1.3f, .rotation = rotation};
                // Added before the plate, because later commands cover earlier ones. For a shorter
                // side of 100 the rim is 8, so the shadow lies 4.8 to the right and 8.8 down with
                // a blur of 10.4.
                list.Rect(pos + vec2(rim * 0.6f, -rim * 1.1f), {fw, fh}, {0.05f, 0.08f, 0.2f, 0.3f}, shadow);
                style.outlineColour = {1, 1, 1, 1};
                style.outlineWidth = rim;
            }
        }
        list.Rect(pos, {fw, fh}, colour, style);
        return;
    }
    // Pictures are square: fit one inside the rectangle when asked to keep its aspect.
    float sw = w, sh = h;
    vec2 spriteBl = bl;
    if (image->preserveAspect) {
        // The spare length is split evenly: in a 200 x 100 rectangle the picture is 100 x 100 and
        // starts 50 along the bottom edge.
        const float side = std::min(w, h);
        spriteBl += ux * ((w - side) * 0.5f) + uy * ((h - side) * 0.5f);
        sw = sh = side;
    }
    // Clipping leaves the picture at full size and reveals part of it, where a smaller size would
    // squeeze it. The clip rectangle cannot be turned, hence the upright condition.
    const bool clipped = (fw < w || fh < h) && upright;
    if (clipped) list.PushClip(fillBl, {fw, fh});
    if (!upright && (fw < w || fh < h)) {
        // A turned, partly filled picture cannot be clipped upright: shrink it instead.
        spriteBl = fillBl;
        // This also overrides the square fit above: the whole picture is pressed into the filled
        // part.
        sw = fw;
        sh = fh;
    }
    const vec2 centre = spriteBl + ux * (sw * 0.5f) + uy * (sh * 0.5f);
    list.Sprite(image->sprite.name, centre - vec2(sw, sh) * 0.5f, {sw, sh}, colour, rotation, radial);
    // Uses the same condition as the push, so the clips stay balanced for the commands that
    // follow.
    if (clipped) list.PopClip();
}

}  // namespace tf

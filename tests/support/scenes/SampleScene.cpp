#include "scenes/SampleScene.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleEffect.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "engine/motion/Animator.h"
#include "engine/motion/AnimatorController.h"
#include "engine/motion/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "render/SceneRenderer.h"

namespace tf {

namespace {

// Reads 0xRRGGBB and scales each byte to 0..1 with no gamma conversion; alpha comes separately.
// 0x38BFE6 gives about (0.22, 0.75, 0.90).
Color Hex(uint32_t hex, float a = 1) {
    return {float((hex >> 16) & 255) / 255.0f, float((hex >> 8) & 255) / 255.0f, float(hex & 255) / 255.0f, a};
}

// The number colours of the game's merging runner, from 2 upwards.
Color PowerColour(int value) {
    static const uint32_t kColours[] = {0x3F8CFF, 0x2FC4A8, 0x8BD448, 0xFFC629, 0xFF8A3D,
                                        0xFF4D5A, 0xE84393, 0xA55EEA, 0x5B6CFF, 0x1FB5D8};
    // Halving counts the steps down to 2: 8 becomes 4, then 2, so index ends at 2. The cap of 9
    // keeps the lookup inside the table, so 1024 and everything above it share the last colour,
    // and values of 2 or less take the first.
    int index = 0;
    while (value > 2 && index < 9) value /= 2, ++index;
    return Hex(kColours[index]);
}

// Position and scale are local to parent; a null parent makes a root object. Shadows are off
// unless asked for, and only the coins ask.
GameObject* Mesh(World& w, const char* name, PrimitiveMesh mesh, const Vector3& pos, const Vector3& scale,
                 const Color& colour, Transform* parent = nullptr, bool shadow = false) {
    GameObject* go = w.CreateObject(name, parent);
    go->transform().SetLocalPosition(pos);
    go->transform().SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->material.color = colour;
    r->castShadow = shadow;
    return go;
}

// The cast is unchecked, so go must have been created with true as the third argument of
// CreateObject, as Element, Plate and the health bar do.
RectTransform& RectOf(GameObject* go) { return static_cast<RectTransform&>(go->transform()); }

GameObject* Element(World& w, const char* name, Transform& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos,
                    Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
    GameObject* go = w.CreateObject(name, &parent, true);
    RectTransform& rt = RectOf(go);
    rt.SetAnchorMin(anchorMin);
    rt.SetAnchorMax(anchorMax);
    rt.SetAnchoredPosition(pos);
    rt.SetSizeDelta(size);
    rt.SetPivot(pivot);
    return go;
}

// Anchors at opposite corners with a zero size delta stretch the text over its whole parent, so
// the alignment places it there. The returned pointer lets a caller override these defaults, as
// the coin counter does with its alignment.
Text* Label(World& w, Transform& parent, const std::string& text, float fontSize, const Color& outline,
            float outlineWidth) {
    GameObject* go = Element(w, "Text", parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->color = Color::White();
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    t->bold = true;
    t->outlineColor = outline;
    t->outlineWidth = outlineWidth;
    // Labels lie on top of buttons and must not be raycast targets in their place.
    t->raycastTarget = false;
    return t;
}

// A number plate: a world-space canvas floating over a character.
void Plate(World& w, Transform& owner, float height, int value, const Color& colour) {
    GameObject* go = w.CreateObject("Plate", &owner, true);
    go->transform().SetLocalPosition({0, height, 0});
    go->transform().SetLocalScale(Vector3(0.01f));
    auto* canvas = go->AddComponent<Canvas>();
    canvas->renderMode = CanvasRenderMode::WorldSpace;
    const std::string text = std::to_string(value);
    RectOf(go).SetSizeDelta({text.size() >= 3 ? 150.0f : text.size() == 2 ? 118.0f : 92.0f, 78});
    auto* bg = Element(w, "Image", go->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Image>();
    bg->color = colour;
    bg->cornerRadius = 24;
    bg->raycastTarget = false;
    Label(w, go->transform(), text, 54, Color{colour.r * 0.45f, colour.g * 0.45f, colour.b * 0.45f, 1}, 4);
}

GameObject* Character(World& w, const char* name, const char* style, const Vector3& pos, float yawDegrees, float scale,
                      const Color& colour, std::string_view clip, bool loop, float length) {
    GameObject* go = w.CreateObject(name);
    go->transform().SetLocalPosition(pos);
    go->transform().SetLocalEulerAngles({0, yawDegrees, 0});
    go->transform().SetLocalScale(Vector3(scale));
    auto* anim = go->AddComponent<Animator>();
    // Each character gets its own controller with a single state, so changing the clip or length
    // for one does not touch another.
    anim->SetController(SampleScene::ClipController(clip, loop, length));
    auto* body = go->AddComponent<SkinnedMeshRenderer>();
    body->character = style;
    body->material.color = colour;
    return go;
}

}  // namespace

// The controller is filled through a mutable pointer and handed out as const. The source holds
// only the clip name, so controllers for the same clip carry the same source even when loop or
// length differ.
std::shared_ptr<const AnimatorController> SampleScene::ClipController(std::string_view clip, bool loop, float length) {
    auto c = std::make_shared<AnimatorController>();
    c->source = "sample:" + std::string(clip);
    AnimatorState s;
    s.name = std::string(clip);
    s.clip = std::string(clip);
    s.loop = loop;
    s.length = length;
    c->states.push_back(s);
    // Finish comes after the last state is added, so that it sees the complete list.
    c->Finish();
    return c;
}

void SampleScene::Build(World& w, const SampleOptions& o) {
    // Camera high behind the runner, looking down the track.
    GameObject* cam = w.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetLocalPosition({0, 7.2f, -8.5f + o.runnerZ - 2.5f});
    cam->transform().LookAt(Vector3(0, 0, 15 + o.runnerZ - 2.5f));
    cam->AddComponent<Camera>()->fieldOfView = 58;

    // The renderer's own sky and fog, held in settings as a level would hold them.
    const EnvironmentDesc env = SceneRenderer::DefaultEnvironment();
    auto colour = [](const glm::vec4& c) { return Color{c.r, c.g, c.b, c.a}; };
    auto* settings = w.CreateObject("Environment")->AddComponent<RenderSettings>();
    settings->skyTop = colour(env.skyTop);
    settings->skyBottom = colour(env.skyHorizon);
    settings->fogColor = colour(env.fogColour);
    settings->fogStart = env.fogStart;
    settings->fogEnd = env.fogEnd;
    settings->sunDirection = env.sunDirection;

    // The sea far below, and the track: light tiles between candy-striped walls.
    Mesh(w, "Sea", PrimitiveMesh::Plane, {0, -6, 80}, {600, 1, 600}, Hex(0x38BFE6));
    GameObject* track = w.CreateObject("Track");
    const float tile = 3;
    for (int i = -4; i < 46; ++i) {
        const float z = float(i) * tile + tile * 0.5f;
        Mesh(w, "Tile", PrimitiveMesh::Box, {0, -0.25f, z}, {6, 0.5f, tile}, (i & 1) ? Hex(0xF7F3EE) : Hex(0xE8E2EE),
             &track->transform());
        const Color wall = (i & 1) ? Hex(0xFF6F91) : Hex(0xFFB0C4);
        Mesh(w, "Wall", PrimitiveMesh::RoundedBox, {-3.25f, 0.2f, z}, {0.5f, 1.4f, tile}, wall, &track->transform());
        Mesh(w, "Wall", PrimitiveMesh::RoundedBox, {3.25f, 0.2f, z}, {0.5f, 1.4f, tile}, wall, &track->transform());
    }
    for (int i = 0; i < 6; ++i) {
        GameObject* coin = Mesh(w, "Coin", PrimitiveMesh::Cylinder, {-1.6f, 0.75f, 5.0f + float(i) * 1.6f},
                                {0.62f, 0.06f, 0.62f}, Hex(0xF2A81D), nullptr, true);
        coin->transform().SetLocalEulerAngles({90, float(i) * 30, 0});
        coin->GetComponent<MeshRenderer>()->material.emission = 0.1f;
    }
    GameObject* lamp = w.CreateObject("Lamp");
    lamp->transform().SetLocalPosition({-1.5f, 1.5f, 12.5f});
    auto* light = lamp->AddComponent<Light>();
    light->color = {0.4f, 0.8f, 1.0f, 1};
    light->range = 4;
    light->intensity = 0.6f;

    // The runner with its plate; enemies waiting with theirs.
    GameObject* runner =
        Character(w, "Player", "runner", {0.3f, 0, o.runnerZ}, 0, 1, PowerColour(8), "run", true, 0.6f);
    Plate(w, runner->transform(), 2.2f, 8, PowerColour(8));
    for (int i = 0; i < o.enemies; ++i) {
        const int value = 2 << (i % 6);
        const Vector3 p{(i % 3 - 1) * 1.8f, 0, 14.0f + float(i) * 4.5f};
        GameObject* enemy = Character(w, "Enemy", "enemy", p, 180, 1, PowerColour(value), "idle", true, 0.9f);
        Plate(w, enemy->transform(), 2.2f, value, PowerColour(value));
    }

    // The boss with a health bar, and the troop formed in front of it.
    const float bossZ = 100;
    GameObject* boss = Character(w, "Boss", "boss", {0, 0, bossZ}, 180, 2.4f, Hex(0x7A3FD1), "idle", true, 1.0f);
    {
        GameObject* bar = w.CreateObject("HealthBar", &boss->transform(), true);
        bar->transform().SetLocalPosition({0, 1.75f, 0});
        bar->transform().SetLocalScale(Vector3(0.01f / 2.4f));
        bar->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
        RectOf(bar).SetSizeDelta({220, 34});
        auto* back = Element(w, "Back", bar->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Image>();
        back->color = Hex(0x2B2F45, 0.85f);
        back->cornerRadius = 17;
        auto* fill = Element(w, "Fill", bar->transform(), {0, 0}, {1, 1}, {0, 0}, {-8, -8})->AddComponent<Image>();
        fill->color = Hex(0xFF4D5A);
        fill->cornerRadius = 13;
        fill->imageType = ImageType::Filled;
        fill->fillAmount = 0.6f;
    }
    const char* troopClips[] = {"run", "punch", "chicken", "stand"};
    for (int i = 0; i < o.attackers; ++i) {
        const int row = i / 10, column = i % 10;
        const Vector3 p{(float(column) - 4.5f) * 0.55f, 0, bossZ - 6.0f - float(row) * 0.6f};
        const char* clip = troopClips[i % 4];
        GameObject* a = Character(w, "Attacker", "attacker", p, 0, 0.7f, PowerColour(8), clip,
                                  std::string_view(clip) != "punch", 0.6f);
        if (o.platePerAttacker) Plate(w, a->transform(), 2.0f, 2, PowerColour(2));
    }

    if (o.confetti > 0) {
        GameObject* burst = w.CreateObject("Confetti");
        burst->transform().SetLocalPosition({0, 6, o.runnerZ + 7.5f});
        burst->transform().SetLocalEulerAngles({-90, 0, 0});
        auto* e = burst->AddComponent<ParticleEffect>();
        e->looping = true;
        e->duration = 3;
        e->bursts = {{0, o.confetti}};
        e->maxParticles = o.confetti * 2;
        e->startSpeed = {1, 4};
        e->startLifetime = {2.6f, 3.0f};
        e->startSize = {0.22f, 0.36f};
        e->startSpin = {-180, 180};
        e->gravity = 2;
        e->shape = EmitterShape::Box;
        e->boxSize = {6, 14, 1};
        e->particleShape = ParticleShape::Confetti;
        e->colors = {Hex(0xFF4F7A), Hex(0xFFC629), Hex(0x3FC4FF), Hex(0x59D98E), Hex(0xB57BFF), Hex(0xFF8A3D)};
    }

    if (!o.screenUi) return;
    GameObject* ui = w.CreateObject("Canvas", nullptr, true);
    ui->AddComponent<Canvas>();
    const Color navy = Hex(0x1D2B53);
    Label(w, Element(w, "LevelText", ui->transform(), {0, 1}, {1, 1}, {0, -130}, {0, 110})->transform(), "LEVEL 12", 68,
          navy, 7);
    GameObject* coins = Element(w, "Coins", ui->transform(), {1, 1}, {1, 1}, {-40, -40}, {260, 80}, {1, 1});
    auto* pill = coins->AddComponent<Image>();
    pill->color = Color{0.05f, 0.08f, 0.25f, 0.35f};
    pill->cornerRadius = 40;
    auto* coinIcon =
        Element(w, "Icon", coins->transform(), {0, 0.5f}, {0, 0.5f}, {0, 0}, {112, 112})->AddComponent<Image>();
    coinIcon->sprite.name = "coin";
    coinIcon->preserveAspect = true;
    Label(w, coins->transform(), "1,250", 48, navy, 0)->alignment = TextAnchor::MiddleRight;
    GameObject* settingsButton = Element(w, "SettingsButton", ui->transform(), {0, 1}, {0, 1}, {88, -76}, {104, 104});
    auto* gear = settingsButton->AddComponent<Image>();
    gear->sprite.name = "gear";
    settingsButton->AddComponent<Button>();
    GameObject* play = Element(w, "PlayButton", ui->transform(), {0.5f, 0}, {0.5f, 0}, {0, 260}, {520, 150});
    auto* playImage = play->AddComponent<Image>();
    playImage->color = Hex(0x3ED47A);
    playImage->cornerRadius = 60;
    play->AddComponent<Button>();
    Label(w, play->transform(), "TAP TO PLAY", 60, Hex(0x1E8A4A), 5);
}

}  // namespace tf

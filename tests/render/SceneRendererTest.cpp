// SceneRenderer reading a World into a RenderFrame (no GL needed): the camera and the look, what
// is drawn and what is not, characters posed from their animators, effects, and the UI in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleEffect.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "engine/graphics/Trail.h"
#include "engine/motion/Animator.h"
#include "engine/motion/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "render/CharacterPoser.h"
#include "render/SceneRenderer.h"
#include "scenes/SampleScene.h"

namespace tf {
namespace {

// Builds small scenes in a real World, extracts them and checks the lists in the resulting frame.
// A test creates objects, ticks when something has to move with time, calls Extract, then compares
// camera, meshes, particles, trails or UI commands with numbers worked out by hand or with the
// results of the engine and the poser themselves. The helpers Mesh, Element and ScreenCanvas build
// objects whose place on the screen or in the scene is easy to compute. World, scene renderer and
// frame belong to a single test, but Screen and Input are global and are set again in SetUp.
constexpr glm::ivec2 kView{540, 960};

class SceneRendererTest : public testing::Test {
protected:
    void SetUp() override {
        Screen::width = kView.x;
        Screen::height = kView.y;
        Input::Reset();
        RegisterEngineTypes();
        world_ = std::make_unique<World>();
        InstallEngineSystems(*world_);
    }
    void TearDown() override {
        world_->Shutdown();
        world_.reset();
    }
    World& world() { return *world_; }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) world_->Tick(1 / 60.f);
    }
    const RenderFrame& Extract(glm::ivec2 viewport = kView) {
        UILayout::Refresh(world());
        scene_.Extract(world(), frame_, viewport);
        return frame_;
    }
    MeshRenderer* Mesh(const char* name, PrimitiveMesh mesh, Vector3 pos, Vector3 scale = Vector3(1),
                       Transform* parent = nullptr) {
        GameObject* go = world().CreateObject(name, parent);
        go->transform().SetLocalPosition(pos);
        go->transform().SetLocalScale(scale);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        return r;
    }
    GameObject* Element(const char* name, Transform& parent, Vector2 pos, Vector2 size) {
        GameObject* go = world().CreateObject(name, &parent, true);
        auto& rt = static_cast<RectTransform&>(go->transform());
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition(pos);
        rt.SetSizeDelta(size);
        return go;
    }
    // A runner at (1, 0, 6) with a 150x70 world-space plate 2.5 above it, at 0.01 units a pixel,
    // and the plate's background element.
    std::pair<GameObject*, GameObject*> NumberPlate() {
        GameObject* runner = world().CreateObject("Runner");
        runner->transform().SetLocalPosition({1, 0, 6});
        GameObject* plate = world().CreateObject("Plate", &runner->transform(), true);
        plate->transform().SetLocalPosition({0, 2.5f, 0});
        plate->transform().SetLocalScale(Vector3(0.01f));
        plate->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
        static_cast<RectTransform&>(plate->transform()).SetSizeDelta({150, 70});
        GameObject* back = world().CreateObject("Back", &plate->transform(), true);
        static_cast<RectTransform&>(back->transform()).SetSizeDelta({150, 70});
        return {plate, back};
    }
    Canvas* ScreenCanvas(float scale = 1) {
        auto* c = world().CreateObject("Canvas", nullptr, true)->AddComponent<Canvas>();
        c->scaleMode = CanvasScaleMode::ConstantPixelSize;
        c->scaleFactor = scale;
        return c;
    }

    std::unique_ptr<World> world_;
    SceneRenderer scene_;
    RenderFrame frame_;
};

// ---- camera and look -------------------------------------------------------------------------------

TEST_F(SceneRendererTest, TheMainCameraAndTheSceneSettingsSetTheView) {
    // An empty world comes first: without a camera or settings the defaults must hold.
    Extract();
    EXPECT_FALSE(scene_.Stats().hasCamera);
    EXPECT_EQ(frame_.environment.skyTop, SceneRenderer::DefaultEnvironment().skyTop) << "the showcase sky by default";

    GameObject* cam = world().CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetLocalPosition({1, 6, -8});
    cam->transform().SetLocalEulerAngles({25, 10, 0});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 48;
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 250;
    auto* settings = world().CreateObject("Look")->AddComponent<RenderSettings>();
    settings->skyTop = {0.1f, 0.2f, 0.9f, 1};
    settings->skyBottom = {0.7f, 0.8f, 1, 1};
    settings->fogColor = {0.6f, 0.7f, 0.8f, 1};
    settings->fogStart = 20;
    settings->fogEnd = 90;
    settings->sunColor = {1, 1, 1, 1};
    settings->sunIntensity = 2;

    // A viewport unlike kView shows that the size comes from the argument and not from Screen.
    const RenderFrame& f = Extract({300, 400});
    EXPECT_TRUE(scene_.Stats().hasCamera);
    EXPECT_EQ(f.camera.viewport, glm::ivec2(300, 400));
    EXPECT_NEAR(glm::distance(f.camera.position, glm::vec3(1, 6, -8)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(f.camera.Forward(), cam->transform().forward()), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(f.camera.Right(), cam->transform().right()), 0, 1e-4f) << "+x on the right of the screen";
    EXPECT_FLOAT_EQ(f.camera.fovY, 48);
    EXPECT_FLOAT_EQ(f.camera.nearPlane, 0.5f);
    EXPECT_FLOAT_EQ(f.camera.farPlane, 250);
    // The projection agrees with the engine's own: a world point lands on the same pixel.
    const glm::vec3 p{2, 1, 12};
    // The engine projects onto Screen, the frame onto its viewport; both need the same size before
    // the two pixels can be compared.
    Screen::width = 300;
    Screen::height = 400;
    const Vector3 engine = camera->WorldToScreenPoint(p);
    const glm::vec4 clip = f.camera.ViewProjection() * glm::vec4(p, 1);
    const glm::vec2 ours = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(300, 400);
    EXPECT_NEAR(ours.x, engine.x, 0.05f);
    EXPECT_NEAR(ours.y, engine.y, 0.05f);

    EXPECT_EQ(f.environment.skyTop, glm::vec4(0.1f, 0.2f, 0.9f, 1));
    EXPECT_EQ(f.environment.skyHorizon, glm::vec4(0.7f, 0.8f, 1, 1));
    EXPECT_FLOAT_EQ(f.environment.fogStart, 20);
    EXPECT_FLOAT_EQ(f.environment.fogEnd, 90);
    // The sun is white at intensity 2; asking for 1.8 times the default red leaves room for a
    // difference in tint.
    EXPECT_GT(f.environment.sunColour.r, SceneRenderer::DefaultEnvironment().sunColour.r * 1.8f) << "twice the sun";
    settings->fog = false;
    EXPECT_GT(Extract().environment.fogStart, 1000) << "no fog: pushed beyond anything in the scene";

    // A directional light in the scene is its sun.
    GameObject* sun = world().CreateObject("Sun");
    // A pitch of 90 degrees turns forward straight down, hence the expected (0, -1, 0).
    sun->transform().SetLocalEulerAngles({90, 0, 0});
    sun->AddComponent<Light>()->type = LightType::Directional;
    EXPECT_NEAR(glm::distance(glm::normalize(Extract().environment.sunDirection), glm::vec3(0, -1, 0)), 0, 1e-4f);
}

// ---- meshes ----------------------------------------------------------------------------------------

TEST_F(SceneRendererTest, EnabledRenderersOnActiveObjectsAreDrawnWhereTheirObjectsAre) {
    GameObject* parent = world().CreateObject("Obstacles");
    parent->transform().SetLocalPosition({0, 0, 10});
    // Moving and turning the parent makes local and world placement differ, so the box passes only
    // with its full local-to-world matrix.
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    MeshRenderer* box = Mesh("Box", PrimitiveMesh::RoundedBox, {1, 0.5f, 0}, {0.5f, 1, 2}, &parent->transform());
    box->material.color = {0.9f, 0.1f, 0.2f, 1};
    box->material.emission = 0.25f;
    MeshRenderer* road = Mesh("Road", PrimitiveMesh::Box, {0, -0.25f, 0}, {6, 0.5f, 40});
    MeshRenderer* hidden = Mesh("Hidden", PrimitiveMesh::Sphere, {0, 1, 0});
    // Two ways to be left out: this renderer is itself disabled, while the cone's own renderer
    // stays enabled under an inactive parent.
    hidden->SetEnabled(false);
    GameObject* off = world().CreateObject("Off");
    Mesh("UnderOff", PrimitiveMesh::Cone, {0, 0, 0}, Vector3(1), &off->transform());
    off->SetActive(false);
    Mesh("Floor", PrimitiveMesh::Plane, {0, 0, 0}, {1, 1, 1});

    const RenderFrame& f = Extract();
    ASSERT_EQ(f.meshes.size(), 3u) << "the disabled renderer and the inactive branch draw nothing";
    // The meshes come out in the order they were created, the skipped ones leaving no gap: box,
    // road, floor.
    const MeshInstance& b = f.meshes[0];
    EXPECT_EQ(b.mesh, MeshKind::RoundedBox);
    const glm::mat4 expected = box->transform().localToWorldMatrix();
    // glm matrices are indexed by column, so the loop compares the three axes and then the
    // position.
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(glm::distance(b.model[c], expected[c]), 0, 1e-5f);
    EXPECT_EQ(b.colour, glm::vec4(0.9f, 0.1f, 0.2f, 1));
    EXPECT_FLOAT_EQ(b.emissive, 0.25f);
    // castShadow is still at its default on all three, so size and shape decide. The box measures
    // 0.5 by 1 by 2, the road 6 by 0.5 by 40.
    EXPECT_TRUE(b.flags & MeshCastShadow) << "a small object casts its blob";
    EXPECT_FALSE(f.meshes[1].flags & MeshCastShadow) << "a road piece does not darken itself";
    EXPECT_FALSE(f.meshes[2].flags & MeshCastShadow) << "nor does a flat plane";
    EXPECT_EQ(scene_.Stats().meshes, 3);

    road->castShadow = false;
    box->castShadow = false;
    EXPECT_FALSE(Extract().meshes[0].flags & MeshCastShadow);
    hidden->SetEnabled(true);
    EXPECT_EQ(Extract().meshes.size(), 4u);
}

TEST_F(SceneRendererTest, CharactersArePosedFromTheAnimatorAndBlendedThroughTransitions) {
    GameObject* runner = world().CreateObject("Runner");
    runner->transform().SetLocalPosition({0, 0, 5});
    auto* anim = runner->AddComponent<Animator>();
    anim->SetController(SampleScene::ClipController("punch", false, 0.5f));
    GameObject* body = world().CreateObject("Body", &runner->transform());
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    skin->character = "enemy";
    skin->material.color = {0.2f, 0.8f, 0.3f, 1};
    Tick(12);  // 0.2 s into the half-second punch

    const RenderFrame& f = Extract();
    // One character becomes a list of part meshes, and nothing else is in the scene, so the list
    // length is the part count.
    ASSERT_EQ(int(f.meshes.size()), CharacterPoser::PartCount(CharacterStyle::Enemy));
    EXPECT_EQ(scene_.Stats().characters, 1);
    EXPECT_EQ(f.meshes[2].colour, glm::vec4(0.2f, 0.8f, 0.3f, 1)) << "the body in its material colour";
    // The same pose the poser gives for the animator's clip and time, on the object's place.
    RenderFrame expected;
    CharacterPoser::Emit(expected, body->transform().localToWorldMatrix(), {1, 1, 1, 1}, CharacterStyle::Enemy,
                         CharacterPoser::PoseOf(CharacterClip::Punch, anim->NormalizedTime()));
    // Column 3 of a model matrix is the part's position. Comparing the part furthest ahead finds
    // the fist without knowing its index; the runner itself stands at z 5.
    float furthest = -1e9f, furthestExpected = -1e9f;
    for (size_t i = 0; i < f.meshes.size(); ++i) {
        furthest = std::max(furthest, f.meshes[i].model[3].z);
        furthestExpected = std::max(furthestExpected, expected.meshes[i].model[3].z);
    }
    EXPECT_NEAR(furthest, furthestExpected, 0.03f);
    EXPECT_GT(furthest, 5.5f) << "mid-punch the fist is well ahead of the runner";

    // During a transition the pose lies between the two clips.
    auto c = std::make_shared<AnimatorController>(*SampleScene::ClipController("stand"));
    // c is a copy, so adding to it leaves the controller it was made from alone. The fall state
    // lands behind the stand state, as index 1, which the transition's from 0 and to 1 refer to.
    AnimatorState fall;
    fall.name = fall.clip = "fall_down";
    fall.loop = false;
    fall.length = 1;
    c->states.push_back(fall);
    AnimatorParameter hit;
    hit.name = "Hit";
    hit.type = AnimatorParameterType::Trigger;
    c->parameters.push_back(hit);
    AnimatorTransition t;
    t.from = 0;
    t.to = 1;
    t.conditions.push_back({0, AnimatorConditionMode::Trigger, 0});
    t.duration = 0.4f;
    c->transitions.push_back(t);
    c->Finish();
    anim->SetController(c);
    // A step of zero time lets the new controller be evaluated before the trigger is set.
    anim->Update(0);
    anim->SetTrigger("Hit");
    Tick(6);
    ASSERT_TRUE(anim->IsInTransition());
    // Six frames are 0.1 s of a 0.4 transition. The bounds on the weight keep the check
    // meaningful: near 0 or 1 a pose without any blending would pass too.
    const float weight = anim->BlendWeight();
    ASSERT_GT(weight, 0.05f);
    ASSERT_LT(weight, 0.95f);
    // While the transition runs, the previous time belongs to the clip being left and the normal
    // one to the clip being entered, so each pose takes its own.
    const CharacterPose blended =
        CharacterPoser::Blend(CharacterPoser::PoseOf(CharacterClip::Stand, anim->PreviousNormalizedTime()),
                              CharacterPoser::PoseOf(CharacterClip::FallDown, anim->NormalizedTime()), weight);
    RenderFrame mix;
    CharacterPoser::Emit(mix, body->transform().localToWorldMatrix(), {1, 1, 1, 1}, CharacterStyle::Enemy, blended);
    const RenderFrame& g = Extract();
    EXPECT_NEAR(g.meshes[7].model[3].y, mix.meshes[7].model[3].y, 0.02f) << "the head where the blend puts it";

    // A style the poser does not know is drawn as the renderer's plain mesh.
    skin->character = "dragon";
    skin->mesh = PrimitiveMesh::Capsule;
    const RenderFrame& h = Extract();
    ASSERT_EQ(h.meshes.size(), 1u);
    EXPECT_EQ(h.meshes[0].mesh, MeshKind::Capsule);
}

// ---- effects ---------------------------------------------------------------------------------------

TEST_F(SceneRendererTest, ParticlesFadeAtTheEndOfTheirLifeAndTrailsStartAtTheirObject) {
    GameObject* burst = world().CreateObject("Coins");
    auto* e = burst->AddComponent<ParticleEffect>();
    // Nothing may start before the settings are in; the five particles come from the explicit
    // Emit.
    e->playOnAwake = false;
    // Equal ends make the ranges exact: a life of 1 s and a size of 0.3.
    e->startLifetime = {1, 1};
    e->startSize = {0.3f, 0.3f};
    e->particleShape = ParticleShape::Coin;
    e->colors = {{1, 0.8f, 0.2f, 1}};
    e->Play();
    e->Emit(5);
    Tick();
    EXPECT_LT(Extract().particles[0].size, 0.3f) << "particles pop in";
    // Six frames in total, 0.1 s: the particles have finished growing and have not begun to fade.
    Tick(5);
    const RenderFrame& f = Extract();
    ASSERT_EQ(f.particles.size(), 5u);
    EXPECT_EQ(f.particles[0].shape, ParticleKind::Coin);
    EXPECT_FLOAT_EQ(f.particles[0].colour.a, 1) << "young particles are opaque";
    EXPECT_NEAR(f.particles[0].size, 0.3f, 1e-4f);
    Tick(48);  // 0.9 s: near the end of their life
    const RenderFrame& g = Extract();
    ASSERT_EQ(g.particles.size(), 5u);
    EXPECT_LT(g.particles[0].colour.a, 0.5f) << "fading out";

    GameObject* runner = world().CreateObject("Runner");
    auto* trail = runner->AddComponent<Trail>();
    trail->minVertexDistance = 0.05f;
    trail->time = 1;
    // A step of 0.2 exceeds the minimum distance of 0.05, so the trail gains a point as the runner
    // moves. The whole run takes a sixth of a second, so no point reaches the age of 1 s.
    for (int i = 0; i < 10; ++i) {
        runner->transform().SetLocalPosition({0, 0, 0.2f * float(i)});
        Tick();
    }
    const RenderFrame& h = Extract();
    ASSERT_EQ(h.trails.size(), 1u);
    // A ribbon is a range in the frame's shared trailPoints, newest point first, so the last index
    // in the range is the tail.
    const TrailRibbon& ribbon = h.trails[0];
    ASSERT_GE(ribbon.pointCount, 5u);
    EXPECT_NEAR(glm::distance(h.trailPoints[ribbon.firstPoint], runner->transform().position()), 0, 1e-5f)
        << "the head is where the object is now";
    EXPECT_LT(h.trailPoints[ribbon.firstPoint + ribbon.pointCount - 1].z, h.trailPoints[ribbon.firstPoint].z)
        << "the tail lies behind";
    EXPECT_GT(ribbon.headColour.a, ribbon.tailColour.a);
}

TEST_F(SceneRendererTest, ATrailCarriesItsStripesAndAStarOnEveryFewPoints) {
    GameObject* runner = world().CreateObject("Runner");
    auto* trail = runner->AddComponent<Trail>();
    trail->minVertexDistance = 0.05f;
    trail->time = 1;
    trail->bands = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    trail->marks = TrailMarks::Stars;
    trail->markEvery = 3;
    trail->markSize = 0.5f;
    // Points fall at z 0, 0.2 and so on to 1.6. With a mark on every third, the stars sit on
    // points 0, 3 and 6, at z 0, 0.6 and 1.2.
    for (int i = 0; i < 9; ++i) {
        runner->transform().SetLocalPosition({0, 0, 0.2f * float(i)});
        Tick();
    }
    const RenderFrame& f = Extract();
    ASSERT_EQ(f.trails.size(), 1u);
    const TrailRibbon& ribbon = f.trails[0];
    ASSERT_EQ(ribbon.bandCount, 3u);
    // Stripes lie in a shared list as well; firstBand + 1 is the second one, green.
    EXPECT_EQ(f.trailBands[ribbon.firstBand + 1], glm::vec4(0, 1, 0, 1));
    // Nine points dropped: stars on the first, fourth and seventh, the oldest smallest and faintest.
    ASSERT_EQ(f.particles.size(), 3u);
    for (const ParticleQuad& q : f.particles) EXPECT_EQ(q.shape, ParticleKind::Star);
    EXPECT_NEAR(f.particles[0].position.z, 0, 1e-4f);
    EXPECT_NEAR(f.particles[2].position.z, 1.2f, 1e-4f);
    EXPECT_LT(f.particles[0].size, f.particles[2].size);
    EXPECT_LT(f.particles[0].colour.a, f.particles[2].colour.a);
    // The same points keep their stars as the trail moves on; the tenth point dropped gets the next.
    runner->transform().SetLocalPosition({0, 0, 1.8f});
    Tick();
    const RenderFrame& g = Extract();
    // Marks are counted from where the trail began and not from its moving head, so point 3 keeps
    // its star at 0.6 and point 9 gains one at 1.8.
    ASSERT_EQ(g.particles.size(), 4u);
    EXPECT_NEAR(g.particles[1].position.z, 0.6f, 1e-4f);
    EXPECT_NEAR(g.particles[3].position.z, 1.8f, 1e-4f);
}

// ---- UI --------------------------------------------------------------------------------------------

TEST_F(SceneRendererTest, ScreenUiIsDrawnInPlaceWithItsLookInOrder) {
    Canvas* canvas = ScreenCanvas(2);  // two screen pixels per canvas unit
    auto* panel = Element("Panel", canvas->transform(), {10, 20}, {100, 50})->AddComponent<Image>();
    panel->color = {0.2f, 0.4f, 0.9f, 1};
    panel->cornerRadius = 10;
    GameObject* label = Element("Label", panel->transform(), {0, 0}, {100, 50});
    auto* text = label->AddComponent<Text>();
    text->text = "Level 7";
    text->fontSize = 20;
    text->alignment = TextAnchor::UpperRight;
    text->outlineWidth = 2;
    text->outlineColor = {0, 0, 0, 1};
    auto* bar = Element("Bar", canvas->transform(), {0, 100}, {200, 20})->AddComponent<Image>();
    bar->imageType = ImageType::Filled;
    bar->fillAmount = 0.25f;
    bar->fillOrigin = 1;  // from the right
    auto* icon = Element("Icon", canvas->transform(), {200, 200}, {40, 80})->AddComponent<Image>();
    icon->sprite.name = "coin";
    icon->preserveAspect = true;

    const UiDrawList& ui = Extract().ui;
    // Commands follow the hierarchy, a parent before its children: panel, label, bar, icon.
    ASSERT_EQ(ui.commands.size(), 4u);
    const UiCommand& p = ui.commands[0];
    EXPECT_EQ(p.kind, UiKind::Rect);
    EXPECT_EQ(p.pos, glm::vec2(20, 40));
    EXPECT_EQ(p.size, glm::vec2(200, 100));
    EXPECT_FLOAT_EQ(p.radius, 20) << "corner radius in screen pixels";
    EXPECT_EQ(p.colour, glm::vec4(0.2f, 0.4f, 0.9f, 1));
    EXPECT_GT(p.colourTop.g, p.colour.g) << "lit from above";
    const UiCommand& t = ui.commands[1];
    EXPECT_EQ(t.kind, UiKind::Text);
    EXPECT_EQ(ui.StringOf(t), "Level 7");
    EXPECT_FLOAT_EQ(t.fontSize, 40);
    // Screen y grows upwards, so upper right text aligns to the end on both axes.
    EXPECT_EQ(t.alignX, TextAlign::End);
    EXPECT_EQ(t.alignY, TextAlign::End) << "upper = the top of the rectangle";
    EXPECT_FLOAT_EQ(t.outlineWidth, 4);
    EXPECT_GT(t.shadowColour.a, 0) << "display text sits on a shadow";
    const UiCommand& b = ui.commands[2];
    // The bar spans 0 to 400 pixels. A quarter is 100 wide and is kept at the right end, from 300
    // on.
    EXPECT_EQ(b.pos, glm::vec2(300, 200)) << "a quarter, filled from the right";
    EXPECT_EQ(b.size, glm::vec2(100, 40));
    const UiCommand& s = ui.commands[3];
    EXPECT_EQ(s.kind, UiKind::Sprite);
    EXPECT_EQ(ui.StringOf(s), "coin");
    // The icon's rectangle is 80 by 160 pixels at (400, 400). The 80 pixel square is centred in
    // it, so its y is 400 + (160 - 80) / 2 = 440.
    EXPECT_EQ(s.size, glm::vec2(80, 80)) << "a square picture kept square";
    EXPECT_EQ(s.pos, glm::vec2(400, 440));

    // A radial fill keeps a pie slice from its origin (2 = the top).
    icon->imageType = ImageType::Filled;
    // Unlike the bar, a radial fill keeps the rectangle whole and passes the slice on for the
    // renderer: 0.125 of the circle, 45 degrees, starting at 90.
    icon->fillMethod = FillMethod::Radial360;
    icon->fillOrigin = 2;
    icon->fillClockwise = false;
    icon->fillAmount = 0.125f;
    const UiCommand& slice = Extract().ui.commands[3];
    EXPECT_FLOAT_EQ(slice.radial.amount, 0.125f);
    EXPECT_FLOAT_EQ(slice.radial.startDegrees, 90);
    EXPECT_FALSE(slice.radial.clockwise);
    EXPECT_EQ(slice.size, glm::vec2(80, 80)) << "the whole picture, sliced when drawn";
    icon->imageType = ImageType::Simple;

    // A picture the atlas lacks falls back to its rectangle, reported once.
    LogCapture log;
    icon->sprite.name = "no-such-picture";
    // Extracting twice shows that the warning is not repeated for each frame.
    Extract();
    Extract();
    EXPECT_EQ(frame_.ui.commands[3].kind, UiKind::Rect);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("no-such-picture"));

    // A faded group fades everything in it; nothing at all is drawn at zero.
    auto* group = panel->gameObject().AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    EXPECT_FLOAT_EQ(Extract().ui.commands[0].colour.a, 0.5f);
    group->alpha = 0;
    // Panel and label drop out, leaving the bar and the icon.
    EXPECT_EQ(Extract().ui.commands.size(), 2u);
}

TEST_F(SceneRendererTest, ATurnedImageShowsTheSideItAsksFor) {
    // A lid on a hinge at its top edge: turned about X it shortens, and past a quarter turn it
    // stands above the hinge with its back to the viewer.
    Canvas* canvas = ScreenCanvas();
    GameObject* lid = Element("Lid", canvas->transform(), {100, 300}, {200, 100});
    static_cast<RectTransform&>(lid->transform()).SetPivot({0, 1});
    auto* top = Element("Top", lid->transform(), {0, 0}, {200, 100})->AddComponent<Image>();
    top->side = ImageSide::Front;
    top->color = {1, 0, 0, 1};
    auto* under = Element("Under", lid->transform(), {0, 0}, {200, 100})->AddComponent<Image>();
    under->side = ImageSide::Back;
    under->color = {0, 0, 1, 1};
    auto* plain = Element("Plain", lid->transform(), {0, 0}, {200, 100})->AddComponent<Image>();
    plain->color = {0, 1, 0, 1};
    auto ToVec = [](Color k) { return glm::vec4(k.r, k.g, k.b, k.a); };
    struct Case {
        float degrees;
        std::vector<const Image*> drawn;
        float bottom, height;  // of what is drawn
    };
    const Case cases[] = {
        {0, {top, plain}, 200, 100},
        {60, {top, plain}, 250, 50},
        {120, {under, plain}, 300, 50},
        {-120, {under, plain}, 300, 50},
    };
    for (const Case& c : cases) {
        lid->transform().SetLocalRotation(Transform::FromEuler({c.degrees, 0, 0}));
        const UiDrawList& ui = Extract().ui;
        ASSERT_EQ(ui.commands.size(), c.drawn.size()) << c.degrees;
        for (const UiCommand& k : ui.commands) {
            EXPECT_NEAR(k.pos.y, c.bottom, 0.5f) << c.degrees;
            EXPECT_NEAR(k.size.y, c.height, 0.5f) << c.degrees;
        }
        for (size_t i = 0; i < c.drawn.size(); ++i)
            EXPECT_EQ(ui.commands[i].colour, ToVec(c.drawn[i]->color)) << c.degrees << " #" << i;
    }
}

TEST_F(SceneRendererTest, AHeldButtonIsDrawnPushedIn) {
    Canvas* canvas = ScreenCanvas();
    GameObject* go = Element("Play", canvas->transform(), {100, 100}, {200, 100});
    go->AddComponent<Image>()->cornerRadius = 20;
    go->AddComponent<Button>();
    auto* label = Element("Label", go->transform(), {0, 0}, {200, 100})->AddComponent<Text>();
    label->text = "PLAY";
    Tick();
    // A copy and not a reference: the next Extract rewrites frame_, and the released look is still
    // needed then.
    const UiCommand up = Extract().ui.commands[0];
    // The centre of the button, which spans 100 to 300 by 100 to 200.
    Input::FeedPointer(200, 150);
    Input::FeedButton(0, true);
    Tick();
    const RenderFrame& f = Extract();
    const UiCommand& down = f.ui.commands[0];
    EXPECT_LT(down.size.x, up.size.x);
    EXPECT_NEAR(down.pos.x + down.size.x / 2, up.pos.x + up.size.x / 2, 1e-3f) << "shrunk about its centre";
    EXPECT_LT(f.ui.commands[1].fontSize, label->fontSize) << "its label shrinks with it";
    EXPECT_LT(down.colour.r, 1) << "and takes the pressed tint";
    Input::FeedButton(0, false);
    Tick();
    EXPECT_EQ(Extract().ui.commands[0].size, up.size);

    // A screen-sized button (tap anywhere to start) stays put while held.
    GameObject* catcher = Element("TapToStart", canvas->transform(), {0, 0}, {540, 960});
    catcher->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
    catcher->AddComponent<Button>();
    // Outside the Play button, so the press goes to the screen-sized one.
    Input::FeedPointer(20, 20);
    Input::FeedButton(0, true);
    Tick();
    const RenderFrame& g = Extract();
    ASSERT_EQ(g.ui.commands.size(), 3u);
    EXPECT_EQ(g.ui.commands[2].size, glm::vec2(540, 960));
    Input::FeedButton(0, false);
    Tick();
}

TEST_F(SceneRendererTest, WorldCanvasesBecomeItemsAnchoredInTheScene) {
    auto [plate, back] = NumberPlate();
    auto* image = back->AddComponent<Image>();
    image->cornerRadius = 18;
    image->color = {0.3f, 0.6f, 1, 1};
    GameObject* label = world().CreateObject("Text", &back->transform(), true);
    auto& lrt = static_cast<RectTransform&>(label->transform());
    lrt.SetAnchorMin({0, 0});
    lrt.SetAnchorMax({1, 1});
    lrt.SetSizeDelta({0, 0});
    auto* text = label->AddComponent<Text>();
    text->text = "16";
    text->fontSize = 52;

    const RenderFrame& f = Extract();
    ASSERT_EQ(f.worldItems.size(), 1u);
    const WorldUiItem& item = f.worldItems[0];
    EXPECT_NEAR(glm::distance(item.position, glm::vec3(1, 2.5f, 6)), 0, 1e-5f);
    EXPECT_NEAR(item.worldPerPixel, 0.01f, 1e-6f);
    EXPECT_TRUE(f.ui.commands.empty()) << "nothing on the screen canvas";
    // The plate's own rectangle in canvas units around the anchor, with its rim and shadow, then the number.
    const UiCommand* rect = nullptr;
    const UiCommand* number = nullptr;
    for (uint32_t i = item.firstCommand; i < item.firstCommand + item.commandCount; ++i) {
        const UiCommand& c = f.worldUi.commands[i];
        if (c.kind == UiKind::Rect && c.outlineWidth > 0) rect = &c;
        if (c.kind == UiKind::Text) number = &c;
    }
    ASSERT_NE(rect, nullptr) << "the plate has a white rim";
    EXPECT_NEAR(rect->pos.x, -75, 1e-3f);
    EXPECT_NEAR(rect->pos.y, -35, 1e-3f);
    EXPECT_NEAR(rect->size.x, 150, 1e-3f);
    EXPECT_FLOAT_EQ(rect->radius, 18);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(f.worldUi.StringOf(*number), "16");
    EXPECT_NEAR(number->fontSize, 52, 1e-3f);
    EXPECT_EQ(scene_.Stats().worldItems, 1);
}

TEST_F(SceneRendererTest, AWorldCanvasIsDrawnFacingTheViewerWhateverItsRotation) {
    // Number plates are not turned toward the camera by their transforms: the picture of a
    // world-space canvas is the same at any rotation of it.
    auto [plate, back] = NumberPlate();
    back->AddComponent<Image>()->cornerRadius = 18;
    GameObject* label = Element("Text", back->transform(), {10, 5}, {100, 50});
    label->AddComponent<Text>()->text = "16";
    auto drawn = [&] {
        const RenderFrame& f = Extract();
        std::vector<float> v;
        for (const WorldUiItem& item : f.worldItems)
            v.insert(v.end(), {item.position.x, item.position.y, item.position.z, item.worldPerPixel});
        for (const UiCommand& c : f.worldUi.commands)
            v.insert(v.end(), {float(c.kind), c.pos.x, c.pos.y, c.size.x, c.size.y, c.rotation, c.fontSize, c.radius});
        return v;
    };
    const std::vector<float> upright = drawn();
    ASSERT_FALSE(upright.empty());
    for (Vector3 euler : {Vector3(0, 180, 0), Vector3(24, 0, 0), Vector3(-20, 120, 75)}) {
        plate->transform().SetEulerAngles(euler);
        const std::vector<float> turned = drawn();
        ASSERT_EQ(turned.size(), upright.size());
        for (size_t i = 0; i < turned.size(); ++i) EXPECT_NEAR(turned[i], upright[i], 1e-3f) << i;
    }
}

TEST_F(SceneRendererTest, ScreenUiFollowsThePictureWhenItIsLargerThanTheScreen) {
    // A replay keeps the engine's screen at its recorded size; the picture may be bigger.
    Canvas* canvas = ScreenCanvas();
    Element("Dot", canvas->transform(), {270, 480}, {54, 96})->AddComponent<Image>();
    // Screen is still 540 by 960, so the 1080 by 1920 picture doubles positions and sizes.
    const UiCommand& c = Extract({1080, 1920}).ui.commands[0];
    EXPECT_EQ(c.pos, glm::vec2(540, 960));
    EXPECT_EQ(c.size, glm::vec2(108, 192));
}

// ---- cost ------------------------------------------------------------------------------------------

TEST_F(SceneRendererTest, ASettledSceneIsExtractedWithoutAllocating) {
    SampleScene::Build(world(), {.attackers = 40, .platePerAttacker = true, .confetti = 120});
    Tick(30);
    Extract();
    Extract();  // lists grown, sprites checked
    // Counting starts after two warm-up extractions. The loop calls the scene directly, past the
    // helper, so layout refreshing is not counted, and nothing ticks in between.
    AllocationCounter count;
    for (int i = 0; i < 5; ++i) scene_.Extract(world(), frame_, kView);
    EXPECT_EQ(count.Allocations(), 0u);
    // These show the scene was really full, so a count of zero cannot come from there being little
    // to extract.
    EXPECT_GT(scene_.Stats().characters, 40);
    EXPECT_GT(scene_.Stats().worldItems, 40);
    EXPECT_GT(scene_.Stats().particles, 50);
}

}  // namespace
}  // namespace tf

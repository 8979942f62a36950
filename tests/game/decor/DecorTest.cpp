// Decoration: the background grid and its scales, the sky and fog, spinning and bobbing props,
// and the main scene's scenery.
#include <gtest/gtest.h>

#include <set>

#include "GameTestWorld.h"
#include "engine/core/Assets.h"
#include "engine/graphics/RenderSettings.h"
#include "game/core/LevelPrefab.h"
#include "game/decor/BackgroundCreator.h"
#include "game/decor/BackgroundManager.h"
#include "game/decor/Oscillator.h"
#include "game/decor/Rotate.h"

namespace twofold {
namespace {

class DecorTest : public GameTestWorld {
protected:
    // A creator filling a grid with copies of a small scene object.
    BackgroundCreator& Creator(float rows, float columns) {
        GameObject* original = world().CreateObject("Prop");
        original->transform().SetEulerAngles({0, 30, 0});
        GameObject* root = world().CreateObject("Scenery");
        auto* c = root->AddComponent<BackgroundCreator>();
        c->Object = original;
        c->Parent = root;
        c->DistanceBetweenObjects = 5;
        c->startPoint = {10, 1, 20};
        c->arraySizeX = rows;
        c->arraySizeY = columns;
        c->scaleX = 2;
        c->scaleY = 3;
        c->scaleZ = 4;
        return *c;
    }
    static int ActiveChildren(const BackgroundCreator& c) {
        int n = 0;
        for (Transform* t : c.Parent->transform().children()) n += t->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(DecorTest, TheGridHoldsRowsAlongZAndColumnsAlongX) {
    BackgroundCreator& c = Creator(2, 3);
    c.Regenerate();
    ASSERT_EQ(c.objs.size(), 6u);
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 3; ++k) {
            const GameObject& copy = *c.objs[size_t(i * 3 + k)];
            EXPECT_EQ(copy.transform().position(), Vector3(10 + 5.f * k, 1, 20 + 5.f * i)) << i << ", " << k;
            EXPECT_EQ(copy.transform().parent(), &c.Parent->transform());
            EXPECT_NEAR(Transform::ToEuler(copy.transform().rotation()).y, 30, 1e-3) << "the template's rotation";
            EXPECT_EQ(copy.transform().localScale(), Vector3(2, 3, 4)) << "no randomisation: the base scale";
        }
    c.Regenerate();
    EXPECT_EQ(c.objs.size(), 6u);
    EXPECT_EQ(ActiveChildren(c), 6) << "the old copies leave at once";
    Tick();
    EXPECT_EQ(c.Parent->transform().childCount(), 6) << "and are freed at the end of the frame";
}

TEST_F(DecorTest, FractionalSizesCountUpAndEmptySizesMakeNothing) {
    struct Case {
        float rows, columns;
        size_t copies;
    } cases[] = {{2.5f, 1, 3}, {1, 0.1f, 1}, {0, 4, 0}, {-2, 4, 0}, {3, 3, 9}};
    for (const Case& c : cases) {
        BackgroundCreator& creator = Creator(c.rows, c.columns);
        creator.Regenerate();
        EXPECT_EQ(creator.objs.size(), c.copies) << c.rows << " x " << c.columns;
    }
}

TEST_F(DecorTest, RandomScalesAreTheBaseOrSmallerByTheVariationPerAxis) {
    BackgroundCreator& c = Creator(10, 10);
    c.randomizationScaleX = 0.5f;
    c.randomizationScaleY = 1;
    c.randomizationScaleZ = 0;
    c.Regenerate();
    std::set<float> xs, ys, zs;
    for (const Ref<GameObject>& copy : c.objs) {
        Vector3 s = copy->transform().localScale();
        xs.insert(s.x);
        ys.insert(s.y);
        zs.insert(s.z);
    }
    EXPECT_EQ(xs, (std::set<float>{1.5f, 2}));
    EXPECT_EQ(ys, (std::set<float>{2, 3}));
    EXPECT_EQ(zs, (std::set<float>{4}));
}

TEST_F(DecorTest, ScalesGoingBelowZeroAreBadData) {
    BackgroundCreator& c = Creator(1, 1);
    EXPECT_EQ(c.Validate(), "");
    c.randomizationScaleY = 3.5f;
    EXPECT_NE(c.Validate(), "");
}

TEST_F(DecorTest, TheOscillatorSwingsOncePerPeriodOfGameTime) {
    // t = 0: half way; a quarter period: the far end; three quarters: the start.
    GameObject* go = world().CreateObject("Balloon");
    go->transform().SetPosition({1, 2, 3});
    auto* o = go->AddComponent<Oscillator>();
    o->movementVector = {0, 4, 0};
    o->period = 2;
    struct Sample {
        float at, y;
    } samples[] = {{0.5f, 6}, {1.5f, 2}, {2, 4}, {2.5f, 6}, {4, 4}};
    float t = 0;
    for (const Sample& s : samples) {
        RunFor(s.at - t);
        t = s.at;
        EXPECT_NEAR(go->transform().position().y, s.y, 0.01f) << "at " << s.at;
        EXPECT_EQ(go->transform().position().x, 1);
    }
    EXPECT_EQ(o->startingPosition, Vector3(1, 2, 3));
    EXPECT_TRUE(log().Contains("Oscillator - starting position (1, 2, 3)"));
}

TEST_F(DecorTest, AnOscillatorWithoutAPeriodStaysPut) {
    GameObject* go = world().CreateObject("Still");
    go->transform().SetPosition({1, 2, 3});
    auto* o = go->AddComponent<Oscillator>();
    o->movementVector = {0, 4, 0};
    o->period = 0;
    RunFor(1.3f);
    EXPECT_EQ(go->transform().position(), Vector3(1, 2, 3));
}

TEST_F(DecorTest, RotateSpinsAboutTheObjectsOwnAxes) {
    GameObject* go = world().CreateObject("Coin");
    go->transform().SetEulerAngles({90, 0, 0});  // lying down: its own y is the world's z
    auto* r = go->AddComponent<Rotate>();
    r->eulerAngles = {0, 45, 0};
    r->speed = 2;
    RunFor(0.5f);
    const Vector3 right = go->transform().right();
    EXPECT_NEAR(right.x, std::cos(glm::radians(45.f)), 1e-3);
    EXPECT_NEAR(std::abs(right.y), std::sin(glm::radians(45.f)), 1e-3) << "turned about its own (now world z) axis";
    EXPECT_NEAR(right.z, 0, 1e-3);
}

TEST_F(DecorTest, TheBackgroundManagerSetsTheSkyAndTheFog) {
    GameObject* go = world().CreateObject("Look");
    go->SetActive(false);
    auto* m = go->AddComponent<BackgroundManager>();
    m->SkyBoxMaterial.color = {0.1f, 0.2f, 0.3f, 1};
    m->BackgroundGradientColor = {0.9f, 0.8f, 0.7f, 1};
    go->SetActive(true);
    const RenderSettings& look = RenderSettings::Current();
    EXPECT_EQ(look.fogColor, (Color{0.9f, 0.8f, 0.7f, 1}));
    EXPECT_EQ(look.skyTop, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(look.skyBottom, look.fogColor);
}

// Each look dresses its level beside the track, never on it or in the boss arena, and brings its
// own sky and light. The first level of each look in the campaign's first blocks of four.
TEST_F(DecorTest, EveryLookDressesItsLevelBesideTheTrack) {
    const struct {
        const char* level;
        const char* theme;
    } looks[] = {{"levels/level01.json", "meadow"},
                 {"levels/level05.json", "desert"},
                 {"levels/level09.json", "snow"},
                 {"levels/level13.json", "night"}};
    std::vector<Color> skies;
    for (const auto& look : looks) {
        SCOPED_TRACE(look.level);
        GameObject* level = world().Instantiate(*Assets::LoadPrefab(look.level));
        Tick();
        ASSERT_NE(level->GetComponent<LevelPrefab>(), nullptr);
        EXPECT_EQ(level->GetComponent<LevelPrefab>()->theme, look.theme);
        Transform* scenery = level->transform().Find("Scenery");
        ASSERT_NE(scenery, nullptr);
        int copies = 0;
        for (BackgroundCreator* c : scenery->gameObject().GetComponents<BackgroundCreator>()) {
            for (const Ref<GameObject>& copy : c->objs) {
                Vector3 p = copy->transform().position();
                EXPECT_GE(std::abs(p.x), 15.f) << copy->name << " stands on the track or in a boss arena";
                ++copies;
            }
        }
        EXPECT_GT(copies, 150);
        const RenderSettings& light = RenderSettings::Current();
        for (const Color& sky : skies) EXPECT_NE(light.skyTop, sky) << "a sky of its own";
        skies.push_back(light.skyTop);
        world().Destroy(level);
        Tick();
    }
    // The night's sun is dim and blue; the day after it gets the day's sun back.
    GameObject* day = world().Instantiate(*Assets::LoadPrefab("levels/level17.json"));
    Tick();
    EXPECT_GT(RenderSettings::Current().sunColor.r, 0.9f);
    world().Destroy(day);
    std::string errors;
    for (auto& line : log().Lines())
        if (line.level == LogLevel::Error) errors += "\n  " + line.text;
    EXPECT_TRUE(errors.empty()) << errors;
}

TEST_F(DecorTest, TheBackgroundManagerSetsTheLightOnlyWhenGivenOne) {
    RenderSettings& look = RenderSettings::Current();
    const Color sun = look.sunColor, ambient = look.ambientColor;
    GameObject* go = world().CreateObject("Day");
    go->SetActive(false);
    go->AddComponent<BackgroundManager>();
    go->SetActive(true);
    EXPECT_EQ(look.sunColor, sun) << "left clear: the scene's light stays";
    EXPECT_EQ(look.ambientColor, ambient);
    GameObject* night = world().CreateObject("Night");
    night->SetActive(false);
    auto* m = night->AddComponent<BackgroundManager>();
    m->SunColor = {0.4f, 0.45f, 0.7f, 1};
    m->AmbientColor = {0.3f, 0.3f, 0.5f, 1};
    night->SetActive(true);
    EXPECT_EQ(look.sunColor, (Color{0.4f, 0.45f, 0.7f, 1}));
    EXPECT_EQ(look.ambientColor, (Color{0.3f, 0.3f, 0.5f, 1}));
}

}  // namespace
}  // namespace twofold

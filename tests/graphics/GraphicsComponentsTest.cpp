/*
 * Checks the graphics components in a test world that has the graphics systems installed.
 * Enabling, hiding and destroying objects must show up in the renderer and light lists of
 * GraphicsSystem, which the tests read through graphics(). The other tests work on the components'
 * data: they match mesh names with their enum values, spoil single values and read the text that
 * Validate returns, and look up the RenderSettings, which belong to the current world and are made
 * on demand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "TestWorld.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "engine/graphics/Trail.h"

namespace tf {
namespace {

class GraphicsComponentsTest : public TestWorld {
protected:
    void InstallSystems(World& w) override { InstallGraphicsSystems(w); }
    GraphicsSystem& graphics() { return *world().GetSystem<GraphicsSystem>(); }
    // The item comes as a plain address, so a list of base pointers can be searched for a derived
    // component. This works as long as the base part sits at the start of the object.
    template <class T>
    static bool Holds(const std::vector<T*>& list, const void* item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    }
};

TEST_F(GraphicsComponentsTest, TheRendererSeesExactlyTheEnabledOnes) {
    GameObject* enemy = world().CreateObject("Enemy");
    auto* body = world().CreateObject("Body", &enemy->transform())->AddComponent<SkinnedMeshRenderer>();
    auto* plate = world().CreateObject("Plate", &enemy->transform())->AddComponent<MeshRenderer>();
    auto* light = enemy->AddComponent<Light>();
    EXPECT_TRUE(Holds(graphics().Renderers(), body));
    EXPECT_TRUE(Holds(graphics().Renderers(), plate));
    EXPECT_TRUE(Holds(graphics().Lights(), light));
    EXPECT_EQ(enemy->GetComponentInChildren<MeshRenderer>(), body) << "a skinned renderer is a mesh renderer";

    body->SetEnabled(false);  // the runner hides a punched enemy's body so
    EXPECT_FALSE(Holds(graphics().Renderers(), body));
    enemy->SetActive(false);
    EXPECT_TRUE(graphics().Renderers().empty());
    EXPECT_TRUE(graphics().Lights().empty());
    enemy->SetActive(true);
    // One and not two: the plate returns with its parent, while the body stays out because of its
    // own switch.
    EXPECT_EQ(graphics().Renderers().size(), 1u);
    Destroy(enemy);
    Tick();
    EXPECT_TRUE(graphics().Renderers().empty());
}

TEST_F(GraphicsComponentsTest, MeshNamesReadAsLayoutsWriteThem) {
    auto entries = EnumInfo<PrimitiveMesh>::Entries();
    // The count keeps the loop from passing on an empty table; it has to change along with the
    // enum's entries.
    ASSERT_EQ(entries.size(), 8u);
    for (auto& [name, value] : entries) EXPECT_EQ(ToString(PrimitiveMesh(value)), name);
}

TEST_F(GraphicsComponentsTest, ValidateNamesTheBadValue) {
    GameObject* go = world().CreateObject("Thing");
    // Fresh components must pass first, so that in the cases below the spoilt value is what causes
    // the message.
    EXPECT_EQ(go->AddComponent<Light>()->Validate(), "");
    EXPECT_EQ(go->AddComponent<Trail>()->Validate(), "");
    EXPECT_EQ(go->AddComponent<SkinnedMeshRenderer>()->Validate(), "");
    EXPECT_EQ(go->AddComponent<RenderSettings>()->Validate(), "");

    // Each case spoils one value of a fresh component and returns what Validate says.
    struct Case {
        std::function<std::string(GameObject&)> spoil;
        const char* message;
    };
    // A lambda without captures turns into a plain function pointer; the inner lambda copies that
    // pointer, as it runs only after this wrapper has returned.
    auto light = [](void (*f)(Light&)) {
        return [f](GameObject& g) {
            Light* c = g.AddComponent<Light>();
            f(*c);
            return c->Validate();
        };
    };
    auto trail = [](void (*f)(Trail&)) {
        return [f](GameObject& g) {
            Trail* c = g.AddComponent<Trail>();
            f(*c);
            return c->Validate();
        };
    };
    auto look = [](void (*f)(RenderSettings&)) {
        return [f](GameObject& g) {
            RenderSettings* c = g.AddComponent<RenderSettings>();
            f(*c);
            return c->Validate();
        };
    };
    // Where a value must not be negative, the spoilt one lies below zero; where it must be
    // positive, zero itself has to fail.
    Case cases[] = {
        {light([](Light& c) { c.intensity = -1; }), "intensity must not be negative"},
        {light([](Light& c) { c.range = 0; }), "range must be positive"},
        {trail([](Trail& c) { c.time = 0; }), "time must be positive"},
        {trail([](Trail& c) { c.width = -0.5f; }), "width must not be negative"},
        {trail([](Trail& c) { c.minVertexDistance = -1; }), "minVertexDistance must not be negative"},
        {trail([](Trail& c) { c.capacity = 1; }), "capacity must lie from 2"},
        {look([](RenderSettings& c) { c.fogStart = 20, c.fogEnd = 10; }), "fogEnd must be beyond fogStart"},
        {look([](RenderSettings& c) { c.fogStart = -1; }), "fogStart must not be negative"},
        {look([](RenderSettings& c) {
             c.sunDirection = {0, 0, 0};
         }),
         "sunDirection must not be zero"},
        {[](GameObject& g) {
             auto* c = g.AddComponent<SkinnedMeshRenderer>();
             c->character.clear();
             return c->Validate();
         },
         "character is empty"},
    };
    for (const Case& c : cases) {
        std::string got = c.spoil(*world().CreateObject("Spoilt"));
        // Finding the expected part is enough, so the message may say more, and on a mismatch both
        // texts are printed.
        EXPECT_NE(got.find(c.message), std::string::npos) << got << " / " << c.message;
    }
}

TEST_F(GraphicsComponentsTest, RenderSettingsCurrentFindsOrMakesTheScenesOne) {
    EXPECT_EQ(RenderSettings::Find(), nullptr);
    RenderSettings& made = RenderSettings::Current();
    made.fogColor = {0.2f, 0.3f, 0.4f, 1};  // as a level's background manager would
    EXPECT_EQ(&RenderSettings::Current(), &made);
    // Find() made nothing and the second Current() gave back the first one's object, so there is
    // just one.
    EXPECT_EQ(world().ObjectCount(), 1u);

    // Constructing a World makes it the current one, so the settings made in the first world no
    // longer count.
    World other;
    auto* placed = other.CreateObject("Look")->AddComponent<RenderSettings>();
    EXPECT_EQ(&RenderSettings::Current(), placed) << "the current world's own";
}

}  // namespace
}  // namespace tf

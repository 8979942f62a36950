#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "TestWorld.h"
#include "engine/core/Assert.h"
#include "engine/core/World.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tf {
namespace {

// Shared by all recording behaviours so that the order between different objects is visible.
// WorldTest::SetUp empties it before each test.
std::vector<std::string> gCalls;

// On an active object AddComponent runs Awake and OnEnable before it returns. A label assigned
// afterwards is therefore missing from those two entries, which read "r.Awake" and "r.OnEnable".
class Recorder : public Behaviour {
    TF_OBJECT(Recorder, Behaviour)
public:
    std::string label = "r";
    Ref<GameObject> other;
    void Awake() override { gCalls.push_back(label + ".Awake"); }
    void OnEnable() override { gCalls.push_back(label + ".OnEnable"); }
    void Start() override { gCalls.push_back(label + ".Start"); }
    void Update() override { gCalls.push_back(label + ".Update"); }
    void OnDisable() override { gCalls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(label + ".OnDestroy"); }
    // Registers both fields for cloning: Instantiate copies label and remaps other when it points
    // inside the cloned tree.
    static void Reflect(TypeBuilder<Recorder>& t) {
        t.Field("label", &Recorder::label).Field("other", &Recorder::other);
    }
};

// Overrides nothing itself: its base's Update must still run.
class QuietRecorder : public Recorder {
    TF_OBJECT(QuietRecorder, Recorder)
};

// missing is never assigned, so using it throws in every Update. The counter is raised before
// that, so it counts failed updates as well.
class Thrower : public Behaviour {
    TF_OBJECT(Thrower, Behaviour)
public:
    Ref<GameObject> missing;
    int updates = 0;
    void Update() override {
        ++updates;
        missing->SetActive(false);
    }
};

class WorldTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        gCalls.clear();
    }
};

TEST_F(WorldTest, LifecycleOrderOnCreateDisableAndDestroy) {
    GameObject* go = world().CreateObject("A");
    auto* r = go->AddComponent<Recorder>();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Tick();
    Tick();
    // Start waits for the first frame and runs just before the first Update. The second frame adds
    // an Update and no further Start.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update"}));
    gCalls.clear();
    go->SetActive(false);
    Tick();
    go->SetActive(true);
    Tick();
    // The first Tick adds nothing because the object is inactive. Switching it on again calls
    // OnEnable, but Awake and Start do not repeat.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.OnDisable", "r.OnEnable", "r.Update"}));
    gCalls.clear();
    // r must not be used once the object is gone, whereas a Ref can be tested and turns false.
    Ref<Recorder> ref(r);
    Destroy(go);
    EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
    Tick();
    EXPECT_FALSE(ref);
    // The object still gets its Update in the frame in which it was destroyed. Teardown follows,
    // with OnDisable before OnDestroy.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Update", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(WorldTest, UpdateReachesABaseClassOverrideAndSkipsClassesWithout) {
    auto* quiet = world().CreateObject("Q")->AddComponent<QuietRecorder>();
    quiet->label = "q";
    world().CreateObject("W")->AddComponent<Behaviour>();  // no callbacks at all
    Tick();
    Tick();
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "q.Update"), 2);
    EXPECT_EQ(TypeOf<Behaviour>().callbacks, 0u);
    // The mask equals the Update bit alone, although Recorder also overrides Awake, Start and
    // others, so those are not part of it. The bit has to come from the base class, since
    // QuietRecorder declares no override.
    EXPECT_EQ(TypeOf<QuietRecorder>().callbacks, kCallsUpdate);
}

// Turns other behaviours on or off from its Update.
class Switcher : public Behaviour {
    TF_OBJECT(Switcher, Behaviour)
public:
    std::vector<Behaviour*> off, on;
    void Update() override {
        gCalls.push_back("switch");
        for (Behaviour* b : off) b->SetEnabled(false);
        for (Behaviour* b : on) b->SetEnabled(true);
        off.clear(), on.clear();
    }
};

TEST_F(WorldTest, UpdateFollowsEnablingAndDisablingWithinTheFrame) {
    // Creation order: a, switch, b, c. Switching from the second: what lies after it sees the
    // change this frame, what lies before waits for the next.
    auto make = [&](const char* label) {
        auto* r = world().CreateObject(label)->AddComponent<Recorder>();
        r->label = label;
        return r;
    };
    Recorder* a = make("a");
    auto* sw = world().CreateObject("S")->AddComponent<Switcher>();
    Recorder* b = make("b");
    Recorder* c = make("c");
    // Gets the Start calls out of the way before the comparisons begin.
    Tick();
    gCalls.clear();
    sw->off = {a, b};
    Tick();
    // a had its Update before the switch, while b is turned off before its turn and gets none.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Update", "switch", "a.OnDisable", "b.OnDisable", "c.Update"}));
    gCalls.clear();
    sw->on = {a, b};
    c->SetEnabled(false);
    Tick();
    // c is disabled outside the frame, so its entry comes first. a lies before the switcher and
    // its turn has passed, so it is enabled now but updates in the next frame. b lies after it and
    // updates at once.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c.OnDisable", "switch", "a.OnEnable", "b.OnEnable", "b.Update"}));
    gCalls.clear();
    // Off and on again in one frame: called once, in its place.
    sw->off = {b};
    sw->on = {b};
    Tick();
    // Leaving and rejoining must neither add a second entry for b to the update list nor lose its
    // place there.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Update", "switch", "b.OnDisable", "b.OnEnable", "b.Update"}));
}

TEST_F(WorldTest, InactiveObjectAwakesWhenFirstActivated) {
    GameObject* parent = world().CreateObject("P");
    parent->SetActive(false);
    GameObject* child = world().CreateObject("C", &parent->transform());
    child->AddComponent<Recorder>();
    // The component sits under an inactive parent, so AddComponent holds back even Awake until the
    // parent is activated.
    EXPECT_TRUE(gCalls.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(WorldTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    GameObject* root = world().CreateObject("Enemy");
    GameObject* plate = world().CreateObject("Plate", &root->transform());
    GameObject* outside = world().CreateObject("Outside");
    auto* r = root->AddComponent<Recorder>();
    r->label = "copy";
    // One reference points into the cloned tree and the other, on the plate, points outside it.
    // They must be treated differently by Instantiate.
    r->other = plate;
    auto* r2 = plate->AddComponent<Recorder>();
    r2->other = outside;
    root->transform().SetLocalPosition({1, 2, 3});
    // Drops the callbacks of the originals, so the list compared below holds those of the copies
    // alone.
    gCalls.clear();

    GameObject* copy = Instantiate(*root);
    EXPECT_EQ(copy->name, "Enemy(Clone)");
    EXPECT_EQ(copy->transform().localPosition(), Vector3(1, 2, 3));
    auto* cr = copy->GetComponent<Recorder>();
    ASSERT_NE(cr, r);
    EXPECT_EQ(cr->label, "copy");
    EXPECT_EQ(cr->other.Get(), &copy->transform().GetChild(0)->gameObject()) << "inner reference remapped";
    EXPECT_EQ(copy->transform().GetChild(0)->gameObject().GetComponent<Recorder>()->other.Get(), outside)
        << "outer reference kept";
    // Awake and OnEnable of the copy run after every field is set, in document order.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"copy.Awake", "copy.OnEnable", "r.Awake", "r.OnEnable"}));
}

TEST_F(WorldTest, FailingStepIsLoggedAndTheFrameGoesOn) {
    GameObject* go = world().CreateObject("Broken");
    auto* t = go->AddComponent<Thrower>();
    // Added to the same object after Thrower, so its updates show that a failure stops just the
    // failing step and not the rest of the object.
    go->AddComponent<Recorder>();
    Tick();
    Tick();
    EXPECT_EQ(t->updates, 2);
    EXPECT_EQ(log().Count(LogLevel::Error, "Broken/Thrower.Update failed: reference not set"), 2);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "r.Update"), 2);
}

TEST_F(WorldTest, IndexOutsideAListFailsTheStep) {
    std::vector<int> v{1, 2};
    // Index 2 is one past the end of two elements. At must also take a signed index and reject -1
    // before it turns into a huge unsigned number.
    EXPECT_THROW(At(v, 2), IndexOutOfRange);
    EXPECT_THROW(At(v, -1), IndexOutOfRange);
    EXPECT_EQ(At(v, 1), 2);
}

TEST_F(WorldTest, FindObjectOfTypeSkipsInactiveAndFindsDerived) {
    GameObject* a = world().CreateObject("A");
    a->AddComponent<Recorder>();
    a->SetActive(false);
    GameObject* b = world().CreateObject("B");
    auto* rb = b->AddComponent<Recorder>();
    EXPECT_EQ(FindObjectOfType<Recorder>(), rb);
    // A search by base type finds derived components too, and the inactive object created earlier
    // is skipped here as well.
    EXPECT_EQ(FindObjectOfType<Behaviour>(), rb);
}

// ---- Callbacks that change the tree while the world walks it ----

// Leaves its parent (becomes a root) from one of its callbacks.
class Leaver : public Behaviour {
    TF_OBJECT(Leaver, Behaviour)
public:
    // Static, so it can be set before the component exists. AddComponent may call Awake at once,
    // too early for a field on the instance.
    static inline std::string leaveIn;
    void Awake() override {
        if (leaveIn == "Awake") transform().SetParent(nullptr);
    }
    void OnDisable() override {
        if (leaveIn == "OnDisable") transform().SetParent(nullptr);
    }
};

TEST_F(WorldTest, ChildLeavingItsParentDuringTheWalkDoesNotHideTheNextSibling) {
    // Activated: the sibling after the leaver still wakes and updates.
    {
        Leaver::leaveIn = "Awake";
        GameObject* parent = world().CreateObject("P");
        // Holds back Awake, so that activating the parent walks both children in one pass. The
        // label is also set in time, which is why "s.Awake" is expected below.
        parent->SetActive(false);
        world().CreateObject("Leaver", &parent->transform())->AddComponent<Leaver>();
        GameObject* sibling = world().CreateObject("Sibling", &parent->transform());
        sibling->AddComponent<Recorder>()->label = "s";
        parent->SetActive(true);
        Tick();
        EXPECT_TRUE(sibling->activeInHierarchy());
        EXPECT_EQ(gCalls, (std::vector<std::string>{"s.Awake", "s.OnEnable", "s.Start", "s.Update"}));
    }
    // Deactivated: the sibling after the leaver is switched off and updates no more.
    {
        gCalls.clear();
        Leaver::leaveIn = "OnDisable";
        GameObject* parent = world().CreateObject("P2");
        world().CreateObject("Leaver", &parent->transform())->AddComponent<Leaver>();
        GameObject* sibling = world().CreateObject("Sibling", &parent->transform());
        sibling->AddComponent<Recorder>()->label = "t";
        Tick();
        // Leaves the deactivation and the frame after it as the only things recorded.
        gCalls.clear();
        parent->SetActive(false);
        Tick();
        EXPECT_FALSE(sibling->activeInHierarchy());
        EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "s.Update"), 1) << "the first case's sibling runs on";
        EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "t.OnDisable"), 1);
        EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "t.Update"), 0);
    }
    // The value is static and would otherwise make a Leaver in a later test leave its parent.
    Leaver::leaveIn.clear();
}

// Destroys a component while its object is being torn down.
class Destroyer : public Behaviour {
    TF_OBJECT(Destroyer, Behaviour)
public:
    static inline std::string mode;
    void OnDisable() override {
        if (mode == "self in OnDisable") Destroy(this);
    }
    void OnDestroy() override {
        if (mode == "sibling in OnDestroy") Destroy(gameObject().GetComponent<Recorder>());
    }
};

TEST_F(WorldTest, ComponentDestroyedDuringItsObjectsTeardownGoesOnce) {
    world().CreateObject("Bystander");  // the world is never empty in a game
    for (const char* mode : {"self in OnDisable", "sibling in OnDestroy"}) {
        SCOPED_TRACE(mode);
        gCalls.clear();
        Destroyer::mode = mode;
        GameObject* go = world().CreateObject("Doomed");
        Ref<Destroyer> destroyer(go->AddComponent<Destroyer>());
        Ref<Recorder> recorder(go->AddComponent<Recorder>());
        Tick();
        gCalls.clear();
        Destroy(go);
        Tick();
        // A request made during teardown could be left in the queue for the next frame. The second
        // Tick would bring out such a late, repeated destruction.
        Tick();
        EXPECT_FALSE(destroyer);
        EXPECT_FALSE(recorder);
        // One OnDisable and one OnDestroy in both modes. A second entry of either would mean that
        // the component was torn down twice.
        EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Update", "r.OnDisable", "r.OnDestroy"}));
    }
    Destroyer::mode.clear();
}

// ---- Programmer errors stop the program in every build ----

// Worlds destroyed in any order leave the newest live one current, never a freed one.
TEST_F(WorldTest, WorldsDestroyedOutOfOrderLeaveALiveWorldCurrent) {
    auto a = std::make_unique<World>();
    auto b = std::make_unique<World>();
    EXPECT_EQ(World::CurrentOrNull(), b.get());
    a.reset();  // the older one first
    EXPECT_EQ(World::CurrentOrNull(), b.get());
    b.reset();
    EXPECT_EQ(World::CurrentOrNull(), &world()) << "the test's own world, made before both";
    auto c = std::make_unique<World>();
    c->Tick(kFrame);
    EXPECT_EQ(World::CurrentOrNull(), c.get());
    c.reset();
    EXPECT_EQ(World::CurrentOrNull(), &world());
}

// An object moved out of a destroyed parent before the frame ends survives whole: not marked,
// found by every search, and destroyable later. One moved under it goes with it.
TEST_F(WorldTest, AnObjectRescuedFromADestroyedParentLivesOnUnmarked) {
    GameObject* parent = world().CreateObject("Parent");
    GameObject* rescued = world().CreateObject("Rescued", &parent->transform());
    GameObject* grandchild = world().CreateObject("Grandchild", &rescued->transform());
    GameObject* doomedChild = world().CreateObject("DoomedChild", &rescued->transform());
    GameObject* stays = world().CreateObject("Stays", &parent->transform());
    GameObject* joins = world().CreateObject("Joins");
    rescued->AddComponent<Recorder>()->label = "rescued";
    world().Destroy(doomedChild);  // destroyed itself, before its parent's tree was
    world().Destroy(parent);
    EXPECT_TRUE(rescued->IsDestroyed());
    rescued->transform().SetParent(nullptr);
    joins->transform().SetParent(&parent->transform());
    EXPECT_FALSE(rescued->IsDestroyed());
    EXPECT_FALSE(grandchild->IsDestroyed());
    EXPECT_TRUE(doomedChild->IsDestroyed()) << "its own Destroy still holds";
    EXPECT_TRUE(stays->IsDestroyed());
    EXPECT_TRUE(joins->IsDestroyed()) << "moved under the destroyed parent";
    const Handle doomedHandle = doomedChild->GetHandle(), joinsHandle = joins->GetHandle();
    gCalls.clear();
    Tick();
    EXPECT_EQ(Object::Resolve(doomedHandle), nullptr);
    EXPECT_EQ(Object::Resolve(joinsHandle), nullptr);
    EXPECT_EQ(world().Find("Rescued"), rescued);
    EXPECT_EQ(world().Find("Grandchild"), grandchild);
    EXPECT_EQ(world().FindObjectOfType(TypeOf<Recorder>()), rescued->GetComponent<Recorder>())
        << "searches agree on the rescued object";
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "rescued.OnDestroy"), 0);
    world().Destroy(rescued);  // a later Destroy is not ignored
    Tick();
    EXPECT_EQ(world().Find("Rescued"), nullptr);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "rescued.OnDestroy"), 1);
}

class TwiceNamed : public Behaviour {
    TF_OBJECT(TwiceNamed, Behaviour)
public:
    int a = 0, b = 0;
    static void Reflect(TypeBuilder<TwiceNamed>& t) { t.Field("speed", &TwiceNamed::a).Field("speed", &TwiceNamed::b); }
};

// A plain TEST without the world fixture, because World::Current has to be called while no World
// is running.
TEST(EngineAssertDeathTest, AbortsWithFileLineAndMessage) {
    // In this style the child process starts the test program anew instead of continuing after a
    // bare fork, which matters if other threads exist. The patterns are regular expressions, hence
    // the escaped plus signs and parentheses.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(TF_ASSERT(1 + 1 == 3, "sums"), "WorldTest.cpp:[0-9]+: assertion failed: 1 \\+ 1 == 3 \\(sums\\)");
    EXPECT_DEATH(World::Current(), "World.cpp:[0-9]+: .*no World is running");
    EXPECT_DEATH(TypeOf<TwiceNamed>(), "duplicate field name");
}

// ---- Routines ----

class Waiter : public Behaviour {
    TF_OBJECT(Waiter, Behaviour)
public:
    std::vector<std::string> log;
    Routine Steps() {
        log.push_back("first@" + std::to_string(Time::frameCount));
        co_await Wait(0.5f);
        log.push_back("after wait@" + std::to_string(Time::frameCount));
        co_await NextFrame();
        log.push_back("next frame@" + std::to_string(Time::frameCount));
    }
    // Has no end of its own, so it stops only when something from outside aborts it.
    Routine Forever() {
        for (;;) {
            co_await Wait(0.1f);
            log.push_back("tick");
        }
    }
    Routine Real() {
        co_await WaitRealtime(0.2f);
        log.push_back("real");
    }
};

TEST_F(WorldTest, RoutineRunsFirstStepAtOnceAndResumesAfterItsWait) {
    auto* w = world().CreateObject("W")->AddComponent<Waiter>();
    Tick();  // frame 1
    // StartCoroutine runs the routine up to its first co_await before returning, so the first
    // entry is there without another Tick.
    RoutineHandle h = w->StartCoroutine(w->Steps());
    EXPECT_EQ(w->log, (std::vector<std::string>{"first@1"}));
    // 30 frames of 1/60 s make up the 0.5 s wait. The routine started in frame 1, so it resumes in
    // frame 31.
    RunFrames(30, 1.f / 60);  // 0.5 s later: frame 31
    EXPECT_EQ(w->log.back(), "after wait@31");
    Tick();
    EXPECT_EQ(w->log.back(), "next frame@32");
    EXPECT_EQ(world().routines().State(h), RoutineState::Succeeded);
}

TEST_F(WorldTest, RoutineDiesWithItsObjectDeactivation) {
    GameObject* go = world().CreateObject("W");
    auto* w = go->AddComponent<Waiter>();
    RoutineHandle h = w->StartCoroutine(w->Forever());
    RunFor(0.35f);
    size_t ticks = w->log.size();
    // The waits of 0.1 s end at about 0.1, 0.2 and 0.3 s. The fourth would be due near 0.4 s,
    // beyond the 0.35 s that were run.
    EXPECT_EQ(ticks, 3u);
    go->SetActive(false);
    // The routine is aborted inside SetActive itself, with no Tick in between.
    EXPECT_EQ(world().routines().State(h), RoutineState::Aborted);
    go->SetActive(true);
    // Long enough for about five more entries if activating the object had revived the routine.
    RunFor(0.5f);
    EXPECT_EQ(w->log.size(), ticks) << "a stopped routine never resumes";
}

TEST_F(WorldTest, TimeScaleZeroStopsGameTimeRoutinesButNotRealtime) {
    auto* w = world().CreateObject("W")->AddComponent<Waiter>();
    w->StartCoroutine(w->Forever());
    w->StartCoroutine(w->Real());
    // Both routines have already begun their first wait. With a scale of 0 the game clock stands
    // still, so Forever gets no entry, while the 0.2 s of real time still pass.
    Time::timeScale = 0;
    RunFor(1.0f);
    EXPECT_EQ(w->log, (std::vector<std::string>{"real"}));
}

// The world pose is kept between reads: every way the chain above can change must show at once,
// the same as deriving it afresh from the local poses.
TEST_F(WorldTest, WorldPoseFollowsEveryChangeUpTheChain) {
    GameObject* a = world().CreateObject("A");
    GameObject* b = world().CreateObject("B", &a->transform());
    GameObject* c = world().CreateObject("C", &b->transform());
    GameObject* other = world().CreateObject("Other");
    other->transform().SetLocalPosition({0, 100, 0});
    Transform& t = c->transform();
    t.SetLocalPosition({1, 0, 0});
    // Computes the position of t without the cache. It collects the chain from t up to the root,
    // then multiplies translation, rotation and scale from the root downwards.
    auto fresh = [&] {
        glm::mat4 m(1);
        std::vector<const Transform*> chain;
        for (const Transform* p = &t; p; p = p->parent()) chain.push_back(p);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            m = m * glm::translate(glm::mat4(1), (*it)->localPosition()) * glm::mat4_cast((*it)->localRotation()) *
                glm::scale(glm::mat4(1), (*it)->localScale());
        // glm matrices are stored by column, so m[3] is the translation.
        return Vector3(m[3]);
    };
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on one another and run in this order. After the first, for example, the
    // grandparent is at (0, 0, 5) and t at local (1, 0, 0), so its world position is (1, 0, 5).
    // Passing false to SetParent keeps the local pose, so t moves with the new parent; true keeps
    // the world pose.
    const std::vector<Step> steps = {
        {"grandparent moves",
         [&] {
             a->transform().SetLocalPosition({0, 0, 5});
         }},
        {"parent turns",
         [&] {
             b->transform().SetLocalEulerAngles({0, 90, 0});
         }},
        {"grandparent scales",
         [&] {
             a->transform().SetLocalScale({2, 2, 2});
         }},
        {"parent moves under another object", [&] { b->transform().SetParent(&other->transform(), false); }},
        {"new parent moves",
         [&] {
             other->transform().SetLocalPosition({3, 0, 0});
         }},
        {"own pose set in world space",
         [&] {
             t.SetPosition({7, 8, 9});
         }},
        {"parent leaves its parent", [&] { b->transform().SetParent(nullptr, true); }},
    };
    EXPECT_NEAR(glm::distance(t.position(), fresh()), 0, 1e-5f);
    for (const Step& s : steps) {
        (void)t.position();  // derived before the change
        // The pose was read just before, so it is cached. A change that fails to mark it as
        // outdated returns the old position here.
        s.change();
        EXPECT_NEAR(glm::distance(t.position(), fresh()), 0, 1e-4f) << s.what;
        EXPECT_NEAR(glm::distance(t.TransformPoint({0, 0, 0}), t.position()), 0, 1e-4f) << s.what;
        EXPECT_NEAR(glm::distance(t.InverseTransformPoint(t.position()), Vector3(0)), 0, 1e-4f) << s.what;
    }
    // The last step detached the parent with its world pose kept, so t must still be where
    // SetPosition put it one step earlier.
    EXPECT_NEAR(glm::distance(t.position(), Vector3(7, 8, 9)), 0, 1e-4f);
}

// Places kept for children to come: the reparents they were kept for allocate nothing, and the
// places add up over several callers.
TEST_F(WorldTest, ChildrenReservedAheadJoinWithoutAllocating) {
    GameObject* holder = world().CreateObject("Holder");
    world().CreateObject("Existing", &holder->transform());
    std::vector<GameObject*> later;
    for (int i = 0; i < 5; ++i) later.push_back(world().CreateObject("Later"));
    // Five separate requests for one place have to add up to room for six children with the
    // existing one. If each call only ensured one place beyond the current count, there would be
    // room for two, and later joins would allocate.
    for (int i = 0; i < 5; ++i) holder->transform().ReserveChildren(1);
    // Read after the objects and the reservation are done, so that only the reparenting is
    // measured.
    const size_t before = AllocationCounter::Total();
    for (GameObject* g : later) g->transform().SetParent(&holder->transform(), true);
    EXPECT_EQ(AllocationCounter::Total() - before, 0u);
    EXPECT_EQ(holder->transform().childCount(), 6);
}

}  // namespace
}  // namespace tf

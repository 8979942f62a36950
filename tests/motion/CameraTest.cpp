/*
 * Checks the camera side of the motion module: follow rigs that chase a target, the system that
 * copies the live rig's pose and lens onto the main camera, and the lookup behind Camera::main.
 * The fixture installs the motion systems before objects are made; two further tests build a plain
 * World instead and install the systems late. Tests that involve movement place rigs and targets
 * directly, run frames, then read transforms back, since rigs and cameras are moved during a tick
 * and not when a field is set.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/motion/Camera.h"
#include "engine/motion/CameraSystem.h"
#include "engine/motion/FollowRig.h"
#include "engine/motion/MotionModule.h"

namespace tf {
namespace {

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
    // Compares axis by axis, so two points may differ by up to tol on each axis; the failure text
    // prints both.
    if (glm::all(glm::lessThanEqual(glm::abs(a - b), Vector3(tol)))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within " << tol
                                         << " of (" << b.x << ", " << b.y << ", " << b.z << ")";
}

class CameraTest : public TestWorld {
protected:
    void InstallSystems(World& w) override { InstallMotionSystems(w); }

    Transform& MakeTarget(Vector3 at) {
        Transform& t = world().CreateObject("Target")->transform();
        t.SetPosition(at);
        return t;
    }
    FollowRig* MakeRig(const char* name, int priority = 10) {
        auto* rig = world().CreateObject(name)->AddComponent<FollowRig>();
        rig->priority = priority;
        return rig;
    }
    Camera* MakeCamera(const char* name, const char* tag = "MainCamera") {
        GameObject* go = world().CreateObject(name);
        go->tag = tag;
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, DampingComesOutTheSameAtAnyFrameRate) {
    Transform& target = MakeTarget({0, 0, 0});
    FollowRig* rig = MakeRig("Rig");
    rig->follow = &target;
    rig->followOffset = {0, 0, 0};
    rig->damping = {0.5f, 1, 2};
    // Puts rig and target back first, so both runs start with the same gap. Half a second is 10
    // frames at 20 per second and 72 at 144, with the same time in total.
    auto runAt = [&](float dt) {
        rig->transform().SetPosition({0, 0, 0});
        target.SetPosition({10, 10, 10});
        RunFor(0.5f, dt);
        return rig->transform().position();
    };
    Vector3 slow = runAt(1.f / 20);
    Vector3 fast = runAt(1.f / 144);
    EXPECT_TRUE(Near(slow, fast, 1e-3f));
    EXPECT_GT(slow.x, slow.y) << "less damping catches up sooner";
    EXPECT_GT(slow.y, slow.z);
    // The damping is the time to close 99% of the gap.
    rig->transform().SetPosition({0, 0, 0});
    RunFor(0.5f, 1.f / 60);
    // The x damping is 0.5 s, so after 0.5 s 99% of the 10 units are covered: 9.9.
    EXPECT_NEAR(rig->transform().position().x, 9.9f, 0.01f);
}

TEST_F(CameraTest, ZeroDampingIsRigidAndLockToTargetTurnsTheOffset) {
    Transform& target = MakeTarget({3, 0, 3});
    FollowRig* rig = MakeRig("Rig");
    rig->follow = &target;
    rig->damping = {0, 0, 0};
    rig->followOffset = {0, 2, -10};
    Tick();
    EXPECT_TRUE(Near(rig->transform().position(), {3, 2, -7}));

    target.SetEulerAngles({0, 90, 0});  // facing +x: behind it is -x
    Tick();
    EXPECT_TRUE(Near(rig->transform().position(), {3, 2, -7})) << "world-space offset ignores the turn";
    rig->bindingMode = BindingMode::LockToTarget;
    Tick();
    // The quarter turn carries the offset {0, 2, -10} to {-10, 2, 0}, and added to the target at
    // {3, 0, 3} that is {-7, 2, 3}.
    EXPECT_TRUE(Near(rig->transform().position(), {-7, 2, 3}));
}

TEST_F(CameraTest, RigWithoutTargetsStaysWhereItIsPut) {
    FollowRig* rig = MakeRig("Rig");
    rig->transform().SetPosition({1, 2, 3});  // as a tween would
    rig->transform().SetEulerAngles({10, 20, 0});
    Quaternion turned = rig->transform().rotation();
    RunFrames(10);
    EXPECT_TRUE(Near(rig->transform().position(), {1, 2, 3}, 1e-5f));
    // A quaternion and its negative are the same rotation, so the dot product is compared by
    // absolute value.
    EXPECT_NEAR(std::abs(glm::dot(rig->transform().rotation(), turned)), 1, 1e-6f);

    // Straight ahead of the rig by 10 units along z, so the earlier 10 and 20 degree turns must be
    // gone once it looks at the target.
    Transform& target = MakeTarget({1, 2, 13});
    rig->lookAt = &target;
    Tick();
    EXPECT_TRUE(Near(rig->transform().forward(), {0, 0, 1}));
    EXPECT_TRUE(Near(rig->transform().position(), {1, 2, 3}, 1e-5f)) << "looking does not move it";

    Destroy(&target.gameObject());
    Tick();
    RunFrames(2);
    EXPECT_TRUE(Near(rig->transform().position(), {1, 2, 3}, 1e-5f)) << "a destroyed target is like none";
}

TEST_F(CameraTest, MainCameraTakesThePoseAndLensOfTheLiveRig) {
    Camera* cam = MakeCamera("Main Camera");
    FollowRig* low = MakeRig("Low", 5);
    FollowRig* high = MakeRig("High", 20);
    low->transform().SetPosition({1, 0, 0});
    high->transform().SetPosition({0, 5, -8});
    high->transform().SetEulerAngles({20, 0, 0});
    high->lens.fieldOfView = 45;
    low->lens.fieldOfView = 70;
    Tick();
    EXPECT_TRUE(high->IsLive());
    EXPECT_TRUE(Near(cam->transform().position(), {0, 5, -8}));
    EXPECT_NEAR(std::abs(glm::dot(cam->transform().rotation(), high->transform().rotation())), 1, 1e-5f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 45);

    // With the higher rig gone, the next in priority takes over in one frame, with pose and lens
    // both cut over and not blended.
    high->gameObject().SetActive(false);
    Tick();
    EXPECT_TRUE(low->IsLive());
    EXPECT_TRUE(Near(cam->transform().position(), {1, 0, 0}));
    EXPECT_FLOAT_EQ(cam->fieldOfView, 70);
}

TEST_F(CameraTest, EqualPrioritiesGoToTheMostRecentlyEnabledRig) {
    Camera* cam = MakeCamera("Main Camera");
    FollowRig* a = MakeRig("A");
    FollowRig* b = MakeRig("B");
    a->transform().SetPosition({1, 0, 0});
    b->transform().SetPosition({2, 0, 0});
    Tick();
    // MakeRig gives both rigs priority 10, and B was enabled later. Switching A off and on makes A
    // the latest, so the order goes by enabling and not by creation.
    EXPECT_TRUE(b->IsLive());
    a->SetEnabled(false);
    a->SetEnabled(true);
    Tick();
    EXPECT_TRUE(a->IsLive());
    EXPECT_TRUE(Near(cam->transform().position(), {1, 0, 0}));
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraElseTheFirstCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* plain = MakeCamera("UI Camera", "Untagged");
    // An untagged camera serves as a fallback until a tagged one is enabled, and again once the
    // tagged ones are disabled or inactive.
    EXPECT_EQ(Camera::main(), plain);
    Camera* first = MakeCamera("Main Camera");
    Camera* second = MakeCamera("Other Main");
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), plain);
}

// A world whose scene was built before the module was installed.
TEST(CameraSystemInstall, AdoptsCamerasAndRigsEnabledBeforeIt) {
    World world;
    GameObject* camObject = world.CreateObject("Main Camera");
    camObject->tag = "MainCamera";
    Camera* cam = camObject->AddComponent<Camera>();
    FollowRig* rig = world.CreateObject("Rig")->AddComponent<FollowRig>();
    rig->transform().SetPosition({4, 5, 6});
    InstallMotionSystems(world);
    // Read before a frame has run: installing must already pick up the existing camera.
    EXPECT_EQ(Camera::main(), cam);
    world.Tick(1.f / 60);
    EXPECT_TRUE(Near(cam->transform().position(), {4, 5, 6}));
}

// A world without the engine's systems (twofold --check builds levels in one) answers from a
// registry made at the first question: cameras made before and after it, enabled or not, and
// nothing there moves a camera until the module is installed.
TEST(CameraSystemInstall, ABareWorldFindsItsMainCameraWithoutDrivingIt) {
    World world;
    Camera* plain = world.CreateObject("UI Camera")->AddComponent<Camera>();
    FollowRig* rig = world.CreateObject("Rig")->AddComponent<FollowRig>();
    rig->transform().SetPosition({4, 5, 6});
    // The first question to Camera::main makes the registry, so the plain camera predates it and
    // the tagged camera below is added to it afterwards.
    EXPECT_EQ(Camera::main(), plain);
    GameObject* mainObject = world.CreateObject("Main Camera");
    mainObject->tag = "MainCamera";
    Camera* cam = mainObject->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), plain);
    cam->SetEnabled(true);
    world.Tick(1.f / 60);
    EXPECT_TRUE(Near(cam->transform().position(), {0, 0, 0})) << "a registry only: no rig drives the camera";
    InstallMotionSystems(world);
    world.Tick(1.f / 60);
    EXPECT_TRUE(Near(cam->transform().position(), {4, 5, 6})) << "installed, the same system drives it";
}

TEST_F(CameraTest, WorldToScreenPointPutsTheViewCentreMidScreen) {
    Camera* cam = MakeCamera("Main Camera");
    cam->transform().SetPosition({0, 0, -10});
    Vector3 centre = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, Screen::width / 2.f, 0.01f);
    EXPECT_NEAR(centre.y, Screen::height / 2.f, 0.01f);
    // The z part is the distance in front of the camera, here from z = -10 to 0.
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    Vector3 right = cam->WorldToScreenPoint({1, 1, 0});
    EXPECT_GT(right.x, centre.x) << "+x is on the right looking along +z";
    // Screen y grows upwards: the point is above the centre and gets the larger value.
    EXPECT_GT(right.y, centre.y);
}

TEST_F(CameraTest, ValidateRejectsImpossibleLensesAndDamping) {
    Camera* cam = MakeCamera("Main Camera");
    FollowRig* rig = MakeRig("Rig");
    EXPECT_EQ(cam->Validate(), "");
    EXPECT_EQ(rig->Validate(), "");
    cam->nearClipPlane = 0;
    EXPECT_NE(cam->Validate().find("nearClipPlane"), std::string::npos);
    cam->nearClipPlane = 1;
    cam->farClipPlane = 0.5f;
    EXPECT_NE(cam->Validate().find("farClipPlane"), std::string::npos);
    rig->damping.y = -1;
    EXPECT_NE(rig->Validate().find("damping"), std::string::npos);
    // Damping is made valid again before the lens is spoiled, so a check that reports the first
    // problem found cannot answer with damping.
    rig->damping.y = 0;
    rig->lens.fieldOfView = 190;
    EXPECT_NE(rig->Validate().find("fieldOfView"), std::string::npos);
}

}  // namespace
}  // namespace tf

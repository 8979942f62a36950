// The camera side: CameraControl's points and field of view, the follow point after the start,
// LookAtCamera's turn, and the plates of the gameplay prefabs facing the camera.
#include <gtest/gtest.h>

#include "PlayerTestScene.h"
#include "engine/ui/Canvas.h"
#include "game/player/CameraControl.h"
#include "game/player/LookAtCamera.h"

namespace twofold {
namespace {

void ExpectSameDirection(const Vector3& got, const Vector3& want, const char* what) {
    EXPECT_NEAR(glm::dot(glm::normalize(got), glm::normalize(want)), 1, 1e-4) << what;
}

class CameraControlTest : public GameTestWorld {
protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        GameObject* cam = world().CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition({0, 7, -9});
        cam->transform().SetEulerAngles({24, 0, 0});
        mainCamera = cam->AddComponent<Camera>();
        rig = world().CreateObject("Rig")->AddComponent<FollowRig>();
        rig->lens.fieldOfView = 60;
        lookAt = world().CreateObject("LookAt");
        follow = world().CreateObject("Follow");
        other = world().CreateObject("Other");
        GameObject* go = world().CreateObject("CameraControl");
        go->SetActive(false);
        control = go->AddComponent<CameraControl>();
        control->currentCamera = mainCamera;
        control->virtualCamera = rig;
        control->lookAtPoint = lookAt;
        control->followPoint = follow;
        control->directionsForFollowPoint = {{0, 0, 0}, {0, 2, -3}};
        control->fieldOfViewDefault = 50;
        go->SetActive(true);  // Awake: CameraInit
    }

    Camera* mainCamera = nullptr;
    FollowRig* rig = nullptr;
    CameraControl* control = nullptr;
    GameObject *lookAt = nullptr, *follow = nullptr, *other = nullptr;
};

TEST_F(CameraControlTest, CreationRecordsTheCamerasPose) {
    EXPECT_EQ(control->defaultCameraPos, Vector3(0, 7, -9));
    EXPECT_NEAR(control->defaultCameraRot.x, 24, 1e-3);
}

TEST_F(CameraControlTest, ResetAfterAConcentrationRestoresThePointsAndTheDefaultFieldOfView) {
    control->CameraConcentrationOn(other, 20);
    EXPECT_EQ(rig->lookAt.Get(), &other->transform());
    EXPECT_EQ(rig->lens.fieldOfView, 60) << "the concentration leaves the field of view alone";
    control->SetFollowPoint(nullptr, other);
    EXPECT_EQ(rig->follow.Get(), &other->transform());
    EXPECT_EQ(rig->lookAt.Get(), nullptr) << "no look-at point: the rig keeps its rotation";

    control->ResetCamera();
    EXPECT_EQ(rig->follow.Get(), &follow->transform());
    EXPECT_EQ(rig->lookAt.Get(), &lookAt->transform());
    EXPECT_EQ(rig->lens.fieldOfView, 50);
}

TEST_F(CameraControlTest, TheFollowPointGlidesToItsRunPositionInOneSecond) {
    control->MoveFollowPointAfterStart();
    RunFor(0.5f);
    Vector3 half = follow->transform().localPosition();
    EXPECT_GT(half.y, 1) << "out-quad: past half way at half time";
    EXPECT_LT(half.y, 2);
    RunFor(0.55f);
    EXPECT_EQ(follow->transform().localPosition(), Vector3(0, 2, -3));
}

TEST_F(CameraControlTest, AFollowPointWithFewerThanTwoPositionsIsBadData) {
    control->directionsForFollowPoint = {{0, 0, 0}};
    EXPECT_NE(control->Validate(), "");
    control->directionsForFollowPoint = {};
    EXPECT_EQ(control->Validate(), "");
    control->moveFollowPointOnRunStart = true;
    EXPECT_NE(control->Validate(), "");
}

TEST_F(CameraControlTest, ThePlateFacesBackAlongTheViewAndRollsWithTheCamera) {
    rig->SetEnabled(false);  // the camera keeps the pose set here
    GameObject* plate = world().CreateObject("Plate");
    plate->transform().SetPosition({3, 2, 10});
    plate->AddComponent<LookAtCamera>();
    for (Vector3 euler : {Vector3(24, 0, 0), Vector3(10, 40, 0), Vector3(0, 0, 30), Vector3(-20, 120, 75)}) {
        mainCamera->transform().SetEulerAngles(euler);
        Tick();
        const Transform& cam = mainCamera->transform();
        const Transform& t = plate->transform();
        ExpectSameDirection(t.forward(), -cam.forward(), "forward: back toward the camera");
        ExpectSameDirection(t.up(), -cam.up(), "up: the camera's down");
        EXPECT_EQ(t.position(), Vector3(3, 2, 10));
    }
    EXPECT_EQ(plate->GetComponent<LookAtCamera>()->my_camera.Get(), mainCamera);
}

// The turn is skipped while nothing it depends on moved, and made again when the camera turns or
// something else turns the plate (its parent, code).
TEST_F(CameraControlTest, ThePlateIsTurnedAgainOnlyWhenTheCameraOrThePlateTurned) {
    rig->SetEnabled(false);
    GameObject* holder = world().CreateObject("Holder");
    GameObject* plate = world().CreateObject("Plate", &holder->transform());
    plate->transform().SetPosition({1, 0, 5});
    plate->AddComponent<LookAtCamera>();
    mainCamera->transform().SetEulerAngles({20, 10, 0});
    Tick();
    Transform& t = plate->transform();
    auto facing = [&](const char* what) {
        ExpectSameDirection(t.forward(), -mainCamera->transform().forward(), what);
        ExpectSameDirection(t.up(), -mainCamera->transform().up(), what);
    };
    facing("first turn");
    const uint32_t version = t.version();
    mainCamera->transform().SetPosition({4, 3, -2});  // a move, not a turn
    RunFrames(3);
    EXPECT_EQ(t.version(), version) << "no write while nothing turned";
    facing("camera moved");
    holder->transform().SetEulerAngles({0, 90, 0});
    Tick();
    facing("the parent turned");
    t.SetRotation(Quaternion(1, 0, 0, 0));
    Tick();
    facing("code turned the plate");
    mainCamera->transform().SetEulerAngles({-10, 200, 15});
    Tick();
    facing("the camera turned");
}

// ---- In the game ----

class CameraInGameTest : public RunnerWorld {};

TEST_F(CameraInGameTest, TheRunnersStartGlidesTheFollowPoint) {
    PlayerControl& r = BuildScene();
    AddGround();
    GameObject* point = world().CreateObject("FollowPoint", &r.transform());
    GameObject* go = world().CreateObject("CameraControl");
    go->SetActive(false);
    auto* control = go->AddComponent<CameraControl>();
    control->currentCamera = Camera::main();
    control->virtualCamera = &rig();
    control->followPoint = point;
    control->directionsForFollowPoint = {{0, 0, 0}, {0, 1.5f, -2}};
    control->moveFollowPointOnRunStart = true;
    go->SetActive(true);
    RunFor(0.5f);
    EXPECT_EQ(rig().follow.Get(), &r.transform()) << "waiting: the rig follows the runner";

    StartRunning();
    RunFor(0.2f);
    ASSERT_TRUE(r.isPlayerRun);
    EXPECT_EQ(rig().follow.Get(), &point->transform());
    EXPECT_EQ(rig().lookAt.Get(), nullptr);
    RunFor(1.f);
    EXPECT_EQ(point->transform().localPosition(), Vector3(0, 1.5f, -2));
    EXPECT_EQ(Errors(), "");
}

class CameraMainSceneTest : public GameTestWorld {};

TEST_F(CameraMainSceneTest, EachLevelStartGlidesTheCameraToItsRunPosition) {
    LoadMainScene();
    Tick();
    PlayerControl& runner = InstanceOf<PlayerControl>();
    CameraControl& control = InstanceOf<CameraControl>();
    ASSERT_TRUE(control.followPoint);
    const FollowRig& rig = *control.virtualCamera;
    EXPECT_EQ(rig.follow.Get(), &runner.transform()) << "waiting behind the tutorial";
    InstanceOf<LvlUI>().HideTutorial();
    RunFor(0.3f);
    ASSERT_TRUE(runner.isPlayerRun);
    EXPECT_EQ(rig.follow.Get(), &control.followPoint->transform());
    RunFor(1.f);
    EXPECT_EQ(control.followPoint->transform().localPosition(), control.directionsForFollowPoint.at(1));
    std::string errors;
    for (auto& line : log().Lines())
        if (line.level == LogLevel::Error) errors += "\n  " + line.text;
    EXPECT_TRUE(errors.empty()) << errors;
}

TEST_F(CameraInGameTest, NumberPlatesAndHealthBarsFaceTheCamera) {
    // Every world-space canvas of the gameplay prefabs turns with LookAtCamera.
    int plates = 0;
    for (const char* prefab : {"prefabs/runner.json", "prefabs/enemy.json", "prefabs/boss.json"}) {
        GameObject* root = Assets::LoadPrefab(prefab);
        for (Canvas* canvas : root->GetComponentsInChildren<Canvas>(true)) {
            if (!canvas->IsWorldSpace()) continue;
            EXPECT_NE(canvas->GetComponent<LookAtCamera>(), nullptr) << prefab << ": " << canvas->gameObject().name;
            ++plates;
        }
    }
    EXPECT_GE(plates, 3);
}

}  // namespace
}  // namespace twofold

// The runner's animator parameters and the body's yaw steering.
#include "PlayerTestScene.h"
#include "game/player/PlayerRotation.h"

namespace twofold {
namespace {

class PlayerAnimationTest : public RunnerWorld {};

TEST_F(PlayerAnimationTest, RunStayFollowsTheRunnersMotion) {
    PlayerControl& r = BuildScene();
    RunFrames(3);
    EXPECT_FALSE(runnerAnimator().GetBool("Run/Stay")) << "standing behind the tutorial";
    StartRunning();
    RunFrames(3);
    EXPECT_TRUE(r.isPlayerRun);
    EXPECT_TRUE(runnerAnimator().GetBool("Run/Stay"));
    r.isPlayerControlActive = false;
    r.playerRb->SetVelocity(Vector3(0));
    RunFrames(2);
    EXPECT_FALSE(runnerAnimator().GetBool("Run/Stay"));
}

TEST_F(PlayerAnimationTest, FallDownSetsDownWhateverItIsTold) {
    BuildScene();
    PlayerAnimation& anim = InstanceOf<PlayerAnimation>();
    for (bool state : {false, true}) {
        anim.ResetAnimator();
        ASSERT_FALSE(runnerAnimator().GetBool("Down"));
        anim.FallDown(state);
        EXPECT_TRUE(runnerAnimator().GetBool("Down")) << "FallDown(" << state << ")";
    }
}

TEST_F(PlayerAnimationTest, OnlyLaterResetsRebind) {
    BuildScene();
    PlayerAnimation& anim = InstanceOf<PlayerAnimation>();
    EXPECT_FALSE(anim.isItFirstStart) << "the runner's creation made the first reset";
    // A fresh component: its first reset leaves the animator alone, the second rebinds it.
    GameObject* go = world().CreateObject("Other");
    go->SetActive(false);
    auto* animator = go->AddComponent<Animator>();
    animator->controller = "controllers/runner.json";
    auto* other = go->AddComponent<PlayerAnimation>();
    other->playerAnimator = animator;
    go->SetActive(true);
    animator->SetBool("Down", true);
    animator->Update(0);
    other->isPlayerAnimationEnabled = false;
    other->ResetAnimator();
    EXPECT_TRUE(other->isPlayerAnimationEnabled);
    EXPECT_FALSE(other->isItFirstStart);
    EXPECT_TRUE(animator->GetBool("Down")) << "the first reset does not rebind";
    other->ResetAnimator();
    EXPECT_FALSE(animator->GetBool("Down"));
    EXPECT_TRUE(animator->IsInState("Stand")) << "back in the default pose at once";
}

class PlayerRotationTest : public RunnerWorld {
protected:
    PlayerRotation& Body(float yaw) {
        GameObject* go = world().CreateObject("Body");
        go->transform().SetLocalEulerAngles({0, yaw, 0});
        auto* rot = go->AddComponent<PlayerRotation>();
        rot->rotationSpeed = 6;
        rot->directionCoef = 30;
        rot->rightAngleLimit = 40;
        rot->leftAngleLimit = 320;
        return *rot;
    }
    static float Yaw(const PlayerRotation& r) { return r.transform().localEulerAngles().y; }
};

TEST_F(PlayerRotationTest, TurnsWithinTheLimitsWhileTheFingerIsHeld) {
    // Limits 40 (right) and 320 (left); "at" puts the yaw exactly on the limit as read back.
    struct Case {
        float yaw, direction;
        bool at;
        int change;  // +1 turns right, -1 turns left, 0 stays
    } cases[] = {{0, 1, false, +1}, {0, -1, false, -1}, {30, 1, false, +1}, {330, -1, false, -1},
                 {40, 1, true, 0},  {320, -1, true, 0}, {40, -1, true, 0},  {100, 1, false, 0}};
    Press(540, 500);
    for (const Case& c : cases) {
        PlayerRotation& rot = Body(c.yaw);
        float before = Yaw(rot);
        if (c.at) (before < 180 ? rot.rightAngleLimit : rot.leftAngleLimit) = before;
        rot.RotatePlayer(c.direction);
        float delta = Yaw(rot) - before;
        if (delta > 180) delta -= 360;
        if (delta < -180) delta += 360;
        if (c.change == 0) EXPECT_NEAR(delta, 0, 1e-3) << "yaw " << c.yaw;
        else EXPECT_GT(delta * float(c.change), 0.1f) << "yaw " << c.yaw << " direction " << c.direction;
        world().Destroy(&rot.gameObject());
    }
}

TEST_F(PlayerRotationTest, SwingsBackWithNoDirectionOrNoFinger) {
    PlayerRotation& rot = Body(30);
    Press(540, 500);
    rot.rotateDirection = 0;
    RunFrames(60);
    EXPECT_LT(Yaw(rot), 1) << "held, but no direction: back to straight";
    rot.transform().SetLocalEulerAngles({0, 330, 0});
    rot.GetDirectionInf(-1);
    Release();
    RunFrames(60);
    EXPECT_GT(Yaw(rot), 359) << "lifted: back to straight";
}

}  // namespace
}  // namespace twofold

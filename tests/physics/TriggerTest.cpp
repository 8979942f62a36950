// Trigger volumes: crossing, taking colliders out and back, fast bodies, who hears the events.
#include <functional>
#include <stdexcept>

#include "PhysicsFixture.h"

namespace tf {
namespace {

class TriggerTest : public PhysicsTest {
protected:
    // A runner capsule at the origin heading along +z, and a trigger volume across its way at z = 5.
    void SetUp() override {
        PhysicsTest::SetUp();
        runner = Make("Runner", {0, 0, 0});
        runnerBody = AddBody(runner);
        runnerCollider = AddCapsule(runner);
        runnerControl = runner->AddComponent<Runner>();
        runnerHeard = Listen(runner);
        gate = Make("Gate", {0, 0, 5});
        gateCollider = AddBox(gate, {4, 2, 1}, true);
        gateHeard = Listen(gate);
    }
    GameObject* runner = nullptr;
    Rigidbody* runnerBody = nullptr;
    CapsuleCollider* runnerCollider = nullptr;
    Runner* runnerControl = nullptr;
    EventRecorder* runnerHeard = nullptr;
    GameObject* gate = nullptr;
    BoxCollider* gateCollider = nullptr;
    EventRecorder* gateHeard = nullptr;
};

TEST_F(TriggerTest, RunnerCrossingTriggerEntersOnceAndExitsOnce) {
    RunFor(2.0f);  // 60 Hz frames: the fixed steps run at their own pace
    EXPECT_NEAR(runner->transform().position().z, 20, 0.25f) << "the body's motion is written back";
    EXPECT_EQ(EventLines().size(), 4u);
    EXPECT_EQ(runnerHeard->triggerEnters, 1);
    EXPECT_EQ(runnerHeard->triggerExits, 1);
    EXPECT_EQ(gateHeard->triggerEnters, 1);
    EXPECT_EQ(gateHeard->triggerExits, 1);
    EXPECT_EQ(runnerHeard->collisionEnters + gateHeard->collisionEnters, 0) << "a trigger never collides";
    // Same step for both sides; the runner (created first) hears first; enter before exit.
    ASSERT_EQ(EventLines().size(), 4u);
    EXPECT_NE(EventLines()[0].find("Runner TriggerEnter Gate"), std::string::npos) << EventLines()[0];
    EXPECT_NE(EventLines()[1].find("Gate TriggerEnter Runner"), std::string::npos) << EventLines()[1];
    EXPECT_NE(EventLines()[2].find("Runner TriggerExit Gate"), std::string::npos) << EventLines()[2];
}

TEST_F(TriggerTest, DisabledColliderRaisesNothing) {
    for (bool disableGate : {true, false}) {
        SCOPED_TRACE(disableGate ? "gate disabled" : "runner's collider disabled");
        EventLines().clear();
        runner->transform().SetPosition({0, 0, 0});
        (disableGate ? static_cast<Collider*>(gateCollider) : runnerCollider)->SetEnabled(false);
        RunFor(1.0f);
        EXPECT_GT(runner->transform().position().z, 8.f);
        EXPECT_TRUE(EventLines().empty()) << EventLines().front();
        gateCollider->SetEnabled(true);
        runnerCollider->SetEnabled(true);
        Steps(1);
    }
}

// The runner stands in the gate; one side is taken out and put back.
TEST_F(TriggerTest, TakingOutGivesNoExitAndBringingBackEntersAgain) {
    struct Case {
        const char* name;
        std::function<void(bool on)> set;
    };
    const Case cases[] = {
        {"gate collider disabled", [this](bool on) { gateCollider->SetEnabled(on); }},
        {"gate deactivated", [this](bool on) { gate->SetActive(on); }},
        {"runner collider disabled", [this](bool on) { runnerCollider->SetEnabled(on); }},
        {"runner deactivated", [this](bool on) { runner->SetActive(on); }},
        {"runner body disabled", [this](bool on) { runnerBody->SetEnabled(on); }},
    };
    runnerControl->velocity = Vector3(0);
    runner->transform().SetPosition({0, 0, 5});
    Steps(2);
    ASSERT_EQ(runnerHeard->triggerEnters, 1);
    int enters = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(false);
        Steps(3);
        EXPECT_EQ(physics().PairCount(), 0);
        c.set(true);
        Steps(3);
        ++enters;
        EXPECT_EQ(runnerHeard->triggerEnters, enters);
        EXPECT_EQ(gateHeard->triggerEnters, enters);
        EXPECT_EQ(runnerHeard->triggerExits + gateHeard->triggerExits, 0);
        EXPECT_EQ(physics().PairCount(), 1);
    }
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

// As the runner does with an enemy's hit volume: the first contact switches it off.
class SwitchOff : public Behaviour {
    TF_OBJECT(SwitchOff, Behaviour)
public:
    void OnTriggerEnter(Collider& other) override { other.SetEnabled(false); }
};

class Thrower : public Behaviour {
    TF_OBJECT(Thrower, Behaviour)
public:
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
};

TEST_F(TriggerTest, DisablingInsideItsOwnEnterCallbackMeetsOnce) {
    runner->AddComponent<SwitchOff>();
    RunFor(2.0f);
    EXPECT_EQ(runnerHeard->triggerEnters, 1);
    EXPECT_EQ(gateHeard->triggerEnters, 1) << "both sides hear the pair that was valid when it came up";
    EXPECT_EQ(runnerHeard->triggerExits + gateHeard->triggerExits, 0);
}

TEST_F(TriggerTest, ThrowingCallbackFailsThatStepOnly) {
    gate->AddComponent<Thrower>();
    RunFor(2.0f);
    EXPECT_EQ(log().Count(LogLevel::Error), 1);
    EXPECT_TRUE(log().Contains("Gate/Thrower.OnTriggerEnter failed: boom"));
    EXPECT_EQ(runnerHeard->triggerEnters, 1);
    EXPECT_EQ(gateHeard->triggerEnters, 1) << "the other behaviours of that object still hear it";
    EXPECT_EQ(runnerHeard->triggerExits, 1) << "later steps go on";
}

TEST_F(TriggerTest, DestroyedObjectsLeaveNothingBehind) {
    runnerControl->velocity = Vector3(0);
    runner->transform().SetPosition({0, 0, 5});
    Steps(2);
    ASSERT_EQ(physics().PairCount(), 1);
    ASSERT_EQ(physics().KnownCount(), 3);  // runner body, its capsule, the gate
    world().Destroy(runner);
    Steps(2);
    EXPECT_EQ(physics().BodyCount(), 0);
    EXPECT_EQ(physics().ColliderCount(), 1);
    EXPECT_EQ(physics().KnownCount(), 1);
    EXPECT_EQ(physics().PairCount(), 0);
    EXPECT_EQ(gateHeard->triggerExits, 0);
    world().Destroy(gateCollider);  // a component alone
    Steps(1);
    EXPECT_EQ(physics().KnownCount(), 0);
}

TEST_F(TriggerTest, RemovingTheBodyLeavesAStaticCollider) {
    runnerControl->SetEnabled(false);
    runner->transform().SetPosition({0, 0, 5});
    Steps(2);
    ASSERT_EQ(runnerHeard->triggerEnters, 1);
    world().Destroy(runnerBody);
    Steps(2);
    EXPECT_EQ(runnerCollider->attachedRigidbody(), nullptr);
    EXPECT_TRUE(runnerCollider->IsInWorld()) << "still there, now static";
    EXPECT_EQ(physics().BodyCount(), 0);
    EXPECT_EQ(physics().PairCount(), 0) << "two static colliders never meet";
    EXPECT_EQ(runnerHeard->triggerExits + gateHeard->triggerExits, 0);
    runner->AddComponent<Rigidbody>()->useGravity = false;  // and a body again
    Steps(2);
    EXPECT_EQ(physics().PairCount(), 1);
    EXPECT_EQ(gateHeard->triggerEnters, 2);
}

// A body crossing a 0.2 m volume at 40 m/s moves 0.8 m a step: no step ever finds it inside.
TEST_F(PhysicsTest, FastBodyStillMeetsThinVolume) {
    struct Case {
        bool movingIsTrigger, thinIsTrigger;
    };
    for (Case c : {Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(std::string(c.movingIsTrigger ? "trigger" : "solid") + " ball through a " +
                     (c.thinIsTrigger ? "trigger" : "solid") + " sheet");
        GameObject* ball = Make("Ball", {0, 0, 0});
        Rigidbody* rb = AddBody(ball);
        AddSphere(ball, 0.05f, c.movingIsTrigger);
        EventRecorder* ballHeard = Listen(ball);
        GameObject* sheet = Make("Sheet", {0, 0, 1.0f});
        AddBox(sheet, {2, 2, 0.2f}, c.thinIsTrigger);
        EventRecorder* sheetHeard = Listen(sheet);
        Steps(1);
        rb->SetVelocity({0, 0, 40});
        Steps(10);
        EXPECT_GT(ball->transform().position().z, 7.f) << "a trigger pair never stops the ball";
        EXPECT_EQ(ballHeard->triggerEnters, 1);
        EXPECT_EQ(ballHeard->triggerExits, 1);
        EXPECT_EQ(sheetHeard->triggerEnters, 1);
        EXPECT_EQ(sheetHeard->triggerExits, 1);
        world().Destroy(ball);
        world().Destroy(sheet);
        Steps(1);
    }
}

TEST_F(PhysicsTest, EventsReachTheColliderObjectAndItsBodyObject) {
    // A body with two child colliders, left and right; only the right one passes the gate.
    GameObject* body = Make("Body", {0, 0, 0});
    AddBody(body)->constraints = RigidbodyConstraints::FreezeRotation;
    body->AddComponent<Runner>()->velocity = {0, 0, 10};
    EventRecorder* bodyHeard = Listen(body);
    GameObject* left = Make("Left", {-3, 0, 0}, &body->transform());
    AddSphere(left, 0.5f);
    EventRecorder* leftHeard = Listen(left);
    GameObject* right = Make("Right", {3, 0, 0}, &body->transform());
    AddSphere(right, 0.5f);
    EventRecorder* rightHeard = Listen(right);
    GameObject* gate = Make("Gate", {3, 0, 5});
    BoxCollider* gateCollider = AddBox(gate, {1, 1, 1}, true);
    EventRecorder* gateHeard = Listen(gate);
    GameObject* bystander = Make("Bystander", {0, 0, 0});
    EventRecorder* bystanderHeard = Listen(bystander);

    RunFor(1.0f);
    EXPECT_EQ(rightHeard->triggerEnters, 1);
    EXPECT_EQ(rightHeard->triggerExits, 1);
    EXPECT_EQ(bodyHeard->triggerEnters, 1) << "the body's object hears its child collider's events";
    EXPECT_EQ(bodyHeard->triggerExits, 1);
    EXPECT_EQ(leftHeard->Events(), 0) << "the other child never touched the gate";
    EXPECT_EQ(bystanderHeard->Events(), 0);
    EXPECT_EQ(gateHeard->triggerEnters, 1);
    ASSERT_FALSE(EventLines().empty());
    EXPECT_NE(EventLines()[0].find("Right TriggerEnter Gate"), std::string::npos) << EventLines()[0];
    EXPECT_NE(EventLines()[1].find("Body TriggerEnter Gate"), std::string::npos) << EventLines()[1];
    EXPECT_NE(EventLines()[2].find("Gate TriggerEnter Right"), std::string::npos) << EventLines()[2];
    EXPECT_EQ(gateCollider->attachedRigidbody(), nullptr);
    EXPECT_EQ(right->GetComponent<SphereCollider>()->attachedRigidbody(), body->GetComponent<Rigidbody>());
}

// Notes where its body stood when something entered.
class BodyAtEnter : public Behaviour {
    TF_OBJECT(BodyAtEnter, Behaviour)
public:
    float z = -1;
    void OnTriggerEnter(Collider&) override { z = GetComponent<Rigidbody>()->position().z; }
};

TEST_F(PhysicsTest, CollidersAwayFromTheirBodyMoveWithIt) {
    struct Case {
        const char* name;
        bool onChild;  // the collider sits on a child object 2 m ahead; otherwise center is 2 m ahead
        bool trigger;
    };
    for (Case c : {Case{"trigger on a child", true, true}, Case{"solid on a child", true, false},
                   Case{"trigger with a center", false, true}, Case{"solid with a center", false, false}}) {
        SCOPED_TRACE(c.name);
        GameObject* body = Make("Body", {0, 0, 0});
        AddBody(body);
        body->AddComponent<Runner>()->velocity = {0, 0, 10};
        auto* seen = body->AddComponent<BodyAtEnter>();
        GameObject* holder = c.onChild ? Make("Nose", {0, 0, 2}, &body->transform()) : body;
        SphereCollider* nose = AddSphere(holder, 0.5f, c.trigger);
        if (!c.onChild) nose->center = {0, 0, 2};
        GameObject* gate = Make("Gate", {0, 0, 6});
        AddBox(gate, {2, 2, 0.2f}, !c.trigger);  // front face at z = 5.9
        RunFor(1.0f);
        // The nose touches the gate with the body at 3.4; the event comes after that step, by when
        // the body has moved on by up to one step (0.2 m).
        EXPECT_GE(seen->z, 3.4f - 0.01f);
        EXPECT_LE(seen->z, 3.4f + 0.2f + 0.01f);
        EXPECT_NEAR(body->transform().position().z, 10, 0.2f) << "the body's own pose is written back";
        EXPECT_NEAR(holder->transform().position().z - body->transform().position().z, c.onChild ? 2 : 0, 1e-4f);
        world().Destroy(body);
        world().Destroy(gate);
        Steps(1);
    }
}

TEST_F(PhysicsTest, SimultaneousEventsFollowCreationOrder) {
    // The third ball's collider reuses the memory of one destroyed after being made before the
    // others, so an order by address would likely put it first.
    GameObject* early = Make("Early", {50, 0, 0});
    AddSphere(early, 0.5f);
    GameObject* a = Make("A", {0, 0, 0});
    AddBody(a);
    AddSphere(a, 0.2f);
    GameObject* b = Make("B", {0.5f, 0, 0});
    AddBody(b);
    AddSphere(b, 0.2f);
    Steps(1);
    world().Destroy(early);
    Steps(1);
    GameObject* c = Make("C", {-0.5f, 0, 0});
    AddBody(c);
    AddSphere(c, 0.2f);
    GameObject* zone = Make("Zone", {0, 0, 0});
    AddBox(zone, {4, 4, 4}, true);
    Listen(zone);
    Steps(2);
    ASSERT_EQ(EventLines().size(), 3u);
    EXPECT_NE(EventLines()[0].find("Zone TriggerEnter A"), std::string::npos) << EventLines()[0];
    EXPECT_NE(EventLines()[1].find("Zone TriggerEnter B"), std::string::npos) << EventLines()[1];
    EXPECT_NE(EventLines()[2].find("Zone TriggerEnter C"), std::string::npos) << EventLines()[2];
}

// Pooled attackers wait at one point, some with their capsule still off; the track's statics
// overlap each other. None of that is work for the broadphase: only a live body with a solid
// collider pairs, and only with what it can meet (two kinematic bodies never meet).
TEST_F(PhysicsTest, OnlyLiveBodiesWithSolidCollidersHoldBroadphasePairs) {
    for (int i = 0; i < 10; ++i) AddBox(Make("Static", {0, 0, float(i) * 0.05f}), {1, 1, 1}, i % 2 == 0);
    std::vector<GameObject*> pooled;
    std::vector<Collider*> capsules;
    for (int i = 0; i < 10; ++i) {
        GameObject* g = Make("Attacker", {0, 0, 0});
        AddBody(g, false, /*kinematic=*/true);  // stays where it is put
        capsules.push_back(AddCapsule(g, 0.3f, 1.3f));
        capsules.back()->SetEnabled(false);
        pooled.push_back(g);
    }
    Steps(2);
    EXPECT_EQ(physics().CandidatePairCount(), 0) << "statics together, empty bodies";
    for (size_t i = 5; i < pooled.size(); ++i) pooled[i]->SetActive(false);
    capsules[0]->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(physics().CandidatePairCount(), 10 + 0) << "one capsule: the ten statics";
    capsules[1]->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(physics().CandidatePairCount(), 2 * 10) << "two capsules: the statics, not each other";
    pooled[0]->SetActive(false);
    Steps(1);
    EXPECT_EQ(physics().CandidatePairCount(), 10) << "a parked body leaves its pairs";
    pooled[0]->SetActive(true);
    Steps(1);
    EXPECT_EQ(physics().CandidatePairCount(), 2 * 10) << "and finds them again where it stands";
}

}  // namespace
}  // namespace tf

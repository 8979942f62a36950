// Contacts between solid colliders: attackers meeting the boss, resting bodies, determinism.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "PhysicsFixture.h"

namespace tf {
namespace {

// An attacker capsule (body, collider enabled late) walking into a boss capsule (no body).
class BossContactTest : public PhysicsTest {
protected:
    // The base SetUp runs first because Make needs its world. The attacker starts 10 units from
    // the boss with its collider and walker disabled, so nothing can touch until Release turns
    // both on.
    void SetUp() override {
        PhysicsTest::SetUp();
        boss = Make("Boss", {0, 0, 10});
        bossCollider = AddCapsule(boss);
        bossHeard = Listen(boss);
        attacker = Make("Attacker", {0, 0, 0});
        attacker->tag = "Attacker";
        attackerBody = AddBody(attacker);
        // Keeps the capsule upright while it pushes, so the contact stays on its side.
        attackerBody->constraints = RigidbodyConstraints::FreezeRotation;
        attackerCollider = AddCapsule(attacker);
        attackerCollider->SetEnabled(false);
        walker = attacker->AddComponent<Walker>();
        walker->target = {0, 0, 10};
        walker->SetEnabled(false);
        attackerHeard = Listen(attacker);
    }
    void Release() {
        attackerCollider->SetEnabled(true);
        walker->SetEnabled(true);
    }
    GameObject* boss = nullptr;
    CapsuleCollider* bossCollider = nullptr;
    EventRecorder* bossHeard = nullptr;
    GameObject* attacker = nullptr;
    Rigidbody* attackerBody = nullptr;
    CapsuleCollider* attackerCollider = nullptr;
    Walker* walker = nullptr;
    EventRecorder* attackerHeard = nullptr;
};

TEST_F(BossContactTest, AttackerTouchingBossRaisesOneContactOnBoth) {
    RunFor(0.5f);
    EXPECT_EQ(physics().ColliderCount(), 1) << "a disabled capsule is not in the world";
    Release();
    RunFor(3.0f);  // reaches the boss after about 1.8 s and keeps pushing
    EXPECT_EQ(attackerHeard->collisionEnters, 1);
    EXPECT_EQ(bossHeard->collisionEnters, 1);
    EXPECT_EQ(attackerHeard->collisionExits + bossHeard->collisionExits, 0) << "the contact holds while it pushes";
    EXPECT_EQ(attackerHeard->triggerEnters + bossHeard->triggerEnters, 0);

    const Collision& seenByBoss = bossHeard->lastEnter;
    EXPECT_EQ(seenByBoss.collider, attackerCollider);
    EXPECT_EQ(seenByBoss.rigidbody, attackerBody);
    EXPECT_EQ(seenByBoss.gameObject, attacker);
    EXPECT_EQ(seenByBoss.transform, &attacker->transform());
    ASSERT_GE(seenByBoss.contactCount, 1);
    // The normal points toward the object that receives the event, so the boss sees +z and the
    // attacker, further down, sees -z for the same contact.
    EXPECT_GT(seenByBoss.GetContact(0).normal.z, 0.9f) << "from the attacker toward the boss";
    // The near side of the boss: its centre at 10 less a radius of 0.5.
    EXPECT_NEAR(seenByBoss.GetContact(0).point.z, 9.5f, 0.1f);
    EXPECT_EQ(seenByBoss.GetContact(0).thisCollider, bossCollider);
    // Valid indices end at contactCount - 1, and reading past them throws instead of returning a
    // stale point.
    EXPECT_THROW(seenByBoss.GetContact(seenByBoss.contactCount), IndexOutOfRange);

    const Collision& seenByAttacker = attackerHeard->lastEnter;
    EXPECT_EQ(seenByAttacker.collider, bossCollider);
    // The boss has a collider but no Rigidbody, so the attacker must cope with a null body here.
    EXPECT_EQ(seenByAttacker.rigidbody, nullptr);
    EXPECT_EQ(seenByAttacker.gameObject, boss);
    ASSERT_GE(seenByAttacker.contactCount, 1);
    EXPECT_LT(seenByAttacker.GetContact(0).normal.z, -0.9f);
    EXPECT_GT(attacker->transform().position().z, 8.5f);
    EXPECT_LT(attacker->transform().position().z, 9.6f) << "walked into the boss, held off by it";
}

TEST_F(BossContactTest, SpentAttackerReusedFromThePoolMeetsTheBossAgain) {
    Release();
    RunFor(3.0f);
    ASSERT_EQ(bossHeard->collisionEnters, 1);
    // Taken while the attacker is in the world. The count must not grow or shrink as it goes in
    // and out of the pool.
    int known = physics().KnownCount();
    for (int round = 2; round <= 4; ++round) {
        // Gives the body a velocity to lose, so that the check for zero below means something even
        // if the contact had already stopped it.
        attackerBody->SetVelocity({0, 0, -3});
        attacker->SetActive(false);  // spent, back to the pool: no exit
        RunFor(0.2f);
        EXPECT_EQ(physics().BodyCount(), 0);
        EXPECT_EQ(bossHeard->collisionExits, 0);
        EXPECT_EQ(attackerBody->velocity(), Vector3(0)) << "leaving the world clears the velocity";
        // Moved while inactive, so it comes back into the world clear of the boss and has to walk
        // up to it again.
        attacker->transform().SetPosition({0, 0, 0});
        attacker->SetActive(true);
        Steps(1);
        EXPECT_EQ(attacker->transform().position().z, walker->speed * kStep) << "walks, nothing carried over";
        RunFor(3.0f);
        // One enter for each life, even though no exit was delivered in between: leaving the world
        // has to forget the old contact, or the next touch would pass as a continuing one.
        EXPECT_EQ(bossHeard->collisionEnters, round);
        EXPECT_EQ(attackerHeard->collisionEnters, round);
        EXPECT_EQ(physics().KnownCount(), known) << "the pooled body keeps its Bullet objects";
    }
}

// Kinematic bodies (a crowd that moves by code) overlap without contacts between them, and still
// meet static colliders, dynamic bodies and each other's triggers.
TEST_F(PhysicsTest, KinematicBodiesMeetEverythingButEachOthersSolids) {
    auto kinematic = [this](const char* name, float x) {
        GameObject* g = Make(name, {x, 0, 0});
        AddBody(g, false, /*kinematic=*/true);
        AddCapsule(g, 0.3f, 1.2f);
        return g;
    };
    GameObject* a = kinematic("A", 0);
    GameObject* b = kinematic("B", 0.2f);
    GameObject* wall = Make("Wall", {-0.3f, 0, 0});
    AddBox(wall, {0.2f, 2, 2});
    GameObject* ball = Make("Ball", {0.3f, 0, 0.3f});
    AddBody(ball);
    AddSphere(ball, 0.2f);
    GameObject* zone = kinematic("Zone", 0.1f);
    AddBox(zone, {0.5f, 0.5f, 0.5f}, /*trigger=*/true);
    EventRecorder* heardA = Listen(a);
    EventRecorder* heardB = Listen(b);
    EventRecorder* heardZone = Listen(zone);
    Steps(3);
    EXPECT_EQ(heardA->collisionEnters, 2) << "the wall and the ball, not B";
    EXPECT_GE(heardB->collisionEnters, 1) << "the ball, not A";
    EXPECT_GE(heardZone->triggerEnters, 2) << "A and B enter the zone's trigger";
}

TEST_F(PhysicsTest, FallingBallRestsWithOneContact) {
    GameObject* ground = Make("Ground", {0, 0, 0});
    AddBox(ground, {10, 1, 10});
    EventRecorder* groundHeard = Listen(ground);
    GameObject* ball = Make("Ball", {0, 3, 0});
    Rigidbody* rb = AddBody(ball, /*gravity=*/true);
    AddSphere(ball, 0.5f);
    EventRecorder* ballHeard = Listen(ball);
    RunFor(3.0f);
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.03f) << "resting on the top face at y = 0.5";
    EXPECT_NEAR(rb->speed(), 0, 0.05f);
    EXPECT_EQ(ballHeard->collisionEnters, 1);
    EXPECT_EQ(groundHeard->collisionEnters, 1);
    EXPECT_EQ(ballHeard->collisionExits + groundHeard->collisionExits, 0) << "no flicker while resting";
    // Falling 2 units at 9.81 ends at about 6.3 units per second. The value is the other object's
    // velocity as seen from the ball, hence positive, and the ground gets the same vector negated.
    EXPECT_GT(ballHeard->lastEnter.relativeVelocity.y, 5.f) << "the ground rises toward the falling ball";
    EXPECT_EQ(groundHeard->lastEnter.relativeVelocity, -ballHeard->lastEnter.relativeVelocity);
    ASSERT_GE(ballHeard->lastEnter.contactCount, 1);
    EXPECT_GT(ballHeard->lastEnter.GetContact(0).normal.y, 0.9f);
    EXPECT_EQ(groundHeard->lastEnter.rigidbody, rb);

    rb->SetPosition({0, 5, 0});  // lifted off
    // Switched off so that the ball cannot fall back and start a second contact.
    rb->useGravity = false;
    rb->SetVelocity(Vector3(0));
    Steps(2);
    EXPECT_EQ(ballHeard->collisionExits, 1);
    EXPECT_EQ(groundHeard->collisionExits, 1);
    EXPECT_EQ(ballHeard->lastEnter.contactCount, groundHeard->lastEnter.contactCount);
}

// A small level: balls dropped on each other, a runner through gates, walkers into a block.
std::string PlayScene(bool churnFirst) {
    // Collects the event lines in the order they were raised, followed by the final positions of
    // six objects, so that comparing two strings compares whole runs.
    std::string out;
    // Another world's colliders, every other one gone again: the scene's allocations land elsewhere
    // and out of their creation order.
    std::unique_ptr<World> junk;
    if (churnFirst) {
        junk = std::make_unique<World>();
        InstallPhysicsSystems(*junk);
        std::vector<GameObject*> made;
        for (int i = 0; i < 24; ++i) {
            made.push_back(junk->CreateObject("Junk"));
            made.back()->AddComponent<SphereCollider>();
        }
        // Destroys the even-numbered objects from the back, leaving holes between the survivors.
        // The junk world lives until the function returns, so its memory stays occupied while the
        // scene is built.
        for (int i = 22; i >= 0; i -= 2) junk->Destroy(made[size_t(i)]);
        junk->Tick(0);
    }
    // The clock and the event list outlive a world, so without these resets a run would begin with
    // what the previous one, or the junk world, left behind.
    Time::Reset();
    EventLines().clear();
    {
        World w;
        InstallPhysicsSystems(w);
        GameObject* ground = w.CreateObject("Ground");
        ground->AddComponent<BoxCollider>()->size = {40, 1, 40};
        ground->AddComponent<EventRecorder>();
        for (int i = 0; i < 6; ++i) {
            GameObject* ball = w.CreateObject("Ball" + std::to_string(i));
            // Spaced 1.1 apart in height for a diameter of 1, so no two balls overlap at the
            // start. The small shifts in x and z make them tumble off each other instead of
            // stacking.
            ball->transform().SetPosition({0.3f * float(i % 2), 2.f + 1.1f * float(i), 0.2f * float(i % 3)});
            auto* rb = ball->AddComponent<Rigidbody>();
            rb->SetAngularVelocity({0.5f * float(i), 0, 1});
            ball->AddComponent<SphereCollider>()->radius = 0.5f;
            ball->AddComponent<EventRecorder>();
        }
        GameObject* runner = w.CreateObject("Runner");
        runner->transform().SetPosition({6, 1.5f, -5});
        runner->AddComponent<Rigidbody>()->useGravity = false;
        runner->AddComponent<CapsuleCollider>();
        // At 8 units per second for 3 seconds the runner goes from z = -5 to about 19, through all
        // the gates at -2, 1, 4 and 7.
        runner->AddComponent<Runner>()->velocity = {0, 0, 8};
        runner->AddComponent<EventRecorder>();
        for (int i = 0; i < 4; ++i) {
            GameObject* gate = w.CreateObject("Gate" + std::to_string(i));
            gate->transform().SetPosition({6, 1.5f, -2.f + 3.f * float(i)});
            auto* box = gate->AddComponent<BoxCollider>();
            box->size = {3, 3, 0.5f};
            box->isTrigger = true;
            gate->AddComponent<EventRecorder>();
        }
        for (int i = 0; i < 5; ++i) {
            GameObject* walker = w.CreateObject("Walker" + std::to_string(i));
            walker->transform().SetPosition({-6.f + 0.9f * float(i), 1.5f, -6});
            walker->AddComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeRotation;
            walker->AddComponent<CapsuleCollider>();
            auto* walk = walker->AddComponent<Walker>();
            // All walkers head for the centre of the block at slightly different speeds, so they
            // crowd against it and each other and produce many contacts whose order could vary.
            walk->target = {-4, 1.5f, 0};
            walk->speed = 4.f + 0.3f * float(i);
            walker->AddComponent<EventRecorder>();
        }
        GameObject* block = w.CreateObject("Block");
        block->transform().SetPosition({-4, 1.5f, 0});
        block->AddComponent<CapsuleCollider>()->radius = 1;
        block->AddComponent<EventRecorder>();
        for (int frame = 0; frame < 150; ++frame) w.Tick(0.02f);
        for (const std::string& line : EventLines()) out += line + "\n";
        char text[160];
        for (const char* name : {"Ball0", "Ball3", "Ball5", "Runner", "Walker0", "Walker4"}) {
            Vector3 p = w.Find(name)->transform().position();
            // The %a format writes the exact value in hexadecimal, so a difference in the last bit
            // shows up that rounded decimals would hide.
            std::snprintf(text, sizeof text, "%s %a %a %a\n", name, double(p.x), double(p.y), double(p.z));
            out += text;
        }
    }
    return out;
}

TEST(PhysicsDeterminism, SameSceneGivesSameEventsInSameOrder) {
    LogCapture quiet;
    std::string first = PlayScene(false);
    std::string second = PlayScene(false);
    std::string third = PlayScene(true);
    // Two empty runs would also be equal. Six lines are positions, so more than 30 lines means at
    // least 25 events.
    EXPECT_GT(std::count(first.begin(), first.end(), '\n'), 30) << first;
    EXPECT_EQ(first, second);
    // Any order taken from pointer values, such as sorting contact pairs by address, would be
    // likely to differ in this run.
    EXPECT_EQ(first, third) << "a different heap does not change the order";
    EXPECT_EQ(quiet.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace tf

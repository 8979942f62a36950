// Bodies: forces, constraints, gravity, moves by code, validation, 2D rotation, ray queries.
#include <cmath>

#include "PhysicsFixture.h"

namespace tf {
namespace {

// Gives each table-driven case a fresh sphere body at a known place. The cases destroy their body
// and step once more, so that the next one does not start inside it.
class BodyTest : public PhysicsTest {
protected:
    // A free body in empty space, in the world after one step.
    Rigidbody* FreeBody(const Vector3& at = Vector3(0), float mass = 1) {
        GameObject* g = Make("Body", at);
        Rigidbody* rb = AddBody(g);
        rb->mass = mass;
        AddSphere(g, 0.5f);
        Steps(1);
        return rb;
    }
};

TEST_F(BodyTest, AddForceModes) {
    // Worked out for mass 2 and a 0.02 s step: Force gives 10 / 2 * 0.02 = 0.1, Acceleration 0.2
    // regardless of mass, Impulse 5 and VelocityChange 10. The first two show up only after the
    // step, the last two at once. A kinematic body ignores pushes.
    struct Case {
        ForceMode mode;
        bool kinematic;
        float atOnce;     // velocity x right after AddForce
        float afterStep;  // and after one 0.02 s step
    };
    // mass 2, push 10 along x
    const Case cases[] = {
        {ForceMode::Force, false, 0, 10.f / 2 * kStep},  {ForceMode::Acceleration, false, 0, 10.f * kStep},
        {ForceMode::Impulse, false, 10.f / 2, 10.f / 2}, {ForceMode::VelocityChange, false, 10, 10},
        {ForceMode::VelocityChange, true, 0, 0},         {ForceMode::Force, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << int(c.mode) << (c.kinematic ? " kinematic" : ""));
        Rigidbody* rb = FreeBody(Vector3(0), 2);
        rb->isKinematic = c.kinematic;
        // The kinematic flag is a plain field, so a step runs with it set before the push is made.
        Steps(1);
        rb->AddForce({10, 0, 0}, c.mode);
        EXPECT_NEAR(rb->velocity().x, c.atOnce, 1e-5f);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.afterStep, 1e-5f);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.afterStep, 1e-5f) << "a force acts over one step only";
        // Both steps move the body at the new velocity, because velocity is updated before
        // position: an impulse gives 5 * 2 * 0.02 = 0.2. Moving first and accelerating afterwards
        // would lose a step's travel in the Force and Acceleration cases.
        EXPECT_NEAR(rb->position().x, c.afterStep * 2 * kStep, 1e-5f);
        world().Destroy(&rb->gameObject());
        Steps(1);
    }
}

TEST_F(BodyTest, ConstraintsHoldFrozenAxes) {
    using C = RigidbodyConstraints;
    // Covers no flag, single axes, a pair, a whole group, a mix of position and rotation, and
    // everything, so that a flag leaking onto a neighbouring axis shows up.
    const C cases[] = {C::None,
                       C::FreezePositionY,
                       C::FreezePositionX | C::FreezePositionZ,
                       C::FreezeRotation,
                       C::FreezeRotationY | C::FreezePositionY,
                       C::FreezeAll};
    for (C constraints : cases) {
        SCOPED_TRACE(::testing::Message() << "constraints " << int(constraints));
        GameObject* g = Make("Body", {0, 10, 0});
        Rigidbody* rb = AddBody(g, /*gravity=*/true);
        AddBox(g, {1, 2, 1});
        rb->constraints = constraints;
        Steps(1);
        // Taken after the first step, since a body free in y has already begun to fall by then.
        Vector3 start = rb->position();
        rb->SetVelocity({1, 1, 1});
        rb->SetAngularVelocity({1, 1, 1});
        // Frozen axes have to resist a force as well as a velocity set by code and gravity; this
        // one pushes along z.
        rb->AddForce({0, 0, 30}, ForceMode::Acceleration);
        Steps(10);
        Vector3 p = rb->position(), v = rb->velocity(), w = rb->angularVelocity();
        for (int a = 0; a < 3; ++a) {
            // The flags for x, y and z are adjacent bits, so shifting the x flag by the axis index
            // selects the right one: a = 2 turns FreezePositionX into FreezePositionZ.
            bool posFrozen = int(constraints) & (int(C::FreezePositionX) << a);
            bool rotFrozen = int(constraints) & (int(C::FreezeRotationX) << a);
            if (posFrozen) {
                // Compared exactly, because a frozen axis may not drift even by a rounding error.
                EXPECT_EQ(p[a], start[a]) << "axis " << a;
                EXPECT_EQ(v[a], 0) << "axis " << a;
            } else {
                EXPECT_NE(p[a], start[a]) << "axis " << a;
            }
            if (rotFrozen) EXPECT_EQ(w[a], 0) << "axis " << a;
            else EXPECT_NE(w[a], 0) << "axis " << a;
        }
        // The rotation stays at identity (w = 1 comes first) only if all three axes are frozen.
        // Freezing y alone still lets the box turn about x and z, so HasConstraints must ask for
        // the whole group.
        if (HasConstraints(constraints, C::FreezeRotation)) EXPECT_EQ(rb->rotation(), Quaternion(1, 0, 0, 0));
        else EXPECT_NE(rb->rotation(), Quaternion(1, 0, 0, 0));
        world().Destroy(g);
        Steps(1);
    }
}

// One value can be listed under several names, so lookups go both ways: valueOf accepts any listed
// spelling, while firstNameOf returns the earliest entry with that value. The order of the entries
// therefore matters, with the short group name ahead of the spelled-out one.
TEST(RigidbodyConstraintNames, LayoutsNameFlagsGroupsAndCombinations) {
    auto entries = EnumInfo<RigidbodyConstraints>::Entries();
    auto valueOf = [&](const std::string& name) {
        for (auto& [n, v] : entries)
            if (n == name) return v;
        // No flag combination is negative, so -1 cannot be mistaken for a listed value.
        return -1;
    };
    auto firstNameOf = [&](int value) {
        for (auto& [n, v] : entries)
            if (v == value) return n;
        return std::string("?");
    };
    using C = RigidbodyConstraints;
    EXPECT_EQ(valueOf("None"), 0);
    EXPECT_EQ(valueOf("FreezeRotation"), int(C::FreezeRotation));
    EXPECT_EQ(valueOf("FreezeAll"), int(C::FreezeAll));
    EXPECT_EQ(valueOf("FreezePositionY|FreezeRotation"), int(C::FreezePositionY | C::FreezeRotation));
    EXPECT_EQ(valueOf("FreezePositionY|FreezeRotationX|FreezeRotationY|FreezeRotationZ"),
              int(C::FreezePositionY | C::FreezeRotation));
    EXPECT_EQ(valueOf("FreezePositionX|FreezePositionZ"), int(C::FreezePositionX | C::FreezePositionZ));
    EXPECT_EQ(firstNameOf(int(C::FreezePositionY | C::FreezeRotation)), "FreezePositionY|FreezeRotation");
    EXPECT_EQ(firstNameOf(int(C::FreezeAll)), "FreezeAll");
    // The six flags start at bit 1, so shifting 0 to 63 left by one visits all 64 combinations,
    // from 0 to 126, and each needs a name.
    for (int bits = 0; bits < 64; ++bits) EXPECT_NE(firstNameOf(bits << 1), "?") << bits;
}

TEST_F(BodyTest, GravityFollowsSettings) {
    struct Case {
        bool useGravity;
        Vector3 gravity;
        float vy;  // after 10 steps
    };
    const Case cases[] = {{true, Physics::kDefaultGravity, -9.81f * 10 * kStep},
                          {false, Physics::kDefaultGravity, 0},
                          {true, {0, -20, 0}, -20 * 10 * kStep},
                          {true, {0, 0, 0}, 0}};
    // Gravity is a static setting shared by all tests, so this holds only if no earlier test has
    // left its own value behind.
    EXPECT_EQ(Physics::gravity(), Physics::kDefaultGravity);
    for (const Case& c : cases) {
        Physics::SetGravity(c.gravity);
        Rigidbody* rb = FreeBody();
        // Set after the single step inside FreeBody, so exactly ten steps count. One extra step of
        // default gravity would add 0.196, far outside the tolerance.
        rb->useGravity = c.useGravity;
        Steps(10);
        EXPECT_NEAR(rb->velocity().y, c.vy, 1e-3f);
        world().Destroy(&rb->gameObject());
        Steps(1);
    }
}

TEST_F(BodyTest, MovesByCode) {
    struct Case {
        const char* name;
        bool kinematic;
        bool viaMovePosition;
        float vz;           // velocity along z after the step
        bool bare = false;  // no collider on the body
    };
    // From z = 0 to z = 1 while moving at (0, 0, 0) (kinematic) or (0, 0, 3) (dynamic).
    const Case cases[] = {
        {"kinematic MovePosition sweeps", true, true, 1 / kStep},
        {"kinematic SetPosition teleports", true, false, 0},
        {"dynamic MovePosition keeps velocity", false, true, 3},
        {"dynamic SetPosition keeps velocity", false, false, 3},
        {"kinematic MovePosition, no collider", true, true, 1 / kStep, true},
        {"kinematic SetPosition, no collider", true, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* rb = FreeBody();
        if (c.bare) world().Destroy(rb->GetComponent<Collider>());
        rb->isKinematic = c.kinematic;
        Steps(1);
        if (!c.kinematic) rb->SetVelocity({0, 0, 3});
        if (c.viaMovePosition) {
            rb->MovePosition({0, 0, 1});
            EXPECT_EQ(rb->position().z, 0) << "moves at the next step";
        } else {
            rb->SetPosition({0, 0, 1});
            EXPECT_EQ(rb->position().z, 1) << "the transform moves at once";
        }
        Steps(1);
        float expectZ = c.kinematic ? 1.f : 1.f + 3 * kStep;
        EXPECT_NEAR(rb->position().z, expectZ, 1e-5f);
        EXPECT_NEAR(rb->velocity().z, c.vz, 1e-2f);
        if (c.kinematic) {
            Steps(1);
            EXPECT_NEAR(rb->velocity().z, 0, 1e-4f) << "a step without a move";
        }
        world().Destroy(&rb->gameObject());
        Steps(1);
    }
}

TEST_F(BodyTest, MovedStaticColliderIsPushedIntoTheWorld) {
    Rigidbody* rb = FreeBody();
    EventRecorder* heard = Listen(&rb->gameObject());
    GameObject* zone = Make("Zone", {0, 0, 10});
    // A trigger without a Rigidbody. Nothing but its transform tells the physics world that it has
    // moved, and a change of scale has to count as much as a change of position.
    AddBox(zone, {2, 2, 2}, true);
    Steps(3);
    EXPECT_EQ(heard->triggerEnters, 0);
    zone->transform().SetPosition({0, 0, 0.9f});  // spans z 0.1 to 1.9, the ball up to 0.5
    Steps(1);
    EXPECT_EQ(heard->triggerEnters, 1);
    zone->transform().SetLocalScale({0.1f, 0.1f, 0.1f});  // now z 0.8 to 1.0: out of reach
    Steps(1);
    EXPECT_EQ(heard->triggerExits, 1);
}

TEST(PhysicsValidation, BadSizesAndMassesAreLoadErrors) {
    struct Case {
        const char* name;
        // Each case defers its check to a callable, so components of different types fit in one
        // table.
        std::function<std::string()> validate;
        const char* fragment;  // "" when fine
    };
    // The components here are plain locals with no game object or world, so Validate may rely on
    // their fields alone.
    auto box = [](Vector3 size) {
        BoxCollider c;
        c.size = size;
        return c.Validate();
    };
    auto sphere = [](float r) {
        SphereCollider c;
        c.radius = r;
        return c.Validate();
    };
    auto capsule = [](float r, float h, int dir) {
        CapsuleCollider c;
        c.radius = r;
        c.height = h;
        c.direction = dir;
        return c.Validate();
    };
    auto body = [](float mass, float drag) {
        Rigidbody rb;
        rb.mass = mass;
        rb.drag = drag;
        return rb.Validate();
    };
    // Messages are matched by fragment, with the full text spelled out once for most rules. A
    // capsule of height 0.5 and radius 0.5 passes although it is shorter than its own diameter.
    const Case cases[] = {
        {"box fine",
         [&] {
             return box({1, 2, 3});
         },
         ""},
        {"box flat",
         [&] {
             return box({1, 0, 1});
         },
         "size must be positive and at most 10000 in every axis, got [1, 0, 1]"},
        {"box negative",
         [&] {
             return box({-1, 1, 1});
         },
         "size must be positive"},
        {"sphere fine", [&] { return sphere(0.1f); }, ""},
        {"sphere zero", [&] { return sphere(0); }, "radius must be positive and at most 10000, got 0"},
        {"sphere huge", [&] { return sphere(4.3e9f); }, "radius must be positive and at most 10000, got 4.3e+09"},
        {"box huge",
         [&] {
             return box({1, 1, 1e6f});
         },
         "size must be positive and at most 10000"},
        {"capsule huge", [&] { return capsule(0.5f, 1e5f, 1); }, "height must be positive and at most 10000"},
        {"capsule fine", [&] { return capsule(0.5f, 0.5f, 2); }, ""},
        {"capsule radius", [&] { return capsule(-1, 2, 1); }, "radius must be positive"},
        {"capsule height", [&] { return capsule(0.5f, 0, 1); }, "height must be positive"},
        {"capsule axis", [&] { return capsule(0.5f, 2, 3); }, "direction must be 0 (x), 1 (y) or 2 (z), got 3"},
        {"body fine", [&] { return body(70, 0); }, ""},
        {"body massless", [&] { return body(0, 0); }, "mass must be positive, got 0"},
        {"body negative mass", [&] { return body(-2, 0); }, "mass must be positive"},
        {"body negative drag", [&] { return body(1, -1); }, "drag must not be negative"},
    };
    for (const Case& c : cases) {
        std::string message = c.validate();
        // An empty fragment demands an empty message. Searching for it would prove nothing, since
        // find matches an empty string in any text.
        if (*c.fragment) EXPECT_NE(message.find(c.fragment), std::string::npos) << c.name << ": " << message;
        else EXPECT_EQ(message, "") << c.name;
    }
    // The loader reaches the same check through the reflected type.
    BoxCollider flat;
    flat.size = {0, 1, 1};
    // Asserted rather than expected, because the next line calls it.
    ASSERT_TRUE(TypeOf<BoxCollider>().validate);
    EXPECT_EQ(TypeOf<BoxCollider>().validate(&flat), flat.Validate());
    ASSERT_TRUE(TypeOf<Rigidbody>().validate);
}

TEST_F(BodyTest, ACollidersObjectMustHaveAPositiveScale) {
    // A collider whose object is scaled to nothing or mirrored on an axis has no proper volume (a
    // ground box scaled so let the runner fall through for good); a positive scale is fine.
    const std::pair<Vector3, bool> scales[] = {
        {{10, 0.5f, 196}, true}, {{10, 0.5f, 0}, false}, {{-1, 0.5f, 196}, false}};
    for (const auto& [scale, fine] : scales) {
        GameObject* go = world().CreateObject("Ground");
        go->transform().SetLocalScale(scale);
        const std::string box = go->AddComponent<BoxCollider>()->Validate();
        const std::string ball = go->AddComponent<SphereCollider>()->Validate();
        const std::string capsule = go->AddComponent<CapsuleCollider>()->Validate();
        for (const std::string& message : {box, ball, capsule}) {
            if (fine) EXPECT_EQ(message, "") << scale.z;
            else
                EXPECT_NE(message.find("its object's scale must be positive on every axis"), std::string::npos)
                    << message;
        }
        world().Destroy(go);
    }
}

TEST_F(BodyTest, BadValuesSetByCodeWarnOnceAndKeepStepping) {
    Rigidbody* rb = FreeBody();
    auto* sphere = rb->GetComponent<SphereCollider>();
    sphere->radius = -1;
    rb->mass = 0;
    Steps(5);
    // A second bad value on the same field must stay silent, as the warning for this collider has
    // already been given.
    sphere->radius = 0;
    Steps(5);
    EXPECT_EQ(log().Count(LogLevel::Warning), 2) << "one for the radius, one for the mass";
    EXPECT_TRUE(log().Contains("Body/SphereCollider: radius must be positive"));
    EXPECT_TRUE(log().Contains("Body/Rigidbody: mass must be positive"));
    rb->SetVelocity({1, 0, 0});
    Steps(5);
    // The body still moves as it should with its mass left at 0: 1 * 5 * 0.02 = 0.1.
    EXPECT_NEAR(rb->position().x, 5 * kStep, 1e-4f);
}

TEST_F(BodyTest, Rigidbody2DRotationKeepsItsTurns) {
    GameObject* wheel = Make("Wheel", {0, 0, 0});
    auto* rb2 = wheel->AddComponent<Rigidbody2D>();
    EXPECT_EQ(rb2->rotation(), 0);
    // The transform cannot hold whole turns: 1485 is four turns plus 45, and its Euler angle reads
    // 45. The body therefore has to remember the angle it was given.
    rb2->SetRotation(1440 + 45);
    EXPECT_EQ(rb2->rotation(), 1485) << "an absolute angle, for spins of several turns";
    EXPECT_NEAR(wheel->transform().eulerAngles().z, 45, 1e-3f);
    rb2->SetRotation(wheel->transform().eulerAngles().z - 360);  // unwound after a spin
    EXPECT_NEAR(rb2->rotation(), -315, 1e-3f);
    EXPECT_NEAR(wheel->transform().eulerAngles().z, 45, 1e-3f);
    // A turn made through the transform replaces the remembered angle, so the earlier -315 must
    // not come back.
    wheel->transform().SetEulerAngles({0, 0, 100});  // turned by something else
    EXPECT_NEAR(rb2->rotation(), 100, 1e-3f);
    wheel->transform().SetLocalScale({2, 2, 2});  // other changes keep the angle
    rb2->SetRotation(720 + 10);
    // A scale change also touches the transform, but it must not be taken for a turn, or 730 would
    // collapse to 10.
    wheel->transform().SetLocalScale({1, 1, 1});
    EXPECT_EQ(rb2->rotation(), 730);
}

TEST_F(BodyTest, RaycastFindsScaledChildCollidersAndSkipsTriggersOnRequest) {
    GameObject* body = Make("Body", {0, 0, 10});
    // The scale reaches the children: an offset of 2 becomes 4 and a radius of 0.5 becomes 1, so
    // the right sphere is centred at (4, 0, 10) with its near side at z = 9.
    body->transform().SetLocalScale({2, 2, 2});
    Rigidbody* rb = AddBody(body);
    GameObject* left = Make("Left", {-2, 0, 0}, &body->transform());
    AddSphere(left, 0.5f);
    GameObject* right = Make("Right", {2, 0, 0}, &body->transform());
    SphereCollider* rightSphere = AddSphere(right, 0.5f);  // at x = 4, radius 1 after scaling
    GameObject* veil = Make("Veil", {4, 0, 5});
    BoxCollider* veilBox = AddBox(veil, {2, 2, 0.2f}, true);
    Steps(1);

    RaycastHit hit;
    // Triggers count by default and the nearest hit wins: the veil's near face is at z = 4.9, well
    // before the sphere.
    ASSERT_TRUE(Physics::Raycast({4, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, veilBox);
    // The direction has length 2, yet the distance below is 9 and not 4.5, so distances are in
    // world units whatever the length of the direction.
    ASSERT_TRUE(Physics::Raycast({4, 0, 0}, {0, 0, 2}, hit, 100, /*hitTriggers=*/false));
    EXPECT_EQ(hit.collider, rightSphere);
    // The hit names the body found on the parent, while collider and transform belong to the child
    // that was struck.
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform, &right->transform());
    EXPECT_NEAR(hit.distance, 9, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({4, 0, 0}, {0, 0, 1}, 8.5f, false)) << "beyond maxDistance";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, false)) << "between the two children";
}

}  // namespace
}  // namespace tf

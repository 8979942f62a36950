// Colliders and bodies follow every change of their transform's world pose: writes above them,
// new parents, objects that come back after moving while they were out.
#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace tf {
namespace {

class FollowTest : public PhysicsTest {
protected:
    // base > holder > wall (a static 1 m box), and `other` 20 m away along x.
    void SetUp() override {
        PhysicsTest::SetUp();
        MakeScene();
    }
    void MakeScene() {
        base = Make("Base", {0, 0, 0});
        holder = Make("Holder", {0, 0, 0}, &base->transform());
        wall = Make("Wall", {0, 0, 0}, &holder->transform());
        box = AddBox(wall, {1, 1, 1});
        other = Make("Other", {20, 0, 0});
        Steps(1);
    }
    // The collider a ray straight down at (x, z) meets first, or nullptr.
    Collider* Below(float x, float z = 0) {
        RaycastHit hit;
        return physics().Raycast({x, 10, z}, {0, -1, 0}, 20, true, &hit) ? hit.collider : nullptr;
    }

public:
    GameObject *base = nullptr, *holder = nullptr, *wall = nullptr, *other = nullptr;
    BoxCollider* box = nullptr;
};

TEST_F(FollowTest, AStaticColliderFollowsEveryChangeAboveIt) {
    struct Case {
        std::string name;
        std::function<void(FollowTest&)> change;
        float x;  // where the wall stands after the next step
    };
    const std::vector<Case> cases = {
        {"its parent moved",
         [](FollowTest& t) {
             t.holder->transform().SetLocalPosition({5, 0, 0});
         },
         5},
        {"its grandparent moved",
         [](FollowTest& t) {
             t.base->transform().SetLocalPosition({5, 0, 0});
         },
         5},
        {"itself, then its grandparent in the same frame",
         [](FollowTest& t) {
             t.wall->transform().SetLocalPosition({1, 0, 0});
             t.base->transform().SetLocalPosition({5, 0, 0});
         },
         6},
        {"its parent moved three times in a frame",
         [](FollowTest& t) {
             for (float x : {3.f, 9.f, 7.f}) t.holder->transform().SetLocalPosition({x, 0, 0});
         },
         7},
        {"its grandparent turned",
         [](FollowTest& t) {
             t.holder->transform().SetLocalPosition({5, 0, 0});
             t.base->transform().Rotate({0, 1, 0}, 180);
         },
         -5},
        {"it moved under another parent",
         [](FollowTest& t) { t.wall->transform().SetParent(&t.other->transform(), false); }, 20},
        {"its parent moved under another parent",
         [](FollowTest& t) { t.holder->transform().SetParent(&t.other->transform(), false); }, 20},
        {"its new parent moved after the move",
         [](FollowTest& t) {
             t.other->transform().SetLocalPosition({20, 0, 0});  // the new parent written first
             t.wall->transform().SetParent(&t.other->transform(), false);
             t.other->transform().SetLocalPosition({15, 0, 0});
         },
         15},
        {"its parent moved while it was inactive",
         [](FollowTest& t) {
             t.wall->SetActive(false);
             t.holder->transform().SetLocalPosition({5, 0, 0});
             t.wall->SetActive(true);
         },
         5},
        {"its parent moved while the collider was disabled",
         [](FollowTest& t) {
             t.box->SetEnabled(false);
             t.holder->transform().SetLocalPosition({5, 0, 0});
             t.box->SetEnabled(true);
         },
         5},
    };
    world().Destroy(base);  // the fixture's own scene: each case makes its own
    world().Destroy(other);
    Steps(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeScene();
        c.change(*this);
        Steps(1);
        EXPECT_EQ(Below(c.x), box);
        EXPECT_EQ(Below(0), nullptr);
        // And the next change, a step later, is heard as well.
        Transform* top = wall->transform().root();
        top->SetLocalPosition(top->localPosition() + Vector3(0, 0, 3));
        Steps(1);
        EXPECT_EQ(Below(c.x, 3), box);
        EXPECT_EQ(Below(c.x, 0), nullptr);
        world().Destroy(base);
        world().Destroy(other);
        Steps(1);
    }
}

// A parent moved across the steps, while frames without a step go by in between, as the
// level's pieces move.
TEST_F(FollowTest, AParentMovedBetweenStepsIsFollowedEachStep) {
    for (int i = 1; i <= 5; ++i) {
        holder->transform().SetLocalPosition({float(2 * i), 0, 0});
        RunFrames(1, kStep / 2);  // no step yet
        holder->transform().SetLocalPosition({float(2 * i + 1), 0, 0});
        RunFrames(1, kStep / 2);  // the step
        EXPECT_EQ(Below(float(2 * i + 1)), box) << i;
    }
}

// A kinematic body whose parent moves (a trigger volume the runner crosses) goes with its parent,
// and meets what stands there.
TEST_F(FollowTest, AKinematicBodyGoesWithItsParent) {
    GameObject* carrier = Make("Carrier", {-10, 0, 0});  // clear of the fixture's wall
    GameObject* rider = Make("Rider", {0, 0, 0}, &carrier->transform());
    AddBody(rider, false, /*kinematic=*/true);
    AddSphere(rider, 0.5f, /*trigger=*/true);
    EventRecorder* heard = Listen(rider);
    GameObject* gate = Make("Gate", {-10, 0, 10});
    AddBox(gate, {2, 2, 0.5f});
    Steps(2);
    EXPECT_EQ(heard->triggerEnters, 0);
    carrier->transform().SetLocalPosition({-10, 0, 10});
    Steps(2);
    EXPECT_EQ(heard->triggerEnters, 1);
    carrier->transform().SetParent(&other->transform(), false);  // 20 m away from the gate
    Steps(2);
    EXPECT_EQ(heard->triggerExits, 1);
}

// A kinematic body without a collider stays out of the simulation; once its collider joins it
// meets what it stands in, and again after the collider went and came back.
TEST_F(FollowTest, AKinematicBodyMeetsThingsOnceItsColliderJoins) {
    GameObject* walker = Make("Walker", {-10, 0, 0});
    AddBody(walker, false, /*kinematic=*/true);
    CapsuleCollider* capsule = AddCapsule(walker);
    capsule->SetEnabled(false);
    EventRecorder* heard = Listen(walker);
    GameObject* post = Make("Post", {-10, 0, 5});
    AddBox(post, {2, 2, 2});
    Steps(2);
    walker->transform().SetPosition({-10, 0, 5});  // into the post with nothing to meet it with
    Steps(2);
    EXPECT_EQ(heard->collisionEnters, 0);
    capsule->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(heard->collisionEnters, 1);
    capsule->SetEnabled(false);
    Steps(2);
    walker->transform().SetPosition({-10, 0, 0});
    Steps(1);
    walker->transform().SetPosition({-10, 0, 5});
    capsule->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(heard->collisionEnters, 2);
}

}  // namespace
}  // namespace tf

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace tf {
namespace {

// Counts the notices it hears.
struct CountingWatch final : TransformWatch {
    int told = 0;
    void TransformChanged() override { ++told; }
};

class TransformNoticeTest : public TestWorld {
protected:
    // root > a > b > c, and root > side (no watch below side).
    void SetUp() override {
        TestWorld::SetUp();
        MakeTree();
    }
    void MakeTree() {
        root = &world().CreateObject("root")->transform();
        a = &world().CreateObject("a", root)->transform();
        b = &world().CreateObject("b", a)->transform();
        c = &world().CreateObject("c", b)->transform();
        side = &world().CreateObject("side", root)->transform();
        Transform::NewNoticeRound();
    }

public:
    Transform *root = nullptr, *a = nullptr, *b = nullptr, *c = nullptr, *side = nullptr;
};

// Every kind of write, on the watched transform or above it, tells the watch once in a round.
TEST_F(TransformNoticeTest, EveryWriteHereOrAboveTellsOncePerRound) {
    const std::vector<std::pair<std::string, std::function<void(TransformNoticeTest&)>>> writes = {
        {"own position",
         [](auto& t) {
             t.c->SetLocalPosition({1, 0, 0});
         }},
        {"own rotation",
         [](auto& t) {
             t.c->SetLocalEulerAngles({0, 30, 0});
         }},
        {"own scale",
         [](auto& t) {
             t.c->SetLocalScale({2, 2, 2});
         }},
        {"world position",
         [](auto& t) {
             t.c->SetPosition({0, 5, 0});
         }},
        {"parent position",
         [](auto& t) {
             t.b->SetLocalPosition({0, 1, 0});
         }},
        {"grandparent rotation",
         [](auto& t) {
             t.a->Rotate({0, 0, 1}, 45);
         }},
        {"root scale",
         [](auto& t) {
             t.root->SetLocalScale({3, 1, 1});
         }},
        {"own new parent", [](auto& t) { t.c->SetParent(t.c->parent() == t.side ? t.b : t.side); }},
        {"a parent's new parent", [](auto& t) { t.b->SetParent(t.b->parent() == t.root ? t.a : t.root, false); }},
    };
    for (const auto& [what, write] : writes) {
        MakeTree();
        CountingWatch w;
        c->Watch(w);
        write(*this);
        EXPECT_EQ(w.told, 1) << what;
        write(*this);  // again in the same round: already told
        c->SetLocalPosition(c->localPosition() + Vector3(0, 0, 1));
        root->SetLocalPosition(root->localPosition() + Vector3(0, 0, 1));
        EXPECT_EQ(w.told, 1) << what;
        Transform::NewNoticeRound();
        write(*this);
        EXPECT_EQ(w.told, 2) << what << ": a new round tells again";
    }
}

TEST_F(TransformNoticeTest, WritesBesideOrBelowTellNothing) {
    CountingWatch w;
    b->Watch(w);
    side->SetLocalPosition({1, 2, 3});
    c->SetLocalPosition({1, 2, 3});  // below the watch: b's pose is the same
    EXPECT_EQ(w.told, 0);
    a->SetLocalPosition({1, 0, 0});
    EXPECT_EQ(w.told, 1);
}

// A subtree walked in a round is not walked again in it; a watch that starts within that round
// must still hear the next write above it.
TEST_F(TransformNoticeTest, AWatchStartedAfterAWriteInTheSameRoundHearsTheNext) {
    CountingWatch early, late;
    b->Watch(early);
    root->SetLocalPosition({1, 0, 0});  // walks root > a > b in this round
    EXPECT_EQ(early.told, 1);
    c->Watch(late);
    root->SetLocalPosition({2, 0, 0});
    EXPECT_EQ(late.told, 1);
    EXPECT_EQ(early.told, 1);  // b was already told this round
}

// A watched subtree moved under a parent that has no watch yet, or under one walked this round,
// hears that parent's later writes.
TEST_F(TransformNoticeTest, AMovedSubtreeHearsItsNewParent) {
    Transform* other = &world().CreateObject("other")->transform();
    CountingWatch w;
    c->Watch(w);
    c->SetParent(other);
    EXPECT_EQ(w.told, 1);
    Transform::NewNoticeRound();
    other->SetLocalPosition({0, 0, 4});
    EXPECT_EQ(w.told, 2);

    CountingWatch onSide;
    side->Watch(onSide);
    Transform::NewNoticeRound();
    root->SetLocalPosition({1, 0, 0});  // root walked this round
    c->SetParent(side);                 // told of the new place
    EXPECT_EQ(w.told, 3);
    Transform::NewNoticeRound();
    root->SetLocalPosition({2, 0, 0});
    EXPECT_EQ(w.told, 4);
    EXPECT_EQ(onSide.told, 2);
}

TEST_F(TransformNoticeTest, AStoppedWatchHearsNothingAndMayWatchAgain) {
    CountingWatch w1, w2;
    c->Watch(w1);
    c->Watch(w2);  // two watches on one transform
    w1.Stop();
    EXPECT_EQ(w1.watched(), nullptr);
    a->SetLocalPosition({1, 0, 0});
    EXPECT_EQ(w1.told, 0);
    EXPECT_EQ(w2.told, 1);
    w1.Stop();     // twice is harmless
    b->Watch(w1);  // moves to another transform
    EXPECT_EQ(w1.watched(), b);
    Transform::NewNoticeRound();
    root->SetLocalPosition({1, 0, 0});
    EXPECT_EQ(w1.told, 1);
    EXPECT_EQ(w2.told, 2);
}

// Either side may go first without leaving a dangling pointer behind.
TEST_F(TransformNoticeTest, AWatchOutlivesItsTransformAndATransformItsWatch) {
    CountingWatch kept;
    c->Watch(kept);
    {
        CountingWatch gone;
        c->Watch(gone);
    }  // unlinks itself
    world().Destroy(&b->gameObject());
    Tick();
    EXPECT_EQ(kept.watched(), nullptr);
    root->SetLocalPosition({1, 0, 0});
    kept.Stop();
    EXPECT_EQ(kept.told, 0);
}

}  // namespace
}  // namespace tf

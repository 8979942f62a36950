#include "engine/core/Pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "TestWorld.h"
#include "engine/core/World.h"

namespace tf {
namespace {

TEST(PoolTest, BlocksOfEverySizeAreDistinctAlignedAndComeBackToTheirSize) {
    // Edges of the size classes, the largest pooled size and one past it (from the heap).
    for (size_t bytes : {size_t(1), size_t(16), size_t(17), size_t(100), size_t(256), size_t(257), size_t(1000),
                         size_t(3073), pool::kLargest, pool::kLargest + 1}) {
        SCOPED_TRACE("bytes " + std::to_string(bytes));
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < 40; ++i) {
            auto* p = static_cast<unsigned char*>(pool::Allocate(bytes));
            ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
            std::memset(p, i, bytes);
            blocks.push_back(p);
        }
        // No block overlaps another: each still holds what was written into it.
        for (int i = 0; i < 40; ++i)
            EXPECT_TRUE(std::all_of(blocks[i], blocks[i] + bytes, [i](unsigned char c) { return c == i; }));
        const std::set<unsigned char*> first(blocks.begin(), blocks.end());
        for (unsigned char* p : blocks) pool::Release(p, bytes);
        std::set<unsigned char*> again;
        for (int i = 0; i < 40; ++i) again.insert(static_cast<unsigned char*>(pool::Allocate(bytes)));
        if (pool::Reuses() && bytes <= pool::kLargest) {
            EXPECT_EQ(again, first) << "freed blocks are taken again";
        }
        for (unsigned char* p : again) pool::Release(p, bytes);
    }
}

class Holder : public Behaviour {
    TF_OBJECT(Holder, Behaviour)
public:
    int value = 1;
    Ref<GameObject> target;
    static void Reflect(TypeBuilder<Holder>& t) { t.Field("value", &Holder::value).Field("target", &Holder::target); }
};

class PoolWorldTest : public TestWorld {
protected:
    // A level-like template: a root with a holder pointing at the last of a few children, each
    // with a holder of its own.
    GameObject* MakeTemplate() {
        GameObject* root = world().CreatePending("Level", nullptr, false);
        auto* h = root->AddComponent<Holder>();
        h->value = 7;
        GameObject* last = nullptr;
        for (int i = 0; i < 5; ++i) {
            last = world().CreatePending("Piece", &root->transform(), false);
            last->AddComponent<Holder>()->value = 10 + i;
        }
        h->target = last;
        world().MakeTemplate(root, "levels/pooled.json");
        return root;
    }
    static std::set<const void*> Storage(const GameObject& root) {
        std::set<const void*> out{&root};
        for (auto& c : root.components()) out.insert(c.get());
        for (Transform* child : root.transform().children()) {
            auto inner = Storage(child->gameObject());
            out.insert(inner.begin(), inner.end());
        }
        return out;
    }
};

TEST_F(PoolWorldTest, ACopyBuiltInADestroyedCopysStorageIsNewInEveryWay) {
    GameObject* tmpl = MakeTemplate();
    GameObject* a = world().Instantiate(*tmpl);
    Ref<GameObject> oldRoot = a;
    Ref<Holder> oldHolder = a->GetComponent<Holder>();
    Ref<GameObject> oldTarget = oldHolder->target;
    Ref<Transform> oldChild = a->transform().GetChild(0);
    const std::set<const void*> oldStorage = Storage(*a);
    // Play changes the copy; none of it may reach the next one.
    oldHolder->value = 99;
    a->transform().GetChild(0)->gameObject().GetComponent<Holder>()->value = 99;
    a->transform().GetChild(0)->gameObject().name = "Changed";
    world().Destroy(a);
    Tick();
    EXPECT_FALSE(oldRoot) << "a destroyed object's handles resolve to nothing";
    EXPECT_FALSE(oldHolder);
    EXPECT_FALSE(oldTarget);
    EXPECT_FALSE(oldChild);

    GameObject* b = world().Instantiate(*tmpl);
    const std::set<const void*> newStorage = Storage(*b);
    std::vector<const void*> shared;
    std::set_intersection(oldStorage.begin(), oldStorage.end(), newStorage.begin(), newStorage.end(),
                          std::back_inserter(shared));
    if (pool::Reuses()) {
        EXPECT_FALSE(shared.empty()) << "the new copy takes the old one's storage";
    }
    // The old handles still resolve to nothing, though their objects' storage now holds live ones.
    EXPECT_FALSE(oldRoot);
    EXPECT_FALSE(oldHolder);
    EXPECT_FALSE(oldTarget);
    EXPECT_FALSE(oldChild);
    auto* h = b->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->value, 7);
    ASSERT_EQ(b->transform().childCount(), 5);
    EXPECT_EQ(h->target.Get(), &b->transform().GetChild(4)->gameObject()) << "points into the new copy";
    for (int i = 0; i < 5; ++i) {
        GameObject& piece = b->transform().GetChild(i)->gameObject();
        EXPECT_EQ(piece.name, "Piece");
        EXPECT_EQ(&piece.transform().parent()->gameObject(), b);
        ASSERT_EQ(piece.components().size(), 2u);
        EXPECT_EQ(&piece.GetComponent<Holder>()->gameObject(), &piece);
        EXPECT_EQ(piece.GetComponent<Holder>()->value, 10 + i);
        EXPECT_TRUE(piece.GetComponent<Holder>()->isActiveAndEnabled());
    }
    // A handle to the new copy resolves to it, and dies with it.
    Ref<Holder> newHolder = h;
    EXPECT_EQ(newHolder.Get(), h);
    world().Destroy(b);
    Tick();
    EXPECT_FALSE(newHolder);
}

TEST_F(PoolWorldTest, RebuildingInTheSameStorageAllocatesNothingAndHoldsTheSlabsSteady) {
    GameObject* tmpl = MakeTemplate();
    auto cycle = [&] {
        GameObject* copy = world().Instantiate(*tmpl);
        Tick();
        world().Destroy(copy);
        Tick();
    };
    for (int i = 0; i < 4; ++i) cycle();  // the world's own lists reach their size
    const size_t slabs = pool::SlabBytes();
    for (int i = 0; i < 20; ++i) {
        const size_t before = AllocationCounter::Total();
        cycle();
        if (pool::Reuses()) {
            EXPECT_EQ(AllocationCounter::Total() - before, 0u) << "cycle " << i;
        }
    }
    EXPECT_EQ(pool::SlabBytes(), slabs) << "destroyed copies give their storage back";
}

}  // namespace
}  // namespace tf

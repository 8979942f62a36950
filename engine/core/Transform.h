#pragma once
// Transform: an object's pose and its place in the hierarchy.
//
// Local pose (position, rotation, scale) is relative to the parent; world pose is derived on read
// and kept until this transform, its parent chain or a pose up that chain changes (checked on each
// read by walking up the chain, so code that changes the hierarchy directly needs no notice).
// Euler angles are degrees, applied z then x then y, and read back in [0, 360).
//
// Change notices: a system that keeps its own copy of some transforms' world poses (physics)
// watches them instead of comparing every copy each step. A write to a transform tells the watches
// on it and below it; only subtrees that hold a watch are walked, and each transform at most once
// per notice round, so repeated writes in a round cost one flag test each.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace tf {

// m * (p, 1) as a point, computed as glm computes a matrix times a vector, to the bit: (c0 x + c1 y)
// + (c2 z + c3). Inline: pose reads go through this every frame, and glm's own product is often
// left out of line.
inline Vector3 MulPoint(const glm::mat4& m, const Vector3& p) {
    const glm::vec4 a = m[0] * p.x + m[1] * p.y;
    const glm::vec4 b = m[2] * p.z + m[3] * 1.f;
    const glm::vec4 r = a + b;
    return {r.x, r.y, r.z};
}

class UILayout;

enum class Space { Self, World };

class Transform;
// A transform's children, kept in the pool (see Pool.h).
using ChildList = std::vector<Transform*, pool::Allocator<Transform*>>;

// Told when the watched transform's world pose or parent chain may have changed: a write to it or
// to a transform above it, or a new parent for it or above it (Transform::Watch). A notice may come
// for a write that changed nothing; it comes once per notice round for one transform (twice when
// another watch joins that transform in the round). The callback must not change any transform or
// the hierarchy.
class TransformWatch {
public:
    virtual void TransformChanged() = 0;
    Transform* watched() const { return watched_; }
    void Stop();  // watches nothing from now on (also when the transform goes first)

protected:
    TransformWatch() = default;
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;
    ~TransformWatch() { Stop(); }

private:
    friend class Transform;
    Transform* watched_ = nullptr;
    TransformWatch* next_ = nullptr;  // the next watch on the same transform
};

class Transform : public Component {
    TF_OBJECT(Transform, Component)
public:
    Transform() = default;
    ~Transform() override;
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // ---- Local pose ----
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    // ---- World pose ----
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    Vector3 lossyScale() const;
    Vector3 forward() const;  // +z of the object in the world
    Vector3 up() const;       // +y
    Vector3 right() const;    // +x
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;

    // ---- Motion ----
    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void LookAt(const Vector3& target, const Vector3& worldUp = {0, 1, 0});
    void LookAt(const Transform& target, const Vector3& worldUp = {0, 1, 0}) { LookAt(target.position(), worldUp); }

    // ---- Hierarchy ----
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const;  // throws IndexOutOfRange
    const ChildList& children() const { return children_; }
    // Room for n more children expected later (a reparent during play then allocates nothing).
    // Calls add up; each child that joins uses one expected place.
    void ReserveChildren(int n);
    Transform* Find(std::string_view path) const;  // "Child/Grandchild", nullptr if absent
    Transform* root();
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;  // self counts

    // Bumped on every change of this transform's local pose (physics reads it to push bodies).
    uint32_t version() const { return version_; }
    // Bumped on every change of any transform's local pose, parent or sibling order.
    static uint64_t changes() { return changes_; }

    // ---- Layout marks ----
    // What changed for the UI layout since it last looked at this transform. Writes to a
    // rectangle's fields or local position mark it kMarkSelf; activation, enabling, components
    // and the hierarchy mark kMarkStructure. Every mark also tells each transform above that
    // something below changed (kMarkBelow, kMarkStructureBelow), so the layout finds the changed
    // branches from the top without looking at the rest. The layout clears them.
    enum LayoutMark : uint8_t {
        kMarkSelf = 1,
        kMarkGroup = 2,  // what a group passes down changed: everything below needs it again
        kMarkStructure = 4,
        kMarkBelow = 8,
        kMarkStructureBelow = 16
    };
    void MarkLayout(uint8_t marks);
    uint8_t layoutMarks() const { return layoutMarks_; }
    void ClearLayoutMarks() { layoutMarks_ = 0; }
    static uint64_t layoutMarkCount() { return layoutMarkCount_; }        // marks set so far
    static uint64_t structureMarkCount() { return structureMarkCount_; }  // of them, structure marks

    // ---- Change notices (see TransformWatch) ----
    // w hears of every change after this call (a watch moves here from where it was).
    void Watch(TransformWatch& w);
    // Starts the next round: every transform may notify once more. Call it before reading the
    // state the notices of the round that ends point at.
    static void NewNoticeRound() { ++noticeRound_; }

    // Euler helpers shared by tweens and layouts: degrees, z-x-y order, [0, 360).
    static Quaternion FromEuler(const Vector3& degrees);
    static Vector3 ToEuler(const Quaternion& q);

    static void Reflect(TypeBuilder<Transform>& t);

private:
    friend class GameObject;
    friend class World;
    friend class UILayout;
    // What the UI layout knows of this transform's object: which of the components that shape
    // the layout it has (as of its component version), and whether it was laid out yet.
    struct LayoutNode {
        uint32_t componentsVersion = 0;
        uint8_t kinds = 0;
        bool kindsRead = false;
        bool visited = false;
    };
    LayoutNode layoutNode_;
    // The world pose as last derived, and what it was derived from.
    struct WorldPose {
        glm::mat4 matrix{1};
        glm::mat4 inverse{1};
        Quaternion rotation{1, 0, 0, 0};
        uint64_t stamp = 0;  // unique per derivation; 0: never derived
        uint64_t parentStamp = 0;
        const Transform* parent = nullptr;
        uint32_t version = 0;
        bool hasInverse = false;
    };
    const WorldPose& Derived() const;  // derived again when out of date
    void Changed() {
        if (watchedBelow_) Notify();
    }
    bool Notify();  // tells the watches here and below; false when none is left
    friend class TransformWatch;
    const glm::mat4& DerivedInverse() const;
    mutable WorldPose derived_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    ChildList children_;
    int expectedChildren_ = 0;  // places ReserveChildren still holds
    uint32_t version_ = 0;
    uint8_t layoutMarks_ = 0;
    // Notices: watchedBelow_ may stay set after the last watch below went (cleared by the next
    // walk that finds none); it is never clear while a watch is here or below.
    bool watchedBelow_ = false;
    uint64_t walkedRound_ = 0;  // the round this subtree was last walked in
    uint64_t toldRound_ = 0;    // the round this transform's watches were last told in
    TransformWatch* watches_ = nullptr;
    static inline uint64_t changes_ = 0;
    static inline uint64_t noticeRound_ = 1;
    static inline uint64_t layoutMarkCount_ = 0;
    static inline uint64_t structureMarkCount_ = 0;

protected:
    bool marksPose_ = false;  // a rectangle: its local position is a layout input
};

}  // namespace tf

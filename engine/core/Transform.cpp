#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"

namespace tf {

namespace {
// Maps an angle into 0 up to 360: -90 becomes 270 and 725 becomes 5.
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0) r += 360.f;
    if (r >= 360.f - 1e-4f) r = 0;  // 359.99995 reads as 0, as a player would expect
    return r;
}
}  // namespace

Quaternion Transform::FromEuler(const Vector3& d) {
    Vector3 r = glm::radians(d);
    Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
    // The rightmost factor acts first: roll about z, then pitch about x, then yaw about y. ToEuler
    // relies on this order.
    return qy * qx * qz;
}

Vector3 Transform::ToEuler(const Quaternion& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));  // m[col][row]
    float m12 = m[2][1], m02 = m[2][0], m22 = m[2][2], m10 = m[0][1], m11 = m[1][1], m20 = m[0][2], m00 = m[0][0];
    // In this rotation order m12 is -sin(x), so a 30 degree pitch gives 0.5 here. The clamp keeps
    // rounding from pushing asin out of its domain.
    float sx = std::clamp(-m12, -1.f, 1.f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else {
        // At a pitch of 90 or -90 degrees yaw and roll turn about the same axis, so only their
        // combination is known; all of it goes to y. For example (90, 50, 20) reads back as (90,
        // 30, 0).
        y = std::atan2(-m20, m00);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

void Transform::SetLocalPosition(const Vector3& p) {
    ++changes_;
    localPosition_ = p;
    ++version_;
    if (marksPose_) MarkLayout(kMarkSelf);
    Changed();
}

void Transform::MarkLayout(uint8_t marks) {
    ++layoutMarkCount_;
    const bool structure = marks & (kMarkStructure | kMarkStructureBelow);
    if (structure) ++structureMarkCount_;
    layoutMarks_ |= marks;
    // Always up to the top: a branch the layout skipped (hidden) may keep its marks, so a mark
    // already there says nothing about the transforms above it.
    const uint8_t up = kMarkBelow | (structure ? kMarkStructureBelow : 0);
    for (Transform* t = parent_; t; t = t->parent_) t->layoutMarks_ |= up;
}
void Transform::SetLocalRotation(const Quaternion& q) {
    ++changes_;
    localRotation_ = glm::normalize(q);
    ++version_;
    Changed();
}
void Transform::SetLocalScale(const Vector3& s) {
    ++changes_;
    localScale_ = s;
    ++version_;
    Changed();
}
Vector3 Transform::localEulerAngles() const { return ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const Vector3& d) { SetLocalRotation(FromEuler(d)); }

// Returns the cached world pose after refreshing it from the root down. Stamps come from one
// counter shared by all transforms, and 0 means never built. If a grandparent moves and gets stamp
// 12, its child sees a different parentStamp and rebuilds as 13, which in turn makes the
// grandchild rebuild.
const Transform::WorldPose& Transform::Derived() const {
    static uint64_t nextStamp = 0;
    const WorldPose* up = parent_ ? &parent_->Derived() : nullptr;
    const uint64_t upStamp = up ? up->stamp : 0;
    WorldPose& w = derived_;
    if (w.stamp != 0 && w.version == version_ && w.parent == parent_ && w.parentStamp == upStamp) return w;
    glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1), localScale_);
    w.matrix = up ? up->matrix * local : local;
    w.rotation = up ? glm::normalize(up->rotation * localRotation_) : localRotation_;
    // The inverse is costly and often not needed, so it is only marked stale here and computed by
    // DerivedInverse on request.
    w.hasInverse = false;
    w.stamp = ++nextStamp;
    w.parentStamp = upStamp;
    w.parent = parent_;
    w.version = version_;
    return w;
}

const glm::mat4& Transform::DerivedInverse() const {
    const WorldPose& w = Derived();
    if (!w.hasInverse) {
        derived_.inverse = glm::inverse(w.matrix);
        derived_.hasInverse = true;
    }
    return w.inverse;
}

glm::mat4 Transform::localToWorldMatrix() const { return Derived().matrix; }
glm::mat4 Transform::worldToLocalMatrix() const { return DerivedInverse(); }

Vector3 Transform::position() const {
    return parent_ ? MulPoint(parent_->Derived().matrix, localPosition_) : localPosition_;
}
void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? MulPoint(parent_->DerivedInverse(), p) : p);
}
Quaternion Transform::rotation() const { return parent_ ? Derived().rotation : localRotation_; }
void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
Vector3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::SetEulerAngles(const Vector3& d) { SetRotation(FromEuler(d)); }
Vector3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }
Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }
Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::TransformPoint(const Vector3& p) const { return MulPoint(Derived().matrix, p); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const { return MulPoint(DerivedInverse(), p); }
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

void Transform::Translate(const Vector3& delta, Space space) {
    // In Self space the delta follows this object's axes but still counts in world units.
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& euler, Space space) {
    Quaternion q = FromEuler(euler);
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    // An axis this short cannot be normalized, so the call does nothing.
    if (glm::dot(axis, axis) < 1e-12f) return;
    Quaternion q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

// Builds a rotation whose z axis points at the target. With f = (0, 0, 1) and up = (0, 1, 0), r is
// (1, 0, 0) and u is (0, 1, 0), which is no rotation. A target at the object's own position
// changes nothing.
void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 f = target - position();
    if (glm::dot(f, f) < 1e-12f) return;
    f = glm::normalize(f);
    Vector3 r = glm::cross(worldUp, f);
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(Vector3(0, 0, 1), f);  // looking straight up or down
    // Reached when f lies along z and worldUp gave no usable side axis either.
    if (glm::dot(r, r) < 1e-12f) r = Vector3(1, 0, 0);
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) throw std::invalid_argument("SetParent: '" + name() + "' cannot become its own descendant");
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) parent_->MarkLayout(kMarkStructure);  // it loses a child
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
        if (parent_->expectedChildren_ > 0) --parent_->expectedChildren_;
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1);
        SetLocalScale({ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z});
    }
    ++version_;
    ++changes_;
    MarkLayout(kMarkStructure);
    if (watchedBelow_) {
        // The new chain leads to watches now; this subtree hears of its new place.
        for (Transform* p = parent_; p && !p->watchedBelow_; p = p->parent_) p->watchedBelow_ = true;
        Notify();
    }
    gameObject().world().OnParentChanged(gameObject());
}

// ---- Change notices ----

Transform::~Transform() {
    while (watches_) watches_->Stop();
}

void TransformWatch::Stop() {
    if (!watched_) return;
    for (TransformWatch** at = &watched_->watches_; *at; at = &(*at)->next_)
        if (*at == this) {
            *at = next_;
            break;
        }
    watched_ = nullptr;
    next_ = nullptr;
}

void Transform::Watch(TransformWatch& w) {
    if (w.watched_ == this) return;
    w.Stop();
    w.watched_ = this;
    w.next_ = watches_;
    watches_ = &w;
    toldRound_ = 0;
    // Up the chain: a subtree walked this round would not be walked again for the next write.
    for (Transform* t = this; t; t = t->parent_) {
        t->watchedBelow_ = true;
        t->walkedRound_ = 0;
    }
}

bool Transform::Notify() {
    if (walkedRound_ == noticeRound_) return watchedBelow_;
    walkedRound_ = noticeRound_;
    bool any = watches_ != nullptr;
    if (any && toldRound_ != noticeRound_) {
        toldRound_ = noticeRound_;
        for (TransformWatch* w = watches_; w; w = w->next_) w->TransformChanged();
    }
    for (Transform* c : children_)
        if (c->watchedBelow_ && c->Notify()) any = true;
    watchedBelow_ = any;
    return any;
}

Transform* Transform::GetChild(int index) const { return At(children_, index); }

void Transform::ReserveChildren(int n) {
    if (n <= 0) return;
    expectedChildren_ += n;
    // Counts children still to come from earlier calls as well: with 3 present, reserving 5 makes
    // room for 8; after 2 of those attach, reserving 4 more makes room for 12.
    children_.reserve(children_.size() + size_t(expectedChildren_));
}

// Walks one path part per level among direct children, so "Arm/Hand" looks for Arm here and for
// Hand beneath it. The first child with a matching name is taken without trying its namesakes, and
// an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject().name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return int(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    ++changes_;
    parent_->MarkLayout(kMarkStructure);  // the drawing order below it changes
    auto& c = parent_->children_;
    std::erase(c, this);
    index = std::clamp(index, 0, int(c.size()));
    c.insert(c.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// A transform counts as a child of itself, since the walk starts here.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::Reflect(TypeBuilder<Transform>&) {}  // the pose is written by the layout loader

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_);
}

}  // namespace tf

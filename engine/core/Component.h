#pragma once
// Component and Behaviour: what game code derives from.
//
// Callbacks, in the order the world calls them (see World.h for the frame):
//   Awake        once, when the component first finds its object active (after every field of the
//                layout or copy is set)
//   OnEnable     each time it becomes enabled on an active object (right after Awake the first time)
//   Start        once, just before its first Update
//   FixedUpdate  each fixed step (0.02 s of game time); physics and contact callbacks follow
//   Update       each frame; LateUpdate after animations and before the cameras
//   OnDisable    when disabled, deactivated or destroyed while on
//   OnDestroy    when its object is removed at the end of the frame (only if it had awoken)
// A callback that throws fails that step alone: the error is logged naming the object, the
// component and the callback, and the frame goes on.
#include <string>
#include <string_view>

#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace tf {

class GameObject;
class Transform;
class Collider;
struct Collision;
class World;

class Component : public Object {
    TF_OBJECT(Component, void)
public:
    GameObject& gameObject() const { return *gameObject_; }
    bool HasGameObject() const { return gameObject_ != nullptr; }  // false for one made on its own
    Transform& transform() const;
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

protected:
    Component() = default;
    // Once, as its object joins the world from a layout or a copy (active or not) with its fields
    // read: makes room for what its later frames need (pools, buffers, physics objects), so that
    // coming in later allocates nothing. No game logic runs here.
    virtual void Prepare() {}

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
};

class Behaviour : public Component {
    TF_OBJECT(Behaviour, Component)
public:
    using IsBehaviourTag = void;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    static void Reflect(TypeBuilder<Behaviour>& t) { t.Field("enabled", &Behaviour::enabled_); }

    // Lifecycle state, kept by the world.
    bool HasAwoken() const { return awoken_; }

private:
    friend class World;
    bool enabled_ = true;
    bool awoken_ = false;
    bool on_ = false;  // OnEnable called and OnDisable not since
    bool started_ = false;
    bool startQueued_ = false;
    uint32_t callbacks_ = ~0u;  // kCalls* bits of its class
    size_t listIndex_ = 0;      // place in the world's behaviour list
    uint64_t order_ = 0;        // creation order, the key of the per-callback lists
};

// &T::Update names Behaviour's own function unless T (or a base between) overrides it; a name
// that is overloaded in T cannot be told apart and counts as overridden.
#define TF_OVERRIDES(T, fn)                                                                                  \
    [] {                                                                                                     \
        if constexpr (requires { &T::fn; }) return !std::is_same_v<decltype(&T::fn), void (Behaviour::*)()>; \
        else return true;                                                                                    \
    }()
template <class T>
uint32_t detail::BehaviourCallbacks() {
    uint32_t m = 0;
    if (TF_OVERRIDES(T, Update)) m |= kCallsUpdate;
    if (TF_OVERRIDES(T, FixedUpdate)) m |= kCallsFixedUpdate;
    if (TF_OVERRIDES(T, LateUpdate)) m |= kCallsLateUpdate;
    return m;
}
#undef TF_OVERRIDES

}  // namespace tf

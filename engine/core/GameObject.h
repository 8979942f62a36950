#pragma once
// GameObject: a named, tagged node of the scene with one Transform and a list of components.
//
// Objects are owned by the World. Create them with World::CreateObject or Instantiate, remove them
// with Destroy (effective at the end of the frame). Hold them through Ref<GameObject>.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace tf {

class World;
// An object's components, the transform first, kept in the pool (see Pool.h).
using ComponentList = std::vector<std::unique_ptr<Component>, pool::Allocator<std::unique_ptr<Component>>>;

class GameObject : public Object {
    TF_OBJECT(GameObject, void)
public:
    std::string name;
    std::string tag = "Untagged";

    // ---- Activation ----
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }  // self and every ancestor active
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // ---- Components ----
    Transform& transform() const { return *transform_; }
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(TypeOf<T>()));
    }
    Component* AddComponent(const TypeInfo& type);  // Awake/OnEnable at once on an active object
    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(GetComponent(TypeOf<T>()));
    }
    Component* GetComponent(const TypeInfo& type) const;  // first of the type or derived
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (c->Type().IsA(TypeOf<T>())) out.push_back(static_cast<T*>(c.get()));
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {  // self, then ancestors
        return static_cast<T*>(GetComponentInParent(TypeOf<T>()));
    }
    Component* GetComponentInParent(const TypeInfo& type) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {  // self, then depth first
        return static_cast<T*>(GetComponentInChildren(TypeOf<T>(), includeInactive));
    }
    Component* GetComponentInChildren(const TypeInfo& type, bool includeInactive) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(TypeOf<T>(), includeInactive, [&](Component* c) { out.push_back(static_cast<T*>(c)); });
        return out;
    }
    const ComponentList& components() const { return components_; }
    uint32_t componentsVersion() const { return componentsVersion_; }  // bumped when one comes or goes

    // ---- State ----
    World& world() const { return *world_; }
    bool IsTemplate() const { return template_; }  // a loaded prefab: never in the scene
    bool IsDestroyed() const { return destroyQueued_; }
    const std::string& assetPath() const { return assetPath_; }  // set on prefab roots

    static void Reflect(TypeBuilder<GameObject>&) {}

private:
    friend class World;
    friend class Transform;
    GameObject(World& world, std::string name, bool rect);
    void CollectInChildren(const TypeInfo& type, bool includeInactive,
                           const std::function<void(Component*)>& out) const;

    World* world_;
    Transform* transform_ = nullptr;
    ComponentList components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool template_ = false;
    bool pending_ = false;
    bool parked_ = false;         // set aside by World::ParkAll
    bool parkedActive_ = false;   // a parked root that was active, and comes back so
    bool destroyQueued_ = false;  // goes at the end of this frame (itself or with a parent)
    bool destroyCalled_ = false;  // Destroy was called on it, not only on a parent
    size_t listIndex_ = 0;        // place in the world's object list
    uint32_t componentsVersion_ = 0;
    std::string assetPath_;
};

// ---- Component lookups, defined here since they need GameObject ----
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace tf

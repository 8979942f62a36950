/*
 * Holds an object's components, searches them by type up and down the transform tree, and passes
 * changes of state on to the world. Activation and enabling store the new flag first and then
 * notify the world, which runs the callbacks. Components reach the world, its routines and their
 * sibling components through their owning object, so that link is set before anything else can see
 * them.
 */
#include "engine/core/GameObject.h"

#include "engine/core/RectTransform.h"
#include "engine/core/World.h"

namespace tf {

GameObject::GameObject(World& world, std::string n, bool rect) : name(std::move(n)), world_(&world) {
    std::unique_ptr<Component> t =
        rect ? std::unique_ptr<Component>(new RectTransform()) : std::unique_ptr<Component>(new Transform());
    t->gameObject_ = this;
    // The transform is the first component and is also kept as a plain pointer; components_ owns
    // it.
    transform_ = static_cast<Transform*>(t.get());
    components_.push_back(std::move(t));
}

void GameObject::SetActive(bool active) {
    // Setting the current value again returns early, so the world hears of real changes only.
    if (active == activeSelf_) return;
    activeSelf_ = active;
    world_->OnSetActive(*this, active);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) throw std::invalid_argument("AddComponent: type " + type.name + " cannot be created");
    std::unique_ptr<Component> c = type.create();
    c->gameObject_ = this;
    Component* raw = c.get();
    // The list holds pointers, so raw stays valid even if a callback run by the world adds more
    // components and the list reallocates.
    components_.push_back(std::move(c));
    world_->OnComponentAdded(*raw);
    return raw;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    // The first match in list order wins, and a derived type counts as a match.
    for (auto& c : components_)
        if (c->Type().IsA(type)) return c.get();
    return nullptr;
}

Component* GameObject::GetComponentInParent(const TypeInfo& type) const {
    for (Transform* t = transform_; t; t = t->parent())
        if (Component* c = t->gameObject().GetComponent(type)) return c;
    return nullptr;
}

Component* GameObject::GetComponentInChildren(const TypeInfo& type, bool includeInactive) const {
    // Templates and objects being built are not active in the scene, so they are exempt from this
    // test and can still be searched. Below the start, activeSelf_ decides, and an inactive child
    // hides its whole subtree.
    if (!includeInactive && !activeInHierarchy_ && !template_ && !pending_) return nullptr;
    if (Component* c = GetComponent(type)) return c;
    for (Transform* child : transform_->children()) {
        GameObject& g = child->gameObject();
        if (!includeInactive && !g.activeSelf_) continue;
        if (Component* c = g.GetComponentInChildren(type, includeInactive)) return c;
    }
    return nullptr;
}

void GameObject::CollectInChildren(const TypeInfo& type, bool includeInactive,
                                   const std::function<void(Component*)>& out) const {
    if (!includeInactive && !activeSelf_) return;
    for (auto& c : components_)
        if (c->Type().IsA(type)) out(c.get());
    for (Transform* child : transform_->children()) child->gameObject().CollectInChildren(type, includeInactive, out);
}

namespace detail {
Component* GetComponentByType(GameObject* go, const TypeInfo& type) { return go->GetComponent(type); }
GameObject* AsGameObject(Object* o) {
    return o && o->Type().IsA(TypeOf<GameObject>()) ? static_cast<GameObject*>(o) : nullptr;
}
}  // namespace detail

// ---- Component ----

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Behaviour::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    gameObject().world().OnSetEnabled(*this, on);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    // The behaviour is passed as the routine's owner, which is how StopAllCoroutines finds the
    // ones to stop.
    return gameObject().world().routines().Start(this, std::move(routine));
}
void Behaviour::StopCoroutine(RoutineHandle h) { gameObject().world().routines().Stop(h); }
void Behaviour::StopAllCoroutines() { gameObject().world().routines().StopAll(this); }

}  // namespace tf

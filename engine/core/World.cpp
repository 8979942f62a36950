#include "engine/core/World.h"

#include <algorithm>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"

namespace tf {

namespace {
World* gCurrent = nullptr;
std::vector<World*> gWorlds;                      // alive, oldest first
double gTime = 0, gUnscaled = 0, gFixedTime = 0;  // kept in double so long runs stay exact

// Calls fn(handle&) for every reference held in a value of the given type.
template <class F>
void VisitHandles(const ValueType* type, void* value, F& fn) {
    // Lists and records are searched recursively, so a handle in a list of records is reached too.
    // An Argument is visited only while it currently holds a Handle. Kinds that fall to the
    // default carry no reference.
    switch (type->kind) {
        case ValueKind::Ref: fn(*static_cast<Handle*>(value)); break;
        case ValueKind::Argument:
            if (auto* h = std::get_if<Handle>(&static_cast<Argument*>(value)->value)) fn(*h);
            break;
        case ValueKind::List: {
            size_t n = type->listSize(value);
            for (size_t i = 0; i < n; ++i) VisitHandles(type->element, type->listAt(value, i), fn);
            break;
        }
        case ValueKind::Record:
            for (auto& f : type->fields) VisitHandles(f.type, f.access(value), fn);
            break;
        default: break;
    }
}
// Judges the type alone, without a value, so InstantiateImpl can pass over plain fields cheaply.
// An Argument counts as holding a handle because it may hold one at run time.
bool HoldsHandles(const ValueType* type) {
    switch (type->kind) {
        case ValueKind::Ref:
        case ValueKind::Argument: return true;
        case ValueKind::List: return HoldsHandles(type->element);
        case ValueKind::Record:
            for (auto& f : type->fields)
                if (HoldsHandles(f.type)) return true;
            return false;
        default: return false;
    }
}
}  // namespace

void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.f / 3.f;
    timeScale = 1;
    time = unscaledTime = realtimeSinceStartup = fixedTime = 0;
    frameCount = 0;
    inFixedStep = false;
    // The double totals must be cleared with the public floats: Tick computes the floats from
    // them, so the old time would otherwise come back on the next frame.
    gTime = gUnscaled = gFixedTime = 0;
}

World::World() {
    gWorlds.push_back(this);
    gCurrent = this;
    Routine::ReserveFrames();
}

World::~World() {
    DestroyAll();
    systems_.clear();
    // Worlds may go in any order: the current one falls back to the newest still alive.
    std::erase(gWorlds, this);
    if (gCurrent == this) gCurrent = gWorlds.empty() ? nullptr : gWorlds.back();
}

World& World::Current() {
    TF_ASSERT(gCurrent, "no World is running");
    return *gCurrent;
}
World* World::CurrentOrNull() { return gCurrent; }

std::string World::PathOf(const GameObject& o) {
    std::string path = o.name;
    // Walks up and puts each parent's name in front, so a Leaf under Child under Root gives
    // "Root/Child/Leaf".
    for (Transform* p = o.transform().parent(); p; p = p->parent()) path = p->gameObject().name + "/" + path;
    return path;
}

void World::ReportFailure(const Component& c, const char* step, const char* what) {
    Log::Error(PathOf(c.gameObject()) + "/" + c.Type().name + "." + step + " failed: " + what);
}

// ---- Per-callback lists ----

void World::CallList::Add(Behaviour& b) {
    // Entries stay sorted by order_, which OnComponentAdded hands out once per behaviour and in
    // rising order. Callbacks therefore run in the order behaviours were added, however often they
    // are switched off and on.
    auto at = std::lower_bound(entries.begin(), entries.end(), b.order_,
                               [](const Entry& e, uint64_t order) { return e.order < order; });
    if (at != entries.end() && at->order == b.order_) {
        at->behaviour = &b;  // back into the place it left this frame
        return;
    }
    // Example: orders 1, 4, 7 with the cursor on index 1. Adding order 2 inserts at index 1 and
    // pushes order 4 to index 2, so the cursor moves to 2; without that, order 4 would run twice.
    // An entry inserted after the cursor is still reached in this walk.
    size_t index = size_t(at - entries.begin());
    entries.insert(at, {b.order_, &b});
    // One that joins before the running entry waits for the next frame, as it would have in a walk
    // over every behaviour; the cursor keeps pointing at the same entry.
    if (running && index <= cursor) ++cursor;
}

void World::CallList::Remove(Behaviour& b) {
    auto at = std::lower_bound(entries.begin(), entries.end(), b.order_,
                               [](const Entry& e, uint64_t order) { return e.order < order; });
    if (at == entries.end() || at->order != b.order_ || at->behaviour != &b) return;
    // Only blanks the entry, since erasing it would shift the rest under a running walk. The order
    // number stays, so Add can reuse the place until Compact drops it.
    at->behaviour = nullptr;
    holes = true;
}

void World::CallList::Compact() {
    // Erasing during a walk would make the cursor skip entries, so a running list keeps its holes.
    if (!holes || running) return;
    std::erase_if(entries, [](const Entry& e) { return e.behaviour == nullptr; });
    holes = false;
}

template <class F>
void World::CallList::Run(F&& call) {
    running = true;
    // Goes by index and reads the size each time, because a callback may call Add and make the
    // vector reallocate.
    for (cursor = 0; cursor < entries.size(); ++cursor)
        if (Behaviour* b = entries[cursor].behaviour) call(b);
    running = false;
}

// Expects a started behaviour: EnableBehaviour and Tick both check or set started_ before calling
// this, so no update callback comes ahead of Start.
void World::List(Behaviour& b) {
    if (b.callbacks_ & kCallsFixedUpdate) fixedUpdates_.Add(b);
    if (b.callbacks_ & kCallsUpdate) updates_.Add(b);
    if (b.callbacks_ & kCallsLateUpdate) lateUpdates_.Add(b);
}

void World::Unlist(Behaviour& b) {
    if (b.callbacks_ & kCallsFixedUpdate) fixedUpdates_.Remove(b);
    if (b.callbacks_ & kCallsUpdate) updates_.Remove(b);
    if (b.callbacks_ & kCallsLateUpdate) lateUpdates_.Remove(b);
}

// ---- Objects ----

GameObject* World::CreatePending(std::string name, Transform* parent, bool rect) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), rect));
    GameObject* raw = obj.get();
    // The object's own slot number, which FreeObject uses to find it without a search. It must be
    // kept in step whenever objects_ is compacted.
    raw->listIndex_ = objects_.size();
    objects_.push_back(std::move(obj));
    raw->pending_ = true;
    if (parent) {
        // Linked directly, with no OnParentChanged: a pending object has no active state to update
        // yet. It takes over the parent's template mark, so additions to a template belong to it.
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
        raw->template_ = parent->gameObject().template_;
    }
    return raw;
}

GameObject* World::CreateObject(std::string name, Transform* parent, bool rect) {
    GameObject* o = CreatePending(std::move(name), parent, rect);
    // Under a pending or template parent the object stays pending, because its callbacks must wait
    // until the tree above it is committed.
    if (parent && (parent->gameObject().pending_ || parent->gameObject().template_)) return o;
    Commit(o);
    return o;
}

void World::Commit(GameObject* root) { Commit(std::span<GameObject* const>(&root, 1)); }

void World::Commit(std::span<GameObject* const> roots) {
    ++changes_;
    // The walk's list is kept between builds (taken while in use: a Prepare may build in turn).
    std::vector<GameObject*> stack = std::exchange(spareObjects_, {});
    stack.assign(roots.begin(), roots.end());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->pending_ = false;
        o->template_ = false;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            Guard(*c, "Prepare", [c] { c->Prepare(); });
        }
        for (Transform* c : o->transform_->children_) stack.push_back(&c->gameObject());
    }
    spareObjects_ = std::move(stack);
    for (GameObject* root : roots) {
        Transform* p = root->transform_->parent_;
        RefreshActive(*root, !p || p->gameObject().activeInHierarchy_);
        root->transform_->MarkLayout(Transform::kMarkStructure);
    }
    for (GameObject* root : roots)
        if (Object::Resolve(root->GetHandle()) && root->activeInHierarchy_) Activate(*root);
}

void World::MakeTemplate(GameObject* root, std::string assetPath) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Both marks are set on the whole tree: template_ keeps RefreshActive from ever making it
        // active, and pending_ keeps Activate and the change handlers away from it. No callback
        // runs here.
        o->template_ = true;
        o->pending_ = true;
        o->activeInHierarchy_ = false;
        for (Transform* c : o->transform_->children_) stack.push_back(&c->gameObject());
    }
    root->assetPath_ = std::move(assetPath);
}

void World::Discard(GameObject* root) {
    // The parent's list must drop the child first, as FreeObject does not touch the parent and
    // would leave a dangling pointer there. Unlike RemoveDestroyed, this runs no OnDisable or
    // OnDestroy.
    if (Transform* p = root->transform_->parent_) std::erase(p->children_, root->transform_);
    root->transform_->parent_ = nullptr;
    FreeObject(root);
}

// Only sets flags, from the top down, and runs no callbacks. Callers pair it with Activate after
// it or Deactivate before it.
void World::RefreshActive(GameObject& o, bool parentActive) {
    o.activeInHierarchy_ = parentActive && o.activeSelf_ && !o.template_;
    for (Transform* c : o.transform_->children_) RefreshActive(c->gameObject(), o.activeInHierarchy_);
}

namespace {
// Where a walk over children goes on after visiting children[i]: a callback may have moved that
// child (reparented it, or removed an earlier sibling), so the walk resumes after wherever the child
// is now, or at the same index when it left the list and its next sibling slid into its place.
size_t NextChild(const ChildList& children, size_t i, const Transform* visited) {
    if (i < children.size() && children[i] == visited) return i + 1;
    auto it = std::find(children.begin(), children.end(), visited);
    return it == children.end() ? i : size_t(it - children.begin()) + 1;
}
}  // namespace

void World::Activate(GameObject& o) {
    if (!o.activeInHierarchy_ || o.pending_) return;
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (!c->Type().IsA(TypeOf<Behaviour>())) continue;
        auto* b = static_cast<Behaviour*>(c);
        if (!o.activeInHierarchy_) return;  // an Awake turned the object off
        if (!b->awoken_) {
            b->awoken_ = true;
            Guard(*b, "Awake", [b] { b->Awake(); });
        }
        if (b->enabled_ && !b->on_ && o.activeInHierarchy_) EnableBehaviour(*b);
    }
    // By index, without a copy: a callback may reparent children, and nothing is allocated.
    const ChildList& children = o.transform_->children_;
    for (size_t i = 0; i < children.size();) {
        Transform* child = children[i];
        Activate(child->gameObject());
        i = NextChild(children, i, child);
    }
}

void World::Deactivate(GameObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (!c->Type().IsA(TypeOf<Behaviour>())) continue;
        auto* b = static_cast<Behaviour*>(c);
        if (b->on_) DisableBehaviour(*b);
        routines_.StopAll(b);
    }
    const ChildList& children = o.transform_->children_;
    for (size_t i = 0; i < children.size();) {
        Transform* child = children[i];
        if (child->gameObject().activeSelf_) Deactivate(child->gameObject());
        i = NextChild(children, i, child);
    }
}

void World::EnableBehaviour(Behaviour& b) {
    ++changes_;
    b.gameObject().transform().MarkLayout(Transform::kMarkStructure);
    b.on_ = true;
    if (b.started_) List(b);
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        startQueue_.push_back(b.GetHandle());
    } else if (!b.started_) {
        startQueue_.push_back(b.GetHandle());
    }
    Guard(b, "OnEnable", [&b] { b.OnEnable(); });
}

void World::DisableBehaviour(Behaviour& b) {
    ++changes_;
    b.gameObject().transform().MarkLayout(Transform::kMarkStructure);
    b.on_ = false;
    if (b.started_) Unlist(b);
    Guard(b, "OnDisable", [&b] { b.OnDisable(); });
}

void World::OnSetActive(GameObject& o, bool) {
    if (o.pending_ || o.template_) return;
    Transform* p = o.transform_->parent_;
    bool parentActive = !p || p->gameObject().activeInHierarchy_;
    bool now = parentActive && o.activeSelf_;
    if (now == o.activeInHierarchy_) return;
    ++changes_;
    o.transform_->MarkLayout(Transform::kMarkStructure);
    if (now) {
        RefreshActive(o, parentActive);
        Activate(o);
    } else {
        Deactivate(o);
        RefreshActive(o, parentActive);
    }
}

void World::OnSetEnabled(Behaviour& b, bool on) {
    GameObject& o = b.gameObject();
    // On an inactive object nothing happens now; Activate reads enabled_ when the object comes on.
    if (o.pending_ || o.template_ || !o.activeInHierarchy_) return;
    if (on && !b.on_) {
        // A behaviour that was disabled while its object was activated may have missed Awake, so
        // it runs here, ahead of OnEnable.
        if (!b.awoken_) {
            b.awoken_ = true;
            Guard(b, "Awake", [&b] { b.Awake(); });
        }
        EnableBehaviour(b);
    } else if (!on && b.on_) {
        DisableBehaviour(b);
    }
}

void World::OnComponentAdded(Component& c) {
    ++changes_;
    GameObject& o = c.gameObject();
    ++o.componentsVersion_;
    if (o.transform_) o.transform_->MarkLayout(Transform::kMarkStructure);
    if (!c.Type().IsA(TypeOf<Behaviour>())) return;
    auto& b = static_cast<Behaviour&>(c);
    b.callbacks_ = c.Type().callbacks;
    b.listIndex_ = behaviours_.size();
    b.order_ = nextOrder_++;
    behaviours_.push_back(&b);
    // Room for every behaviour that has the callback: joining a list in a frame allocates nothing.
    const std::pair<CallList*, uint32_t> lists[] = {
        {&fixedUpdates_, kCallsFixedUpdate}, {&updates_, kCallsUpdate}, {&lateUpdates_, kCallsLateUpdate}};
    for (auto [list, bit] : lists)
        if ((b.callbacks_ & bit) && ++list->known > list->entries.capacity()) list->entries.reserve(2 * list->known);
    if (o.pending_ || o.template_ || !o.activeInHierarchy_) return;
    b.awoken_ = true;
    Guard(b, "Awake", [&b] { b.Awake(); });
    if (b.enabled_ && o.activeInHierarchy_) EnableBehaviour(b);
}

void World::OnParentChanged(GameObject& o) {
    if (o.pending_ || o.template_) return;
    Transform* p = o.transform_->parent_;
    // Destruction follows the tree as it stands at the end of the frame: an object moved out of a
    // destroyed parent is rescued (unless it was destroyed itself), one moved under it goes too.
    const bool doomed = p && p->gameObject().destroyQueued_;
    if (o.destroyQueued_ != doomed) MarkDestroyed(o, doomed);
    bool parentActive = !p || p->gameObject().activeInHierarchy_;
    bool now = parentActive && o.activeSelf_;
    if (now == o.activeInHierarchy_) return;
    if (now) {
        RefreshActive(o, parentActive);
        Activate(o);
    } else {
        Deactivate(o);
        RefreshActive(o, parentActive);
    }
}

// ---- Copies ----

GameObject* World::CopyTree(const GameObject& src, Transform* parent, std::vector<std::pair<Handle, Handle>>& map) {
    bool rect = src.transform_->Type().IsA(TypeOf<RectTransform>());
    GameObject* dst = CreatePending(src.name, parent, rect);
    dst->components_.reserve(src.components_.size());
    dst->transform_->children_.reserve(src.transform_->children_.size());
    dst->template_ = false;
    dst->tag = src.tag;
    dst->activeSelf_ = src.activeSelf_;
    map.push_back({src.GetHandle(), dst->GetHandle()});
    Transform& st = *src.transform_;
    Transform& dt = *dst->transform_;
    dt.localPosition_ = st.localPosition_;
    dt.localRotation_ = st.localRotation_;
    dt.localScale_ = st.localScale_;
    dt.derived_.stamp = 0;  // the pose was written directly
    map.push_back({st.GetHandle(), dt.GetHandle()});
    if (rect) {
        auto& sr = static_cast<RectTransform&>(st);
        auto& dr = static_cast<RectTransform&>(dt);
        // Base classes first, as a layout sets them.
        const TypeInfo* chain[8];
        size_t depth = 0;
        for (const TypeInfo* t = &sr.Type(); t && depth < 8; t = t->base) chain[depth++] = t;
        TF_ASSERT(depth < 8 || !chain[7]->base, "rect transform type chain deeper than the copier's");
        while (depth-- > 0) {
            const TypeInfo* t = chain[depth];
            for (auto& f : t->fields) f.type->copy(f.access(t->cast(&dr)), f.access(t->cast(&sr)));
        }
        dr.SetLaidOutRect(sr.rect());
    }
    for (size_t i = 1; i < src.components_.size(); ++i) {
        const Component& sc = *src.components_[i];
        const TypeInfo& type = sc.Type();
        std::unique_ptr<Component> c = type.create();
        c->gameObject_ = dst;
        // Copy every reflected field, base classes included.
        for (const TypeInfo* t = &type; t; t = t->base)
            for (auto& f : t->fields)
                f.type->copy(f.access(t->cast(c.get())), f.access(t->cast(const_cast<Component*>(&sc))));
        map.push_back({sc.GetHandle(), c->GetHandle()});
        Component* raw = c.get();
        dst->components_.push_back(std::move(c));
        OnComponentAdded(*raw);  // pending: only joins the lists
    }
    for (Transform* child : st.children_) CopyTree(child->gameObject(), &dt, map);
    return dst;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
    return InstantiateImpl(original, parent, nullptr, nullptr);
}

GameObject* World::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    return InstantiateImpl(original, parent, &position, &rotation);
}

// Leaves the copy pending, so the caller can go on changing it and must commit it, alone or with
// its parent, before it comes alive.
GameObject* World::InstantiatePending(const GameObject& original, Transform* parent) {
    GameObject* copy = InstantiateImpl(original, parent, nullptr, nullptr, false);
    copy->name = original.name;  // a placed prefab keeps its name
    return copy;
}

GameObject* World::InstantiateImpl(const GameObject& original, Transform* parent, const Vector3* position,
                                   const Quaternion* rotation, bool commit) {
    // The original-to-copy list is kept between copies (taken while in use: a copy may be made
    // from inside another's lifecycle).
    std::vector<std::pair<Handle, Handle>> map = std::exchange(spareCopyMap_, {});
    map.clear();
    GameObject* root = CopyTree(original, nullptr, map);
    root->name.reserve(original.name.size() + 7);
    root->name.assign(original.name).append("(Clone)");
    // References into the copied tree now point at the copies: the list sorted by original.
    auto key = [](Handle h) { return (uint64_t(h.slot) << 32) | h.generation; };
    const size_t copied = map.size();
    std::sort(map.begin(), map.end(), [&key](const auto& a, const auto& b) { return key(a.first) < key(b.first); });
    auto fix = [&map, &key](Handle& h) {
        auto it = std::lower_bound(map.begin(), map.end(), key(h),
                                   [&key](const auto& entry, uint64_t k) { return key(entry.first) < k; });
        if (it != map.end() && it->first == h) h = it->second;
    };
    for (size_t i = 0; i < copied; ++i) {
        const Handle to = map[i].second;
        Object* o = Object::Resolve(to);
        if (!o || detail::AsGameObject(o)) continue;
        auto* c = static_cast<Component*>(o);
        for (const TypeInfo* t = &c->Type(); t; t = t->base)
            for (auto& f : t->fields)
                if (HoldsHandles(f.type)) VisitHandles(f.type, f.access(t->cast(c)), fix);
    }
    spareCopyMap_ = std::move(map);
    if (parent) {
        root->transform_->parent_ = parent;
        parent->children_.push_back(root->transform_);
    }
    // Placed before the lifecycle runs, so Awake sees the final pose.
    if (position) root->transform_->SetPosition(*position);
    if (rotation) root->transform_->SetRotation(*rotation);
    if (!commit || (parent && (parent->gameObject().pending_ || parent->gameObject().template_))) {
        if (parent) root->template_ = parent->gameObject().template_;
        return root;
    }
    Commit(root);
    return root;
}

// ---- Destruction ----

void World::Destroy(GameObject* o) {
    if (!o || o->destroyCalled_) return;
    // Queued even when it already goes with its parent: moved out of it later, it still goes.
    o->destroyCalled_ = true;
    destroyQueue_.push_back(o->GetHandle());
    if (o->destroyQueued_) return;
    MarkDestroyed(*o, true);
}

void World::MarkDestroyed(GameObject& o, bool doomed) {
    if (!doomed && o.destroyCalled_) return;  // destroyed itself: it and its subtree stay marked
    o.destroyQueued_ = doomed;
    for (Transform* c : o.transform_->children_) MarkDestroyed(c->gameObject(), doomed);
}

void World::Destroy(Component* c) {
    if (!c) return;
    // An object cannot exist without its transform, so destroying the transform destroys the
    // object.
    if (c == &c->gameObject().transform()) {
        Destroy(&c->gameObject());
        return;
    }
    componentDestroyQueue_.push_back(c->GetHandle());
}

void World::FreeObject(GameObject* o) {
    ++changes_;
    // Freeing a child leaves this list alone (only the child's own list is cleared).
    const ChildList& children = o->transform_->children_;
    for (size_t i = 0; i < children.size(); ++i) FreeObject(&children[i]->gameObject());
    o->transform_->children_.clear();
    for (auto& s : systems_) s.system->OnDestroyed(*o);
    for (auto& c : o->components_) {
        if (c->Type().IsA(TypeOf<Behaviour>())) {
            auto* b = static_cast<Behaviour*>(c.get());
            routines_.StopAll(b);
            if (b->started_) Unlist(*b);
            if (b->listIndex_ < behaviours_.size() && behaviours_[b->listIndex_] == b) {
                behaviours_[b->listIndex_] = nullptr;
                hasNullBehaviours_ = true;
            }
        }
    }
    size_t idx = o->listIndex_;
    TF_ASSERT(idx < objects_.size() && objects_[idx].get() == o, "object missing from the world's list");
    objects_[idx].reset();  // frees the components and the object; handles die with them
    hasNullObjects_ = true;
}

void World::RemoveDestroyed() {
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        ++changes_;
        // The queues swap with spare lists, so a frame's destruction keeps their room.
        std::vector<Handle> comps = std::exchange(spareHandles_, {});
        comps.clear();
        comps.swap(componentDestroyQueue_);
        for (Handle h : comps) {
            // The component may already be gone, alone or with its object.
            auto* c = static_cast<Component*>(Object::Resolve(h));
            if (!c) continue;
            GameObject& o = c->gameObject();
            auto owned = [&o, c] {
                return std::find_if(o.components_.begin(), o.components_.end(), [c](auto& p) { return p.get() == c; });
            };
            if (owned() == o.components_.end()) continue;
            if (c->Type().IsA(TypeOf<Behaviour>())) {
                auto* b = static_cast<Behaviour*>(c);
                if (b->on_) DisableBehaviour(*b);
                if (b->awoken_) Guard(*b, "OnDestroy", [b] { b->OnDestroy(); });
                routines_.StopAll(b);
                if (b->started_) Unlist(*b);
                if (behaviours_[b->listIndex_] == b) {
                    behaviours_[b->listIndex_] = nullptr;
                    hasNullBehaviours_ = true;
                }
            }
            for (auto& sys : systems_) sys.system->OnComponentDestroyed(*c);
            o.components_.erase(owned());  // found again: OnDestroy may have added components
            ++o.componentsVersion_;
            o.transform().MarkLayout(Transform::kMarkStructure);
        }
        comps.clear();
        std::vector<Handle> roots = std::move(comps);
        roots.swap(destroyQueue_);
        std::vector<GameObject*> order = std::exchange(spareObjects_, {});
        for (Handle h : roots) {
            // An OnDestroy of an earlier root may have freed this one already.
            auto* o = static_cast<GameObject*>(Object::Resolve(h));
            if (!o) continue;
            // OnDisable for what was on, then OnDestroy for what had awoken, parents first.
            if (o->activeInHierarchy_ && !o->pending_) Deactivate(*o);
            order.assign(1, o);
            for (size_t i = 0; i < order.size(); ++i)
                for (Transform* c : order[i]->transform_->children_) order.push_back(&c->gameObject());
            for (GameObject* g : order)
                for (size_t i = 0; i < g->components_.size(); ++i) {
                    Component* c = g->components_[i].get();
                    if (!c->Type().IsA(TypeOf<Behaviour>())) continue;
                    auto* b = static_cast<Behaviour*>(c);
                    if (b->awoken_) Guard(*b, "OnDestroy", [b] { b->OnDestroy(); });
                }
            if (!Object::Resolve(h)) continue;
            if (Transform* p = o->transform_->parent_) std::erase(p->children_, o->transform_);
            o->transform_->parent_ = nullptr;
            FreeObject(o);
        }
        order.clear();
        spareObjects_ = std::move(order);
        roots.clear();
        spareHandles_ = std::move(roots);
    }
}

void World::DestroyAll() {
    routines_.Clear();
    // Only queues, so objects_ does not change during this walk. Children are left out because
    // their root takes them along.
    for (auto& o : objects_)
        if (o && !o->transform_->parent_ && !o->template_ && !o->pending_) Destroy(o.get());
    RemoveDestroyed();
    // Templates and anything left pending go without callbacks.
    for (size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i] && !objects_[i]->transform_->parent_) Discard(objects_[i].get());
    objects_.clear();
    behaviours_.clear();
    startQueue_.clear();
    for (CallList* l : {&fixedUpdates_, &updates_, &lateUpdates_}) l->entries.clear(), l->holes = false;
}

void World::ParkAll() {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (o && !o->parked_ && !o->transform_->parent_) roots.push_back(o.get());
    for (GameObject* r : roots) {
        r->parked_ = true;
        // Remembers whether the root was on, so UnparkAll wakes only those and leaves the others
        // off.
        r->parkedActive_ = r->activeSelf_ && !r->template_ && !r->pending_;
        if (r->parkedActive_) r->SetActive(false);
    }
}

bool World::HasParked() const {
    for (auto& o : objects_)
        if (o && o->parked_) return true;
    return false;
}

void World::DestroyUnparked() {
    // The counterpart of DestroyAll for a world with parked objects: live roots go with callbacks,
    // templates and pending ones without, and parked trees stay.
    for (auto& o : objects_)
        if (o && !o->parked_ && !o->transform_->parent_ && !o->template_ && !o->pending_) Destroy(o.get());
    RemoveDestroyed();
    for (size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i] && !objects_[i]->parked_ && !objects_[i]->transform_->parent_) Discard(objects_[i].get());
}

void World::UnparkAll() {
    std::vector<GameObject*> back;
    for (auto& o : objects_) {
        if (!o || !o->parked_) continue;
        o->parked_ = false;
        if (!o->parkedActive_) continue;
        o->parkedActive_ = false;
        o->activeSelf_ = true;
        back.push_back(o.get());
    }
    // As in Commit, all flags are set before any callback, so a root that wakes first sees the
    // others as active.
    for (GameObject* r : back) RefreshActive(*r, true);
    for (GameObject* r : back)
        if (Object::Resolve(r->GetHandle()) && r->activeInHierarchy_) Activate(*r);
}

void World::Shutdown() {
    // Covers disabled and inactive behaviours as well, as long as they had awoken, and runs while
    // every object still exists.
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (Behaviour* b = behaviours_[i]; b && b->awoken_)
            Guard(*b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); });
    DestroyAll();
}

// ---- Searches ----

Component* World::FindObjectOfType(const TypeInfo& type) const {
    for (auto& o : objects_) {
        // Objects already queued for destruction are passed over, though they stay in the list
        // until the end of the frame.
        if (!o || !o->activeInHierarchy_ || o->template_ || o->pending_ || o->destroyQueued_) continue;
        if (Component* c = o->GetComponent(type)) return c;
    }
    return nullptr;
}

std::vector<Component*> World::FindObjectsOfType(const TypeInfo& type) const { return FindObjectsOfType(type, false); }

std::vector<Component*> World::FindObjectsOfType(const TypeInfo& type, bool includeInactive) const {
    std::vector<Component*> out;
    for (auto& o : objects_) {
        if (!o || (!includeInactive && !o->activeInHierarchy_) || o->template_ || o->pending_ || o->destroyQueued_)
            continue;
        for (auto& c : o->components_)
            if (c->Type().IsA(type)) out.push_back(c.get());
    }
    return out;
}

GameObject* World::Find(std::string_view name) const {
    // Returns the first match in creation order, since objects are appended and compaction keeps
    // their order.
    for (auto& o : objects_)
        if (o && o->activeInHierarchy_ && !o->template_ && !o->pending_ && o->name == name) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && o->activeInHierarchy_ && !o->template_ && !o->pending_ && o->tag == tag) out.push_back(o.get());
    return out;
}

size_t World::ObjectCount() const {
    size_t n = 0;
    // Includes inactive, pending and template objects; slots emptied during the frame do not
    // count.
    for (auto& o : objects_) n += o != nullptr;
    return n;
}

// ---- The frame ----

void World::RunPhase(Phase phase, float dt) {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->Run(phase, dt);
}

void World::Tick(float dt) {
    World* outer = gCurrent;
    // Callbacks may ask for World::Current, so the ticking world takes that place for the frame
    // and hands it back at the end.
    gCurrent = this;
    if (dt < 0) dt = 0;
    // The cap applies before the scale: dt 0.5 with a maximum of 1/3 and timeScale 2 gives 0.667.
    // Unscaled time still takes the full 0.5.
    float scaled = std::min(dt, Time::maximumDeltaTime) * Time::timeScale;
    gUnscaled += dt;
    gTime += scaled;
    Time::unscaledDeltaTime = dt;
    Time::unscaledTime = Time::realtimeSinceStartup = float(gUnscaled);
    Time::deltaTime = scaled;
    Time::time = float(gTime);
    ++Time::frameCount;

    // 1. Input
    Input::BeginFrame();
    RunPhase(Phase::Input, dt);

    // 2. Fixed steps
    fixedAccumulator_ += scaled;
    const float fixed = Time::fixedDeltaTime;
    // With steps of 0.02, a frame of 0.05 runs two and carries 0.01 over; the next such frame has
    // 0.06 and runs three. The small tolerance keeps rounding from losing a step that is just due,
    // and the zero check prevents an endless loop.
    while (fixed > 0 && fixedAccumulator_ >= fixed - 1e-6f) {
        fixedAccumulator_ -= fixed;
        gFixedTime += fixed;
        Time::fixedTime = float(gFixedTime);
        Time::inFixedStep = true;
        // FixedUpdate reads the step length through deltaTime; the frame's own value is put back
        // after each step.
        Time::deltaTime = fixed;
        fixedUpdates_.Run([](Behaviour* b) { Guard(*b, "FixedUpdate", [b] { b->FixedUpdate(); }); });
        RunPhase(Phase::FixedStep, fixed);
        Time::inFixedStep = false;
        Time::deltaTime = scaled;
    }

    // 3. Start, then Update
    if (!startQueue_.empty()) {
        std::vector<Handle> queue;
        queue.swap(startQueue_);
        for (Handle h : queue) {
            auto* b = static_cast<Behaviour*>(Object::Resolve(h));
            if (!b || b->started_ || !b->on_) continue;  // a disabled one starts when enabled again
            b->started_ = true;
            b->startQueued_ = false;
            // Listed before Start, so a Start that disables its own behaviour finds it in the
            // lists and takes it out. Its first Update follows in this same frame.
            List(*b);
            Guard(*b, "Start", [b] { b->Start(); });
        }
        if (startQueue_.capacity() < queue.capacity()) startQueue_.swap(queue), startQueue_.clear();
    }
    updates_.Run([](Behaviour* b) { Guard(*b, "Update", [b] { b->Update(); }); });

    // 4. Routines
    routines_.ResumeDue();

    // 5. Tweens
    RunPhase(Phase::Tweens, scaled);

    // 6. Animation, LateUpdate, cameras
    RunPhase(Phase::Animate, scaled);
    lateUpdates_.Run([](Behaviour* b) { Guard(*b, "LateUpdate", [b] { b->LateUpdate(); }); });
    RunPhase(Phase::Cameras, scaled);

    // 7. Removal
    RemoveDestroyed();
    RunPhase(Phase::EndOfFrame, scaled);
    fixedUpdates_.Compact();
    updates_.Compact();
    lateUpdates_.Compact();
    // Closes gaps only now, when none of this frame's walks still uses an index. For A, null, C,
    // the last one moves to slot 1 and its listIndex_ follows.
    if (hasNullBehaviours_) {
        size_t w = 0;
        for (size_t r = 0; r < behaviours_.size(); ++r)
            if (behaviours_[r]) {
                behaviours_[r]->listIndex_ = w;
                behaviours_[w++] = behaviours_[r];
            }
        behaviours_.resize(w);
        hasNullBehaviours_ = false;
    }
    if (hasNullObjects_) {
        size_t ow = 0;
        for (size_t r = 0; r < objects_.size(); ++r)
            if (objects_[r]) {
                // Written before the move, which empties slot r. When ow equals r the pointer
                // moves onto itself, and unique_ptr keeps its object.
                objects_[r]->listIndex_ = ow;
                objects_[ow++] = std::move(objects_[r]);
            }
        objects_.resize(ow);
        hasNullObjects_ = false;
    }
    if (sceneSwitch_) {
        // Moved out and cleared before the call, so the switch may request another one for the
        // next frame.
        auto fn = std::move(sceneSwitch_);
        sceneSwitch_ = nullptr;
        fn(*this);
    }
    // With no world current before, this one stays current after the frame.
    gCurrent = outer ? outer : this;
}

}  // namespace tf

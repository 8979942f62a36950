#pragma once
// World: owns every object of the running game and runs the frame.
//
// The frame, World::Tick(dt), in this order:
//   1. Input edges for this frame (Input::BeginFrame); systems' Input phase (UI event system)
//   2. Fixed steps while the accumulator holds fixedDeltaTime: FixedUpdate, then systems'
//      FixedStep phase (physics step, trigger and contact callbacks)
//   3. Pending Start calls; Update on every enabled behaviour of an active object, creation order
//   4. Routines due this frame resume
//   5. Systems' Tweens phase
//   6. Systems' Animate phase (animators, particles, trails); LateUpdate; systems' Cameras phase
//      (follow rigs, then the main camera takes the active rig's pose)
//   7. Destroyed objects are removed (OnDisable, OnDestroy, then freed); systems' EndOfFrame phase
// Objects created during a phase join the lists at once; their Start waits for the next phase 3.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace tf {

enum class Phase { Input, FixedStep, Tweens, Animate, Cameras, EndOfFrame };

// An engine module that runs in some phases of the frame (physics, tweens, UI, ...).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void Run(Phase phase, float dt) = 0;      // dt: the phase's time step
    virtual void OnDestroyed(GameObject&) {}          // an object is about to be freed
    virtual void OnComponentDestroyed(Component&) {}  // a component is about to be freed alone
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world being run (ticked last, or made last); asserts there is one. When it is destroyed
    // the newest world still alive takes its place, whatever order worlds are destroyed in.
    static World& Current();
    static World* CurrentOrNull();

    // Bumped by every change of the scene's structure: objects made, committed, activated or
    // deactivated, behaviours enabled or disabled, components added or removed, objects freed.
    // With Transform::changes(), it tells a system that nothing moved or changed since it looked.
    uint64_t changes() const { return changes_; }

    // ---- Objects ----
    // A new active object in the scene (under parent when given). rect: give it a RectTransform.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr, bool rect = false);
    // Deep copy of an object tree; references inside the tree point at the copies.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    void Destroy(GameObject* object);  // at the end of this frame, with its children
    void Destroy(Component* component);
    void DestroyAll();  // everything, now (teardown)

    // ---- Parking (a scene set aside while another runs) ----
    // ParkAll switches every object now in the world off (OnDisable; their routines stop) and sets
    // it aside; DestroyUnparked destroys everything else, now; UnparkAll brings the parked objects
    // back, every one in the scene before any OnEnable runs, active as they were, their state kept.
    void ParkAll();
    void DestroyUnparked();
    void UnparkAll();
    bool HasParked() const;

    Component* FindObjectOfType(const TypeInfo& type) const;  // first active, creation order
    std::vector<Component*> FindObjectsOfType(const TypeInfo& type) const;
    // The same, with inactive objects too when asked (checks over a whole layout); templates never.
    std::vector<Component*> FindObjectsOfType(const TypeInfo& type, bool includeInactive) const;
    GameObject* Find(std::string_view name) const;  // first active object by name
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    size_t ObjectCount() const;  // live objects, templates included

    // ---- Building (layouts, prefabs) ----
    // Objects made while building stay pending: no callbacks until Commit runs the lifecycle for
    // the whole tree in document order. A failed build is thrown away with Discard.
    GameObject* CreatePending(std::string name, Transform* parent, bool rect);
    void Commit(GameObject* root);  // becomes part of the scene
    // Several roots join the scene together: every object is in the scene before any Awake runs,
    // so an early root's Awake finds the managers of a later one.
    void Commit(std::span<GameObject* const> roots);
    void MakeTemplate(GameObject* root, std::string assetPath);  // a prefab asset, never in the scene
    void Discard(GameObject* root);                              // frees at once, no callbacks
    GameObject* InstantiatePending(const GameObject& original, Transform* parent);  // a copy, not committed

    // ---- The frame ----
    void Tick(float dt);
    void Shutdown();  // OnApplicationQuit to every behaviour, then everything is destroyed
    // Runs fn once this frame is over (after phase 7): a scene switch tears the world down there.
    void RequestSceneSwitch(std::function<void(World&)> fn) { sceneSwitch_ = std::move(fn); }

    // ---- Systems ----
    template <class S>
    S& AddSystem(std::unique_ptr<S> system) {
        S& ref = *system;
        systems_.push_back({std::type_index(typeid(S)), std::move(system)});
        return ref;
    }
    template <class S>
    S* GetSystem() const {
        for (auto& s : systems_)
            if (s.type == std::type_index(typeid(S))) return static_cast<S*>(s.system.get());
        return nullptr;
    }
    RoutineScheduler& routines() { return routines_; }

    // ---- Lifecycle (called by GameObject and Behaviour) ----
    void OnSetActive(GameObject& object, bool active);
    void OnSetEnabled(Behaviour& behaviour, bool on);
    void OnComponentAdded(Component& component);
    void OnParentChanged(GameObject& object);

    // The component whose step runs now (Awake, Update, a trigger, a click, a routine, a tween's
    // callback of a tween it made), or nullptr between steps. Tweens made in a step belong to
    // that component as well as to their target, and die with either.
    static const Component* RunningStep() { return running_; }
    // Marks c's step as running while the scope lives; steps nest (an OnEnable inside an Update).
    // A null c keeps the step around it.
    class StepScope {
    public:
        explicit StepScope(const Component* c) : outer_(running_) {
            if (c) running_ = c;
        }
        ~StepScope() { running_ = outer_; }
        StepScope(const StepScope&) = delete;
        StepScope& operator=(const StepScope&) = delete;

    private:
        const Component* outer_;
    };

    // Runs fn as a step of component c: an exception is logged as "<object>/<type>.<step> failed: ...".
    template <class F>
    static void Guard(const Component& c, const char* step, F&& fn) {
        StepScope scope(&c);
        try {
            fn();
        } catch (const std::exception& e) {
            ReportFailure(c, step, e.what());
        } catch (...) {
            ReportFailure(c, step, "unknown error");
        }
    }
    static void ReportFailure(const Component& c, const char* step, const char* what);
    static std::string PathOf(const GameObject& object);  // "Root/Child/Object"

private:
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<WorldSystem> system;
    };
    void RunPhase(Phase phase, float dt);
    void Activate(GameObject& object);    // lifecycle for a subtree that became active
    void Deactivate(GameObject& object);  // lifecycle for a subtree that became inactive
    void RefreshActive(GameObject& object, bool parentActive);
    void EnableBehaviour(Behaviour& b);
    void DisableBehaviour(Behaviour& b);
    void RemoveDestroyed();
    void MarkDestroyed(GameObject& o, bool doomed);  // a moved subtree takes its new parent's fate
    void FreeObject(GameObject* object);
    GameObject* InstantiateImpl(const GameObject& original, Transform* parent, const Vector3* position,
                                const Quaternion* rotation, bool commit = true);
    GameObject* CopyTree(const GameObject& src, Transform* parent, std::vector<std::pair<Handle, Handle>>& map);

    // The behaviours one per-frame callback goes to: enabled, started, on an active object, in
    // creation order. Leaving one empties its entry (compacted at the end of the frame), so a run
    // over the list survives callbacks that enable or disable others.
    struct CallList {
        struct Entry {
            uint64_t order;
            Behaviour* behaviour;
        };
        std::vector<Entry> entries;
        size_t cursor = 0;  // the entry being called while Run is under way
        size_t known = 0;   // behaviours made so far that have the callback
        bool running = false;
        bool holes = false;
        void Add(Behaviour& b);
        void Remove(Behaviour& b);
        void Compact();
        template <class F>
        void Run(F&& call);
    };
    void List(Behaviour& b);    // joins the lists of the callbacks it has
    void Unlist(Behaviour& b);  // leaves them

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<Behaviour*> behaviours_;                // creation order; nulls compacted per frame
    CallList fixedUpdates_, updates_, lateUpdates_;
    uint64_t nextOrder_ = 0;
    uint64_t changes_ = 0;
    std::vector<Handle> startQueue_;
    // By handle: a queued object or component may be freed before its turn (with its object, or by
    // another's OnDestroy).
    std::vector<Handle> destroyQueue_;
    std::vector<Handle> componentDestroyQueue_;
    // Lists kept between builds and frames, so building and destroying reuse their room.
    std::vector<std::pair<Handle, Handle>> spareCopyMap_;
    std::vector<GameObject*> spareObjects_;
    std::vector<Handle> spareHandles_;
    std::vector<SystemEntry> systems_;
    RoutineScheduler routines_;
    std::function<void(World&)> sceneSwitch_;
    float fixedAccumulator_ = 0;
    bool hasNullBehaviours_ = false;
    bool hasNullObjects_ = false;
    static inline const Component* running_ = nullptr;
};

// ---- Shorthands on the current world, as game code uses them ----
inline GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr) {
    return World::Current().Instantiate(original, parent);
}
inline GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent = nullptr) {
    return World::Current().Instantiate(original, position, rotation, parent);
}
inline void Destroy(GameObject* object) { World::Current().Destroy(object); }
inline void Destroy(Component* component) { World::Current().Destroy(component); }
template <class T>
T* FindObjectOfType() {
    return static_cast<T*>(World::Current().FindObjectOfType(TypeOf<T>()));
}
template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    for (auto* c : World::Current().FindObjectsOfType(TypeOf<T>())) out.push_back(static_cast<T*>(c));
    return out;
}
inline void DontDestroyOnLoad(GameObject*) {}  // one scene per run: nothing to keep across loads

}  // namespace tf

#pragma once
// TweenSystem: runs a world's tweens in the frame's Tweens phase (see World.h).
//
// Installed by InstallTweenSystems(world) (TweenModule.h). Game code does not talk to it: it uses
// the Tweens facade and Tween / Sequence handles (Tween.h). Tweens live in pooled slots addressed by
// (slot, generation), so after warm-up making, running and finishing tweens allocates nothing.
//
// Each frame, in creation order, every tween on its own advances by the phase's scaled dt (or by
// Time::unscaledDeltaTime with SetUpdate(true)); a sequence moves its children along its timeline.
// A tween made outside the phase takes its first step in the next Tweens phase without moving time
// (so it reads its start values then, after the frame's Update); one made inside the phase (in a
// tween callback) first moves in the next frame. At the end of a frame in which objects were
// destroyed, tweens whose target, or the component whose step made them, is gone are killed
// without callbacks. A tween's callbacks run as a step of the component that made it.
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/detail/TweenNode.h"

namespace tf {

class TweenSystem : public WorldSystem {
public:
    explicit TweenSystem(World* world = nullptr);  // world: the one whose Tweens phase runs it
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // ---- WorldSystem ----
    void Run(Phase phase, float dt) override;
    void OnDestroyed(GameObject& object) override;
    void OnComponentDestroyed(Component&) override { targetsDied_ = true; }

    // ---- Lookup ----
    static TweenSystem* Current();  // the current world's, or nullptr
    // A live system by its serial, or nullptr. Handles call this on every use: the last one
    // found is answered at once.
    static TweenSystem* FromSerial(uint32_t serial) {
        return serial == cachedSerial_ && serial ? cached_ : FromSerialSlow(serial);
    }
    uint32_t serial() const { return serial_; }

    // ---- Counts (tests, benchmarks, debugging) ----
    int PlayingCount() const;  // tweens and sequences on their own, alive
    size_t SlotCapacity() const { return chunks_.size() * kChunk; }

    // ---- Making (used by the Tweens facade) ----
    TweenId MakeTransformTween(detail::TweenValue value, Transform& subject, const Vector4& to, float seconds);
    TweenId MakeRotation(Transform& subject, const Vector4& to, float seconds, RotateMode mode, bool local);
    // dims: how many of the Vector4's components the value uses (1 for float and int).
    TweenId MakeCustom(SmallFunction<Vector4()>&& get, SmallFunction<void(const Vector4&)>&& set, const Vector4& to,
                       float seconds, int dims = 4);
    TweenId MakePath(Transform& subject, const Vector3* points, size_t count, float seconds, PathType type,
                     int resolution, bool local);
    TweenId MakeShakeRotation(Transform& subject, float seconds, const Vector3& strength, int vibrato, float randomness,
                              bool fadeOut);
    TweenId MakePunchScale(Transform& subject, const Vector3& punch, float seconds, int vibrato, float elasticity);
    TweenId MakeSequence();

    // ---- Settings and controls (used by Tween and Sequence handles; stale ids do nothing) ----
    void SetEase(TweenId id, Ease ease, float overshootOrAmplitude, float period);
    void SetLoops(TweenId id, int loops, LoopType type);
    void SetDelay(TweenId id, float seconds);
    void SetUnscaled(TweenId id, bool unscaled);
    void SetRelative(TweenId id, bool relative);
    void SetTarget(TweenId id, Handle target);
    enum class Callback { Start, Update, StepComplete, Complete };
    void SetCallback(TweenId id, Callback which, TweenCallback&& fn);
    void Kill(TweenId id, bool complete);
    void Complete(TweenId id);
    void SetPaused(TweenId id, bool paused);
    bool IsActive(TweenId id) const;
    bool IsPlaying(TweenId id) const;
    float Duration(TweenId id, bool includeLoops) const;  // +infinity for endless loops; 0 when stale
    int CompletedLoops(TweenId id) const;

    // ---- Sequences ----
    enum class Place { Append, Join, Insert };
    void Add(TweenId sequence, TweenId child, Place place, float at);
    void AddInterval(TweenId sequence, float seconds);
    void AddCallback(TweenId sequence, TweenCallback&& fn, bool append, float at);

    // ---- Every tween ----
    int KillTarget(Handle target, bool complete);  // returns how many were killed
    int KillAll(bool complete);
    bool IsTweening(Handle target) const;  // an alive tween has this target

private:
    static constexpr uint32_t kChunk = 256;
    using Node = detail::TweenNode;
    using Extra = detail::TweenNodeExtra;

    // An update in progress through one tween on its own: stops at once when that tween dies.
    struct Pass {
        uint32_t root;
        uint32_t generation;
        bool events;  // false while rewinding a sequence for its next loop: values move, nothing fires
    };

    Node& N(uint32_t i) { return chunks_[i / kChunk][i % kChunk]; }
    const Node& N(uint32_t i) const { return chunks_[i / kChunk][i % kChunk]; }
    Extra& X(uint32_t i) { return extras_[i / kChunk][i % kChunk]; }
    // nullptr when stale or of another system.
    Node* Find(TweenId id) {
        if (id.system != serial_ || id.slot >= SlotCapacity()) return nullptr;
        Node& n = N(id.slot);
        if (n.generation != id.generation || n.state == detail::NodeState::Free || n.state == detail::NodeState::Dead)
            return nullptr;
        return &n;
    }
    const Node* Find(TweenId id) const { return const_cast<TweenSystem*>(this)->Find(id); }
    static TweenSystem* FromSerialSlow(uint32_t serial);
    bool Alive(const Pass& p) const { return N(p.root).generation == p.generation; }
    static void RefreshSimple(Node& n) {
        n.simple = n.type == detail::NodeType::Tweener && n.state == detail::NodeState::Playing && n.started &&
                   n.delayDone && !n.paused && !n.fresh;
    }

    uint32_t Allocate(detail::NodeType type);
    TweenId IdOf(uint32_t i) const { return {serial_, i, N(i).generation}; }
    void FreeTree(uint32_t i);
    void KillNode(uint32_t i);
    void MarkDead(uint32_t i);
    void FlushDead();
    float CheckedSeconds(float seconds, const char* what) {
        return std::isfinite(seconds) && seconds >= 0 ? seconds : BadSeconds(seconds, what);
    }
    float BadSeconds(float seconds, const char* what);
    static double ChildLength(const Node& n) { return n.duration * (n.loops > 1 ? n.loops : 1); }

    // The timeline (TweenSystem.cpp).
    void AdvanceRoot(uint32_t i, double dt);
    bool QuietSequenceStep(uint32_t i, double dt);
    bool StartRoot(uint32_t i, Pass& pass);
    void CompleteRoot(uint32_t i);
    bool MoveTo(uint32_t i, int loop, double pos, Pass& pass);
    bool SeekInner(uint32_t i, double pos, Pass& pass);
    bool Sweep(uint32_t seq, double q, Pass& pass);
    double NextEvent(uint32_t i) const;            // local time of the next event inside a running child
    double NextTimelineEvent(uint32_t seq) const;  // timeline time of a sequence's next child event
    bool SeekChild(uint32_t c, double local, Pass& pass);
    bool EnterChild(uint32_t c, Pass& pass);
    bool FinishChild(uint32_t c, Pass& pass);
    void BeginLoop(uint32_t i, Pass& pass);
    bool Fire(uint32_t i, uint8_t bit, Pass& pass) {  // calls a callback if it is set
        return (N(i).callbacks & bit) ? FireSet(i, bit, pass) : Alive(pass);
    }
    bool FireSet(uint32_t i, uint8_t bit, Pass& pass);
    uint32_t RootOf(uint32_t i) const;

    // Values (TweenValues.cpp).
    void ReadStart(uint32_t i);
    bool Apply(uint32_t i, float eased, Pass& pass);
    bool ApplyInline(uint32_t i, float eased, Pass& pass);
    bool SubjectsAlive(const Node& n) const;
    // The transform a tween moves, or nullptr when it is gone. Transforms are freed only after
    // OnDestroyed, so until the next sweep of dead targets a remembered pointer is good.
    Transform* SubjectOf(const Node& n) const {
        return n.subjectPtr && !targetsDied_ ? n.subjectPtr : ResolveTransform(n.subject);
    }
    static Transform* ResolveTransform(Handle h);
    void SweepDeadTargets();

    // Bad input is logged once per kind of problem.
    enum Problem : uint32_t {
        kBadDuration = 1u << 0,
        kBadValue = 1u << 1,
        kBadEase = 1u << 2,
        kEmptyPath = 1u << 3,
        kEndlessZero = 1u << 4,
        kNestedControl = 1u << 5,
        kBadSequenceAdd = 1u << 6,
        kBadLoops = 1u << 7,
        kBadShake = 1u << 8,
        kNoFunction = 1u << 9,
        kLoopCap = 1u << 10,
    };
    void Report(Problem problem, std::string_view message);

    std::vector<Node*> chunks_;
    std::vector<Extra*> extras_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;             // tweens on their own, creation order; kNoNode where killed
    std::vector<uint32_t> dead_;               // killed while an update ran: freed after it
    std::vector<TweenId> scratch_;             // KillTarget, KillAll
    std::vector<uint32_t> order_;              // BeginLoop
    static inline uint32_t cachedSerial_ = 0;  // FromSerial's last answer
    static inline TweenSystem* cached_ = nullptr;
    World* world_ = nullptr;
    uint32_t serial_ = 0;
    uint32_t logged_ = 0;
    uint32_t nextSeed_ = 0x9e3779b9u;
    int busy_ = 0;  // updates in progress (frees wait while > 0)
    bool inPhase_ = false;
    bool targetsDied_ = false;
    bool hasHoles_ = false;
};

}  // namespace tf

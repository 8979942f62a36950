#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace tf {

using detail::ChildPhase;
using detail::kEps;
using detail::kNoNode;
using detail::NodeState;
using detail::NodeType;
using detail::TweenValue;

namespace {

// A very short endless loop advanced by a long frame would otherwise spin here for ever.
constexpr int kMaxLoopsPerStep = 1000;
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Registry {
    std::vector<std::pair<uint32_t, TweenSystem*>> live;
    uint32_t next = 1;
    World* currentWorld = nullptr;  // Current()'s last answer
    TweenSystem* currentSystem = nullptr;
};
Registry& GetRegistry() {
    static Registry r;
    return r;
}

void Bump(uint32_t& generation) {
    if (++generation == 0) generation = 1;
}

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

// ---- Life ----

TweenSystem::TweenSystem(World* world) : world_(world) {
    auto& r = GetRegistry();
    serial_ = r.next++;
    r.live.push_back({serial_, this});
}

TweenSystem::~TweenSystem() {
    auto& r = GetRegistry();
    std::erase_if(r.live, [this](auto& e) { return e.second == this; });
    if (cached_ == this) {
        cached_ = nullptr;
        cachedSerial_ = 0;
    }
    if (r.currentSystem == this) {
        r.currentSystem = nullptr;
        r.currentWorld = nullptr;
    }
    for (Node* c : chunks_) delete[] c;
    for (Extra* c : extras_) delete[] c;
}

TweenSystem* TweenSystem::Current() {
    World* w = World::CurrentOrNull();
    if (!w) return nullptr;
    // The answer is remembered for a system that says it runs in that world; a system forgets
    // it when it goes, and a world's systems go before the world does.
    auto& r = GetRegistry();
    if (w == r.currentWorld && r.currentSystem && r.currentSystem->world_ == w) return r.currentSystem;
    TweenSystem* s = w->GetSystem<TweenSystem>();
    if (s && s->world_ == w) {
        r.currentWorld = w;
        r.currentSystem = s;
    }
    return s;
}

TweenSystem* TweenSystem::FromSerialSlow(uint32_t serial) {
    if (serial == 0) return nullptr;
    for (auto& [s, sys] : GetRegistry().live)
        if (s == serial) {
            cachedSerial_ = s;
            cached_ = sys;
            return sys;
        }
    return nullptr;
}

int TweenSystem::PlayingCount() const {
    int n = 0;
    for (uint32_t i : active_)
        if (i != kNoNode && N(i).state == NodeState::Playing) ++n;
    return n;
}

void TweenSystem::Report(Problem problem, std::string_view message) {
    if (logged_ & problem) return;
    logged_ |= problem;
    Log::Warning(std::string("Tween: ") + std::string(message));
}

float TweenSystem::BadSeconds(float seconds, const char* what) {
    Report(kBadDuration,
           std::string(what) + " must be a finite number of seconds, 0 or more; got " + Number(seconds) + ", using 0");
    return 0;
}

// ---- Slots ----

uint32_t TweenSystem::Allocate(NodeType type) {
    if (free_.empty()) {
        uint32_t base = uint32_t(chunks_.size() * kChunk);
        chunks_.push_back(new Node[kChunk]);
        extras_.push_back(new Extra[kChunk]);
        free_.reserve(free_.size() + kChunk);
        // Every slot can be on its own list or die in an update without the lists growing then.
        active_.reserve(chunks_.size() * kChunk);
        dead_.reserve(chunks_.size() * kChunk);
        scratch_.reserve(chunks_.size() * kChunk);                      // a kill by target lists at most every slot
        for (uint32_t k = kChunk; k-- > 0;) free_.push_back(base + k);  // lowest slot first
    }
    uint32_t i = free_.back();
    free_.pop_back();
    Node& n = N(i);
    n.type = type;
    n.state = NodeState::Playing;
    n.fresh = !inPhase_;
    n.ease = type == NodeType::Sequence ? Ease::Linear : kDefaultEase;
    if (const Component* maker = World::RunningStep()) n.owner = maker->GetHandle();
    n.activeIndex = uint32_t(active_.size());
    active_.push_back(i);
    return i;
}

void TweenSystem::FreeTree(uint32_t i) {
    Node& n = N(i);
    for (uint32_t c = n.firstChild; c != kNoNode;) {
        uint32_t next = N(c).next;
        FreeTree(c);
        c = next;
    }
    uint32_t generation = n.generation;
    if (n.state != NodeState::Dead) Bump(generation);
    n = Node{};
    n.generation = generation;
    Extra& x = X(i);
    x.get.Reset();
    x.onStart.Reset();
    x.onUpdate.Reset();
    x.onStepComplete.Reset();
    x.onComplete.Reset();
    x.points.clear();  // keeps its capacity for the next path
    x.arc.clear();
    x.pathType = PathType::Linear;
    x.resolution = 10;
    x.vibrato = 10;
    x.randomness = 90;
    x.elasticity = 1;
    x.fadeOut = true;
    x.seed = 0;
    free_.push_back(i);
}

void TweenSystem::KillNode(uint32_t i) {
    Node& n = N(i);
    if (n.state == NodeState::Free || n.state == NodeState::Dead) return;
    MarkDead(i);                      // every handle to it and to what it holds dies now
    if (n.parent != kNoNode) return;  // stays linked in its sequence, skipped, freed with it
    if (n.activeIndex < active_.size() && active_[n.activeIndex] == i) {
        active_[n.activeIndex] = kNoNode;
        hasHoles_ = true;
    }
    n.activeIndex = kNoNode;
    if (busy_ > 0) dead_.push_back(i);  // an update may still walk through it
    else FreeTree(i);
}

void TweenSystem::MarkDead(uint32_t i) {
    Node& n = N(i);
    if (n.state == NodeState::Dead || n.state == NodeState::Free) return;
    Bump(n.generation);
    n.state = NodeState::Dead;
    for (uint32_t c = n.firstChild; c != kNoNode; c = N(c).next) MarkDead(c);
}

void TweenSystem::FlushDead() {
    for (uint32_t i : dead_) FreeTree(i);
    dead_.clear();
}

uint32_t TweenSystem::RootOf(uint32_t i) const {
    while (N(i).parent != kNoNode) i = N(i).parent;
    return i;
}

bool TweenSystem::SubjectsAlive(const Node& n) const {
    if (n.subject && !SubjectOf(n)) return false;
    // A target other than the subject may be a component destroyed on its own: always looked up.
    return (!n.target || n.target == n.subject || Object::Resolve(n.target)) && (!n.owner || Object::Resolve(n.owner));
}

Transform* TweenSystem::ResolveTransform(Handle h) { return static_cast<Transform*>(Object::Resolve(h)); }

void TweenSystem::SweepDeadTargets() {
    for (uint32_t i = 0, n = uint32_t(SlotCapacity()); i < n; ++i) {
        Node& node = N(i);
        if (node.state != NodeState::Playing && node.state != NodeState::Nested) continue;
        if ((node.subject && !Object::Resolve(node.subject)) || (node.target && !Object::Resolve(node.target)) ||
            (node.owner && !Object::Resolve(node.owner)))
            KillNode(i);
    }
    targetsDied_ = false;
}

// ---- The frame ----

// Apply, with the commonest kinds worked out in place; the rest go through Apply.
[[gnu::always_inline]] inline bool TweenSystem::ApplyInline(uint32_t i, float e, Pass& pass) {
    Node& n = N(i);
    if (n.value == TweenValue::Custom && !n.target && n.dims == 1) {
        n.set(Vector4(n.from.x + (n.to.x - n.from.x) * e, 0, 0, 0));
        return Alive(pass);
    }
    if ((n.value == TweenValue::LocalPosition || n.value == TweenValue::LocalScale) && n.target == n.subject) {
        if (Transform* t = SubjectOf(n)) {
            Vector3 v = Vector3(n.from) + (Vector3(n.to) - Vector3(n.from)) * e;
            if (n.value == TweenValue::LocalPosition) t->SetLocalPosition(v);
            else t->SetLocalScale(v);
            return true;
        }
    }
    return Apply(i, e, pass);
}

void TweenSystem::Run(Phase phase, float dt) {
    if (phase == Phase::EndOfFrame) {
        if (targetsDied_) SweepDeadTargets();
        return;
    }
    if (phase != Phase::Tweens) return;
    if (targetsDied_) SweepDeadTargets();  // something was freed outside the end of a frame
    const double scaled = std::isfinite(dt) && dt > 0 ? dt : 0.0;
    const double unscaled =
        std::isfinite(Time::unscaledDeltaTime) && Time::unscaledDeltaTime > 0 ? Time::unscaledDeltaTime : 0.0;
    inPhase_ = true;
    ++busy_;
    // Tweens made by callbacks during this loop join at the end and first move next frame.
    const size_t count = active_.size();
    for (size_t k = 0; k < count; ++k) {
        uint32_t i = active_[k];
        if (i == kNoNode) continue;
        Node& n = N(i);
        double step = n.unscaled ? unscaled : scaled;
        // Most frames of most tweens: a new value inside the current loop and nothing else.
        if (n.simple) {
            const double pos = n.inner + step;
            if (pos < n.duration - kEps) {
                n.inner = pos;
                double lin = pos / n.duration;
                if (n.reversed) lin = 1 - lin;
                Pass pass{i, n.generation, true};
                if (ApplyInline(i, EvaluateEaseInline(n.ease, float(lin), n.easeA, n.easeB), pass) &&
                    (n.callbacks & detail::kHasOnUpdate))
                    Fire(i, detail::kHasOnUpdate, pass);
                continue;
            }
        } else {
            if (n.paused) continue;
            if (n.fresh) {
                n.fresh = false;
                step = 0;
            }
            if (n.type == NodeType::Sequence && n.delayDone && n.started && QuietSequenceStep(i, step)) continue;
        }
        AdvanceRoot(i, step);
        RefreshSimple(N(i));
    }
    --busy_;
    inPhase_ = false;
    FlushDead();
    if (hasHoles_) {
        size_t w = 0;
        for (size_t r = 0; r < active_.size(); ++r)
            if (uint32_t i = active_[r]; i != kNoNode) {
                N(i).activeIndex = uint32_t(w);
                active_[w++] = i;
            }
        active_.resize(w);
        hasHoles_ = false;
    }
}

void TweenSystem::OnDestroyed(GameObject&) { targetsDied_ = true; }

// A sequence's frame inside its loop with nothing beginning, ending or firing: only its running
// children move. False when the frame needs the full sweep.
bool TweenSystem::QuietSequenceStep(uint32_t i, double step) {
    Node& n = N(i);
    const double d = n.duration;
    const double pos = n.inner + step;
    if (!(pos < d - kEps) || !n.nextEventKnown || n.reversed || n.subject || n.target) return false;
    double q = pos;
    if (n.ease != Ease::Linear) q = d * double(EvaluateEase(n.ease, float(pos / d), n.easeA, n.easeB));
    if (q < n.seqPos || q + kEps >= n.nextEvent) return false;
    n.inner = pos;
    Pass pass{i, n.generation, true};
    for (uint32_t c = n.firstChild, after; c != kNoNode; c = after) {
        Node& k = N(c);
        after = k.next;
        if (k.state == NodeState::Dead || k.phase != ChildPhase::Inside) continue;
        if (k.type == NodeType::Tweener && k.loops <= 1 && !k.callbacks) {  // SeekChild's shortest case
            k.inner = q - k.start;
            if (!ApplyInline(c, EvaluateEaseInline(k.ease, float(k.inner / k.duration), k.easeA, k.easeB), pass))
                return true;
        } else if (!SeekChild(c, q - k.start, pass)) {
            return true;
        }
    }
    n.seqPos = q;
    Fire(i, detail::kHasOnUpdate, pass);
    return true;
}

// ---- The timeline ----
//
// A node's time is (loopIndex, inner): the loop it plays and its place in it. A sequence maps
// inner through its ease to a position on its timeline (seqPos) and sweeps its children there in
// the order of time: at each instant, children that end there finish first, then callbacks there
// fire, then children that begin there read their start values. So one long step and many short
// ones fire the same callbacks in the same order and leave the same values.

void TweenSystem::AdvanceRoot(uint32_t i, double dt) {
    Pass pass{i, N(i).generation, true};
    Node& n = N(i);
    if (!SubjectsAlive(n)) {  // killed without a word: nothing may call into a dead object
        KillNode(i);
        return;
    }
    if (!n.delayDone) {
        n.delayElapsed += dt;
        if (n.delayElapsed < n.delay - kEps) return;
        dt = std::max(0.0, n.delayElapsed - n.delay);
        n.delayDone = true;
    }
    if (!n.started && !StartRoot(i, pass)) return;
    const double d = n.duration;
    int loop = n.loopIndex;
    double pos = n.inner + dt;
    bool finishing = false;
    if (d <= kEps) {  // zero length: every loop at once (endless ones were refused)
        loop = std::max(n.loops, 1) - 1;
        pos = d;
        finishing = true;
    } else {
        int crossed = 0;
        while (pos >= d - kEps) {
            if (n.loops >= 0 && loop >= n.loops - 1) {
                finishing = true;
                pos = d;
                break;
            }
            pos = std::max(0.0, pos - d);
            ++loop;
            if (++crossed >= kMaxLoopsPerStep) {
                Report(kLoopCap, "an endless loop of " + Number(d) + " s is too short for the frame; skipping ahead");
                pos = std::fmod(pos, d);
                break;
            }
        }
    }
    if (!MoveTo(i, loop, pos, pass)) return;
    if (!Fire(i, detail::kHasOnUpdate, pass)) return;
    if (finishing) {
        n.completing = true;
        if (!Fire(i, detail::kHasOnStepComplete, pass)) return;
        if (!Fire(i, detail::kHasOnComplete, pass)) return;
        KillNode(i);
    }
}

bool TweenSystem::StartRoot(uint32_t i, Pass& pass) {
    Node& n = N(i);
    if (n.loops < 0 && n.duration <= kEps) {
        Report(kEndlessZero, "an endless loop of zero length was refused; it plays once");
        n.loops = 1;
    }
    n.started = true;  // also locks a sequence: no more children
    if (!Fire(i, detail::kHasOnStart, pass)) return false;
    if (n.type == NodeType::Tweener) ReadStart(i);
    return SeekInner(i, 0, pass);
}

void TweenSystem::CompleteRoot(uint32_t i) {
    Node& n = N(i);
    if (n.state != NodeState::Playing || n.completing) return;
    n.completing = true;
    ++busy_;
    Pass pass{i, n.generation, true};
    bool ok = true;
    if (!SubjectsAlive(n)) {
        KillNode(i);
        ok = false;
    }
    if (ok) {
        n.delayDone = true;
        n.fresh = false;
        if (!n.started) ok = StartRoot(i, pass);
    }
    // Endless loops complete the loop they are in.
    if (ok) ok = MoveTo(i, n.loops < 0 ? n.loopIndex : std::max(n.loops, 1) - 1, n.duration, pass);
    if (ok) ok = Fire(i, detail::kHasOnUpdate, pass);
    if (ok) ok = Fire(i, detail::kHasOnStepComplete, pass);
    if (ok) ok = Fire(i, detail::kHasOnComplete, pass);
    if (ok) KillNode(i);
    --busy_;
    if (busy_ == 0) FlushDead();
}

bool TweenSystem::MoveTo(uint32_t i, int loop, double pos, Pass& pass) {
    Node& n = N(i);
    while (n.loopIndex < loop) {
        if (!SeekInner(i, n.duration, pass)) return false;
        ++n.loopIndex;
        n.reversed = n.loopType == LoopType::Yoyo && (n.loopIndex & 1);
        n.inner = 0;
        if (pass.events && !Fire(i, detail::kHasOnStepComplete, pass)) return false;
        BeginLoop(i, pass);
        if (!Alive(pass)) return false;
        if (!SeekInner(i, 0, pass)) return false;
    }
    while (n.loopIndex > loop) {  // backwards: only under a sequence playing backwards
        if (!SeekInner(i, 0, pass)) return false;
        --n.loopIndex;
        n.reversed = n.loopType == LoopType::Yoyo && (n.loopIndex & 1);
        n.inner = n.duration;
        if (n.type == NodeType::Sequence && n.loopType == LoopType::Restart) {
            // The loop we step back into had played to its end.
            Pass silent{pass.root, pass.generation, false};
            for (uint32_t c = n.firstChild; c != kNoNode; c = N(c).next) {
                Node& child = N(c);
                if (child.state == NodeState::Dead) continue;
                if (child.started && !SeekChild(c, ChildLength(child), silent)) return false;
                child.phase = ChildPhase::After;
            }
            n.seqPos = n.duration;
            n.nextEventKnown = false;
        }
        if (!SeekInner(i, n.duration, pass)) return false;
    }
    n.inner = pos;
    return SeekInner(i, pos, pass);
}

bool TweenSystem::SeekInner(uint32_t i, double pos, Pass& pass) {
    Node& n = N(i);
    const double d = n.duration;
    const bool backwards = n.reversed;
    switch (n.type) {
        case NodeType::Tweener: {
            double lin = d > 0 ? std::clamp(pos / d, 0.0, 1.0) : 1.0;
            if (backwards) lin = 1 - lin;
            return Apply(i, EvaluateEase(n.ease, float(lin), n.easeA, n.easeB), pass);
        }
        case NodeType::Sequence: {
            double q = std::clamp(pos, 0.0, d);
            if (backwards) q = d - q;
            if (n.ease != Ease::Linear && d > 0) q = d * double(EvaluateEase(n.ease, float(q / d), n.easeA, n.easeB));
            return Sweep(i, q, pass);
        }
        case NodeType::Callback: return true;
    }
    return true;
}

double TweenSystem::NextEvent(uint32_t i) const {
    const Node& n = N(i);
    const double d = n.duration;
    if (d <= 0) return kInf;
    double next = kInf;
    if (n.loopIndex + 1 < std::max(n.loops, 1)) next = (n.loopIndex + 1) * d;  // the end of this loop
    // Inside a sequence: its next child event, unless an ease hides where that falls in time.
    if (n.type == NodeType::Sequence && n.ease == Ease::Linear && !n.reversed)
        next = std::min(next, n.loopIndex * d + NextTimelineEvent(i));
    return next;
}

double TweenSystem::NextTimelineEvent(uint32_t s) const {
    double next = kInf;
    for (uint32_t c = N(s).firstChild, after; c != kNoNode; c = after) {
        const Node& k = N(c);
        after = k.next;
        if (k.state == NodeState::Dead) continue;
        if (k.phase == ChildPhase::Before) next = std::min(next, k.start);
        else if (k.phase == ChildPhase::Inside)
            next = std::min(
                next, k.start + (k.type == NodeType::Tweener && k.loops <= 1 ? k.duration
                                                                             : std::min(ChildLength(k), NextEvent(c))));
    }
    return next;
}

bool TweenSystem::Sweep(uint32_t s, double q, Pass& pass) {
    Node& seq = N(s);
    const bool forward = q >= seq.seqPos;
    if (!forward) seq.nextEventKnown = false;
    // A quiet frame (nothing begins, ends or fires before q) only moves the running children.
    const bool quiet = forward && seq.nextEventKnown && q + kEps < seq.nextEvent;
    for (int guard = 0; !quiet; ++guard) {
        // The next instant at which a child begins or ends, or something happens inside a running
        // child (a loop ends, a nested sequence reaches one of its own), in the direction of travel.
        double tau = forward ? NextTimelineEvent(s) : -kInf;
        if (!forward)
            for (uint32_t c = N(s).firstChild; c != kNoNode; c = N(c).next) {
                const Node& k = N(c);
                if (k.state == NodeState::Dead) continue;
                if (k.phase == ChildPhase::After) tau = std::max(tau, k.start + ChildLength(k));
                else if (k.phase == ChildPhase::Inside) tau = std::max(tau, k.start);
            }
        if (forward ? tau > q + kEps : tau < q - kEps) {
            seq.nextEvent = tau;
            seq.nextEventKnown = forward;
            break;
        }
        if (guard > 100000) {
            Report(kLoopCap, "a sequence's timeline did not settle; skipping ahead");
            break;
        }
        // 0. Running children move up to tau, so what happens inside them keeps its place in time.
        if (forward)
            for (uint32_t c = N(s).firstChild; c != kNoNode; c = N(c).next) {
                Node& k = N(c);
                if (k.state == NodeState::Dead || k.phase != ChildPhase::Inside) continue;
                if (tau < k.start + ChildLength(k) - kEps && !SeekChild(c, tau - k.start, pass)) return false;
            }
        // 1. Children that end at tau.
        for (uint32_t c = N(s).firstChild; c != kNoNode; c = N(c).next) {
            Node& k = N(c);
            if (k.state == NodeState::Dead || k.phase != ChildPhase::Inside) continue;
            if (forward && k.start + ChildLength(k) <= tau + kEps) {
                if (!FinishChild(c, pass)) return false;
            } else if (!forward && k.start >= tau - kEps) {
                k.phase = ChildPhase::Before;
                if (!SeekChild(c, 0, pass)) return false;
            }
        }
        // 2. Callbacks at tau, once per loop.
        for (uint32_t c = N(s).firstChild; c != kNoNode; c = N(c).next) {
            Node& k = N(c);
            if (k.state == NodeState::Dead || k.type != NodeType::Callback) continue;
            bool reached = forward ? k.phase == ChildPhase::Before && k.start <= tau + kEps
                                   : k.phase == ChildPhase::After && k.start >= tau - kEps;
            if (!reached) continue;
            k.phase = forward ? ChildPhase::After : ChildPhase::Before;
            if (pass.events && !k.firedThisLoop) {
                k.firedThisLoop = true;
                if (!Fire(c, detail::kHasOnComplete, pass)) return false;
            }
        }
        // 3. Children that begin at tau.
        for (uint32_t c = N(s).firstChild; c != kNoNode; c = N(c).next) {
            Node& k = N(c);
            if (k.state == NodeState::Dead || k.type == NodeType::Callback) continue;
            if (forward && k.phase == ChildPhase::Before && k.start <= tau + kEps) {
                if (!EnterChild(c, pass)) return false;
            } else if (!forward && k.phase == ChildPhase::After && k.start + ChildLength(k) >= tau - kEps) {
                k.phase = ChildPhase::Inside;
                if (!SeekChild(c, ChildLength(k), pass)) return false;
                if (ChildLength(k) <= 0) {
                    k.phase = ChildPhase::Before;
                    if (!SeekChild(c, 0, pass)) return false;
                }
            }
        }
    }
    for (uint32_t c = seq.firstChild, after; c != kNoNode; c = after) {
        Node& k = N(c);
        after = k.next;
        if (k.state != NodeState::Dead && k.phase == ChildPhase::Inside && !SeekChild(c, q - k.start, pass))
            return false;
    }
    seq.seqPos = q;
    return true;
}

bool TweenSystem::EnterChild(uint32_t c, Pass& pass) {
    Node& k = N(c);
    k.phase = ChildPhase::Inside;
    if (!k.started) {
        k.started = true;
        if (pass.events && !Fire(c, detail::kHasOnStart, pass)) return false;
        if (k.state == NodeState::Dead) return true;  // killed by its own OnStart
        if (!SubjectsAlive(k)) {
            KillNode(c);
            return true;
        }
        if (k.type == NodeType::Tweener) ReadStart(c);
    }
    if (!SeekChild(c, 0, pass)) return false;
    if (ChildLength(k) <= 0 && k.phase == ChildPhase::Inside) return FinishChild(c, pass);
    return true;
}

bool TweenSystem::FinishChild(uint32_t c, Pass& pass) {
    Node& k = N(c);
    k.phase = ChildPhase::After;
    if (!SeekChild(c, ChildLength(k), pass)) return false;
    if (pass.events && !k.completedThisLoop && k.state != NodeState::Dead) {
        k.completedThisLoop = true;
        if (!Fire(c, detail::kHasOnStepComplete, pass)) return false;
        if (!Fire(c, detail::kHasOnComplete, pass)) return false;
    }
    return true;
}

bool TweenSystem::SeekChild(uint32_t c, double local, Pass& pass) {
    Node& k = N(c);
    if (k.state == NodeState::Dead) return true;
    const double d = k.duration;
    if (k.type == NodeType::Tweener && k.loops <= 1 && d > 0) {  // no loops to cross: just the value
        k.inner = std::clamp(local, 0.0, d);
        if (!ApplyInline(c, EvaluateEaseInline(k.ease, float(k.inner / d), k.easeA, k.easeB), pass)) return false;
        if (pass.events && (k.callbacks & detail::kHasOnUpdate)) return Fire(c, detail::kHasOnUpdate, pass);
        return true;
    }
    const int loops = std::max(k.loops, 1);
    const double len = d * loops;
    int loop;
    double pos;
    if (len <= 0 || local >= len) {
        loop = loops - 1;
        pos = d;
    } else if (local <= 0) {
        loop = 0;
        pos = 0;
    } else {
        // A hair short of a loop's end counts as its end (see kEps), so the next event moves on.
        loop = std::min(int((local + kEps) / d), loops - 1);
        pos = std::clamp(local - loop * d, 0.0, d);
    }
    if (!MoveTo(c, loop, pos, pass)) return false;
    if (pass.events && (k.callbacks & detail::kHasOnUpdate)) return Fire(c, detail::kHasOnUpdate, pass);
    return true;
}

void TweenSystem::BeginLoop(uint32_t i, Pass& pass) {
    Node& n = N(i);
    if (n.type != NodeType::Sequence) return;
    n.nextEventKnown = false;
    for (uint32_t c = n.firstChild; c != kNoNode; c = N(c).next) {
        N(c).firedThisLoop = false;
        N(c).completedThisLoop = false;
    }
    if (n.loopType != LoopType::Restart) return;  // a yoyo plays back from where it is
    // Started children take their start values again, the latest first, so that where two
    // children share a target the earlier one's start value is what the loop begins with.
    Pass silent{pass.root, pass.generation, false};
    const size_t base = order_.size();
    for (uint32_t c = n.firstChild; c != kNoNode; c = N(c).next) order_.push_back(c);
    for (size_t k = order_.size(); k-- > base;) {
        uint32_t c = order_[k];
        Node& child = N(c);
        if (child.state != NodeState::Dead && child.started && child.type != NodeType::Callback)
            SeekChild(c, 0, silent);
        child.phase = ChildPhase::Before;
    }
    order_.resize(base);
    n.seqPos = 0;
}

bool TweenSystem::FireSet(uint32_t i, uint8_t bit, Pass& pass) {
    Node& n = N(i);
    Extra& x = X(i);
    TweenCallback* slot = bit == detail::kHasOnStart          ? &x.onStart
                          : bit == detail::kHasOnUpdate       ? &x.onUpdate
                          : bit == detail::kHasOnStepComplete ? &x.onStepComplete
                                                              : &x.onComplete;
    // Held outside its slot while it runs, so a callback may replace or kill its own tween.
    TweenCallback fn = std::move(*slot);
    n.callbacks &= uint8_t(~bit);
    // The maker's step: tweens made here belong to it too. A sequence's children and callbacks
    // were made with it, so the root's maker stands for any of them made outside a step.
    Handle owner = n.owner ? n.owner : N(RootOf(i)).owner;
    World::StepScope scope(static_cast<const Component*>(Object::Resolve(owner)));
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween: a callback failed: ") + e.what());
    } catch (...) {
        Log::Error("Tween: a callback failed: unknown error");
    }
    if (n.state != NodeState::Free && !(n.callbacks & bit)) {
        *slot = std::move(fn);
        n.callbacks |= bit;
    }
    return Alive(pass);
}

}  // namespace tf

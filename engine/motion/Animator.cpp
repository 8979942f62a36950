#include "engine/motion/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/motion/AnimatorControllerLoader.h"
#include "engine/motion/detail/AnimatorSystem.h"

namespace tf {

namespace {
// The name and clip getters return references, so their empty answer must outlive the call.
const std::string kEmpty;

const char* KindName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
    }
    return "?";
}
}  // namespace

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controller).Field("speed", &Animator::speed).Method("Rebind", &Animator::Rebind);
}

std::string Animator::Validate() const {
    if (!(speed >= 0)) return "speed must not be negative";
    if (controller.empty()) return "controller is not set (expected a path such as \"controllers/runner.json\")";
    // Loads only to learn the error text; runtime_ and the playing state are left alone.
    auto load = AnimatorControllerLoader::Load(controller);
    return load ? "" : load.error;
}

void Animator::Prepare() { EnsureLoaded(); }  // the controller and the parameter values, at load

void Animator::OnEnable() {
    if (auto* s = gameObject().world().GetSystem<AnimatorSystem>()) s->Add(this);
    Rebind();
}

void Animator::OnDisable() {
    if (auto* s = gameObject().world().GetSystem<AnimatorSystem>()) s->Remove(this);
}

// ---- Loading ----

void Animator::EnsureLoaded() const {
    auto* self = const_cast<Animator*>(this);
    if (!loadAttempted_ || std::string_view(loadedFrom_) != controller) self->Load();
    if (!bound_) self->ResetToDefaults();
}

void Animator::Load() {
    loadAttempted_ = true;
    loadedFrom_.assign(controller);
    bound_ = false;
    loadFailed_ = false;
    runtime_.reset();
    if (controller.empty()) return;
    auto load = AnimatorControllerLoader::Load(controller);
    if (!load) {
        loadFailed_ = true;
        Log::Error(World::PathOf(gameObject()) + "/Animator: " + load.error);
        return;
    }
    runtime_ = load.controller;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    runtime_ = std::move(c);
    loadedFrom_.assign(controller);
    loadAttempted_ = true;
    loadFailed_ = false;
    bound_ = false;
    ResetToDefaults();
}

const AnimatorController* Animator::RuntimeController() const {
    EnsureLoaded();
    return runtime_.get();
}

void Animator::ResetToDefaults() {
    bound_ = true;
    // These resets come before the null check, so without a controller the getters see state -1
    // and zero clocks.
    state_ = -1;
    stateTime_ = previousTime_ = blendElapsed_ = blendDuration_ = 0;
    previous_ = -1;
    if (!runtime_) {
        values_.clear();
        return;
    }
    values_.resize(runtime_->parameters.size());
    for (size_t i = 0; i < values_.size(); ++i) {
        const AnimatorParameter& p = runtime_->parameters[i];
        values_[i] = {p.defaultBool, p.defaultFloat, p.defaultInt};
    }
    state_ = runtime_->defaultState;
}

void Animator::Rebind() {
    EnsureLoaded();
    ResetToDefaults();
}

// ---- Parameters ----

void Animator::Warn(std::string_view name, const AnimatorParameter* found, AnimatorParameterType wanted) const {
    if (loadFailed_) return;  // the controller's own error says it all
    for (auto& w : warned_)
        if (w == name) return;
    auto* self = const_cast<Animator*>(this);
    self->warned_.emplace_back(name);
    std::string where = World::PathOf(gameObject()) + "/Animator: ";
    std::string param = "parameter '" + std::string(name) + "'";
    // runtime_ must be tested first, because the other two messages read its source.
    if (!runtime_) Log::Warning(where + "no controller, " + param + " ignored");
    else if (!found) Log::Warning(where + param + " does not exist in " + runtime_->source);
    else
        Log::Warning(where + param + " is a " + KindName(found->type) + ", not a " + KindName(wanted) + ", in " +
                     runtime_->source);
}

int Animator::Param(std::string_view name, AnimatorParameterType type, bool asBool) const {
    EnsureLoaded();
    // -1 covers both a missing controller and an unknown name; Warn() tells them apart.
    int i = runtime_ ? runtime_->FindParameter(name) : -1;
    if (i < 0) {
        Warn(name, nullptr, type);
        return -1;
    }
    const AnimatorParameter& p = runtime_->parameters[size_t(i)];
    // asBool lets GetBool() read a trigger. SetBool() does not pass it, so setting a trigger that
    // way is refused with a warning.
    if (p.type != type && !(asBool && p.type == AnimatorParameterType::Trigger)) {
        Warn(name, &p, type);
        return -1;
    }
    return i;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Param(name, AnimatorParameterType::Bool); i >= 0) values_[size_t(i)].b = value;
}
bool Animator::GetBool(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Bool, true);
    return i >= 0 && values_[size_t(i)].b;
}
void Animator::SetTrigger(std::string_view name) {
    if (int i = Param(name, AnimatorParameterType::Trigger); i >= 0) values_[size_t(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = Param(name, AnimatorParameterType::Trigger); i >= 0) values_[size_t(i)].b = false;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Param(name, AnimatorParameterType::Float); i >= 0) values_[size_t(i)].f = value;
}
float Animator::GetFloat(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Float);
    return i >= 0 ? values_[size_t(i)].f : 0.f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Param(name, AnimatorParameterType::Int); i >= 0) values_[size_t(i)].i = value;
}
int Animator::GetInteger(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Int);
    return i >= 0 ? values_[size_t(i)].i : 0;
}
bool Animator::HasParameter(std::string_view name) const {
    EnsureLoaded();
    return runtime_ && runtime_->FindParameter(name) >= 0;
}

// ---- The state machine ----

float Animator::Normalized(const AnimatorState& s, float time) {
    // For a 2 second clip at time 5, raw is 2.5: a looping state gives 0.5, any other stays at 1.
    float raw = time / s.length;
    return s.loop ? raw - std::floor(raw) : std::min(raw, 1.f);
}

bool Animator::Ready(const AnimatorTransition& t) const {
    const AnimatorState& s = runtime_->states[size_t(state_)];
    // The ratio is not wrapped, so a looping state that has passed its exit time stays eligible on
    // later loops. With length 2 and exitTime 0.75 it opens at 1.5 seconds.
    if (t.hasExitTime && stateTime_ / s.length < t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[size_t(c.parameter)];
        bool isInt = runtime_->parameters[size_t(c.parameter)].type == AnimatorParameterType::Int;
        float number = isInt ? float(v.i) : v.f;
        switch (c.mode) {
            case AnimatorConditionMode::True:
            // Only reads the trigger. Clearing it here would lose it whenever a later condition
            // fails.
            case AnimatorConditionMode::Trigger:
                if (!v.b) return false;
                break;
            case AnimatorConditionMode::False:
                if (v.b) return false;
                break;
            case AnimatorConditionMode::Greater:
                // The negated form makes a NaN parameter fail both Greater and Less.
                if (!(number > c.value)) return false;
                break;
            case AnimatorConditionMode::Less:
                if (!(number < c.value)) return false;
                break;
        }
    }
    return true;
}

void Animator::Fire(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (c.mode == AnimatorConditionMode::Trigger) values_[size_t(c.parameter)].b = false;
    // Firing in the middle of a blend drops the state that was fading out; the new blend starts
    // from the state that was current. A zero duration cuts straight over and ends any running
    // blend.
    if (t.duration > 0) {
        previous_ = state_;
        previousTime_ = stateTime_;
        blendElapsed_ = 0;
        blendDuration_ = t.duration;
    } else {
        previous_ = -1;
    }
    state_ = t.to;
    stateTime_ = 0;
}

bool Animator::TryTransition() {
    const auto& all = runtime_->transitions;
    for (int i : runtime_->AnyTransitions()) {
        const AnimatorTransition& t = all[size_t(i)];
        // Without the state check, an "Any" transition whose bool stays true would restart its own
        // target on every update.
        if (t.to != state_ && Ready(t)) {
            Fire(t);
            return true;
        }
    }
    // The loop must end once Fire() has run, since state_ has changed and the remaining entries
    // belong to the old state.
    for (int i : runtime_->TransitionsFrom(state_)) {
        const AnimatorTransition& t = all[size_t(i)];
        if (Ready(t)) {
            Fire(t);
            return true;
        }
    }
    return false;
}

void Animator::Update(float dt) {
    EnsureLoaded();
    if (!runtime_) return;
    const auto& states = runtime_->states;
    // The loop limit stops a cycle of transitions that are always ready from spinning forever:
    // with 3 states, at most 4 are taken. NaN also lands here.
    if (!(dt > 0)) {
        // Settle now: follow the transitions the parameters ask for, with no blend left over.
        for (size_t n = 0; n <= states.size() && TryTransition(); ++n) {
        }
        previous_ = -1;
        blendElapsed_ = blendDuration_ = 0;
        return;
    }
    float step = dt * std::max(speed, 0.f);
    // The state's own speed scales its clock but not the blend below. With animator speed 2 and dt
    // 0.05, step is 0.1, so a 0.2 blend lasts two updates whatever the states' speeds.
    stateTime_ += step * states[size_t(state_)].speed;
    if (previous_ >= 0) {
        previousTime_ += step * states[size_t(previous_)].speed;
        blendElapsed_ += step;
        if (blendElapsed_ >= blendDuration_) previous_ = -1;
    }
    // Runs after the clocks have moved, so a state entered now is seen at time 0, and with a blend
    // its weight starts at 0.
    TryTransition();
}

// ---- Reading ----

const std::string& Animator::CurrentStateName() const {
    EnsureLoaded();
    return runtime_ && state_ >= 0 ? runtime_->states[size_t(state_)].name : kEmpty;
}
bool Animator::IsInState(std::string_view stateName) const { return CurrentStateName() == stateName; }
const std::string& Animator::CurrentClip() const {
    EnsureLoaded();
    return runtime_ && state_ >= 0 ? runtime_->states[size_t(state_)].clip : kEmpty;
}
float Animator::NormalizedTime() const {
    EnsureLoaded();
    return runtime_ && state_ >= 0 ? Normalized(runtime_->states[size_t(state_)], stateTime_) : 0.f;
}
float Animator::StateTime() const {
    EnsureLoaded();
    // Not wrapped for looping states, unlike NormalizedTime().
    return stateTime_;
}
bool Animator::IsInTransition() const {
    EnsureLoaded();
    return previous_ >= 0;
}
const std::string& Animator::PreviousClip() const {
    EnsureLoaded();
    return runtime_ && previous_ >= 0 ? runtime_->states[size_t(previous_)].clip : kEmpty;
}
float Animator::PreviousNormalizedTime() const {
    EnsureLoaded();
    return runtime_ && previous_ >= 0 ? Normalized(runtime_->states[size_t(previous_)], previousTime_) : 0.f;
}
float Animator::BlendWeight() const {
    EnsureLoaded();
    // Returning early also avoids dividing by a zero duration. Otherwise the weight rises
    // linearly: 0.05 into a 0.2 blend gives 0.25.
    if (previous_ < 0 || blendDuration_ <= 0) return 1.f;
    return std::clamp(blendElapsed_ / blendDuration_, 0.f, 1.f);
}

}  // namespace tf

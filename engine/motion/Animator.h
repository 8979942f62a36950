#pragma once
// Animator: runs an AnimatorController for one character.
//
// It holds the controller's parameters (bool, trigger, float, int, by name), the current state and
// how far it has played, and, during a transition, the previous state and the blend. AnimatorSystem
// advances every enabled animator in the Animate phase with the frame's scaled time; Update(dt)
// advances one by hand. Each advance moves the states' clocks, then takes at most one transition:
// "Any" transitions first (never into the state already playing), then those of the current state,
// in file order; the first whose conditions all hold (and whose exit time has passed) wins and
// consumes the triggers it tested. Update(0) takes every pending transition at once and ends any
// blend, so the pose jumps to where the parameters lead.
//
// Parameters set on a name the controller lacks, or with the wrong kind, are ignored with one
// warning per name. Enabling the animator (activating its object) rebinds it: default state,
// default parameter values.
//
// The renderer poses the character from CurrentClip() at NormalizedTime(), blended with
// PreviousClip() at PreviousNormalizedTime() by BlendWeight().
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/motion/AnimatorController.h"

namespace tf {

class Animator : public Behaviour {
    TF_OBJECT(Animator, Behaviour)
public:
    // ---- Layout fields ----
    std::string controller;  // asset path under assets/, e.g. "controllers/runner.json"
    float speed = 1;         // playback factor for every state

    // ---- Parameters ----
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;  // a trigger reads true while set
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // ---- Playing ----
    using Behaviour::Update;
    void Update(float dt);  // advance by dt seconds (times speed); Update(0) settles transitions at once
    void Rebind();          // default state from its start, every parameter at its default
    // Uses this controller instead of the `controller` asset (tests, generated controllers).
    void SetController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* RuntimeController() const;  // nullptr without a usable controller

    // ---- What is playing ----
    const std::string& CurrentStateName() const;  // "" without a controller
    bool IsInState(std::string_view stateName) const;
    const std::string& CurrentClip() const;   // the clip of the current state
    float NormalizedTime() const;             // 0..1 through the clip (looping clips wrap)
    float StateTime() const;                  // seconds the current state has played (clip time)
    bool IsInTransition() const;              // blending from the previous state
    const std::string& PreviousClip() const;  // the clip blended out ("" when not blending)
    float PreviousNormalizedTime() const;
    float BlendWeight() const;  // weight of the current clip: 1 when not blending

    std::string Validate() const;  // "" when speed and controller are usable

    void Prepare() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Animator>& t);

private:
    struct Value {
        bool b = false;
        float f = 0;
        int i = 0;
    };
    void EnsureLoaded() const;
    void Load();
    void ResetToDefaults();
    int Param(std::string_view name, AnimatorParameterType type, bool asBool = false) const;
    void Warn(std::string_view name, const AnimatorParameter* found, AnimatorParameterType wanted) const;
    bool TryTransition();
    bool Ready(const AnimatorTransition& t) const;
    void Fire(const AnimatorTransition& t);
    static float Normalized(const AnimatorState& s, float time);

    // Loading is lazy (a getter may be the first call), so the const getters bind through
    // EnsureLoaded; an animator always lives in the world's heap, never in const storage.
    std::shared_ptr<const AnimatorController> runtime_;
    // The `controller` value runtime_ came from, kept in the pool (a level's copies each hold one).
    std::basic_string<char, std::char_traits<char>, pool::Allocator<char>> loadedFrom_;
    bool loadAttempted_ = false;
    bool loadFailed_ = false;  // reported once; parameter warnings stay quiet then
    bool bound_ = false;       // values_ and the state belong to runtime_
    pool::List<Value> values_;
    std::vector<std::string> warned_;
    int state_ = -1;
    float stateTime_ = 0;
    int previous_ = -1;
    float previousTime_ = 0;
    float blendElapsed_ = 0;
    float blendDuration_ = 0;
};

}  // namespace tf

#pragma once
// AnimatorController: a state machine asset for Animator (assets/controllers/*.json).
//
//   { "type": "AnimatorController",
//     "parameters": [ {"name": "Run/Stay", "type": "bool", "default": false}, {"name": "Punch", "type": "trigger"} ],
//     "defaultState": "Stand",
//     "states": [ {"name": "Stand", "clip": "stand", "loop": true, "length": 1.0, "speed": 1} ],
//     "transitions": [ {"from": "Stand", "to": "Run", "conditions": [{"param": "Run/Stay", "mode": "true"}],
//                       "exitTime": null, "duration": 0.1} ] }
//
// Parameters: bool, trigger, float, int. States: a clip from ProceduralClipNames(), whether it loops,
// its length in seconds at speed 1 and a speed factor. Transitions: from a state or "Any", to a
// state, when every condition holds ("true"/"false" on a bool, "trigger" on a trigger,
// "greater"/"less" than `value` on a float or int) and, with an exitTime, once the source state
// has played that fraction of its length; `duration` is the blend time in seconds.
// Load files with AnimatorControllerLoader.
#include <string>
#include <string_view>
#include <vector>

namespace tf {

enum class AnimatorParameterType { Bool, Trigger, Float, Int };
enum class AnimatorConditionMode { True, False, Trigger, Greater, Less };

// A named parameter and its default value (bools and triggers use defaultBool).
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultBool = false;
    float defaultFloat = 0;
    int defaultInt = 0;
};

// A state: the clip it plays and how.
struct AnimatorState {
    std::string name;
    std::string clip;
    bool loop = true;
    float length = 1;  // seconds at speed 1
    float speed = 1;   // playback factor of this state
};

// One test on a parameter.
struct AnimatorCondition {
    int parameter = 0;  // index into parameters
    AnimatorConditionMode mode = AnimatorConditionMode::True;
    float value = 0;  // threshold of greater / less
};

// A way out of a state (or out of any state).
struct AnimatorTransition {
    static constexpr int kAny = -1;
    int from = kAny;  // state index, or kAny
    int to = 0;       // state index
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;  // fraction of the source state's length, counting loops
    float duration = 0;  // blend seconds
};

class AnimatorController {
public:
    std::string source;  // where it was loaded from (for messages)
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    // ---- Lookups ----
    int FindParameter(std::string_view name) const;  // index, or -1
    int FindState(std::string_view name) const;      // index, or -1

    // ---- Evaluation order (filled by Finish) ----
    const std::vector<int>& AnyTransitions() const { return anyTransitions_; }  // checked first, file order
    const std::vector<int>& TransitionsFrom(int state) const { return byState_[size_t(state)]; }
    void Finish();  // indexes the transitions; call once the lists are complete

private:
    std::vector<int> anyTransitions_;
    std::vector<std::vector<int>> byState_;
};

}  // namespace tf

/*
 * Exercises the Animator state machine and the loader that reads its controllers from JSON. The
 * early tests parse kController and step the animator with Update(dt), so that times and blend
 * weights can be worked out by hand; later ones feed the loader bad text, then play controllers
 * from the assets folder through the world's own frames. MakeAnimator hands over a parsed
 * controller, while MakeFromAsset sets a path and rebinds. Parameters set between steps are read
 * at the next step: a positive step takes one transition, and Update(0) follows the chain until
 * nothing more applies.
 */
#include <gtest/gtest.h>

#include <string>

#include "AllocationCounter.h"
#include "TestWorld.h"
#include "engine/core/Time.h"
#include "engine/motion/Animator.h"
#include "engine/motion/AnimatorControllerLoader.h"
#include "engine/motion/MotionModule.h"
#include "engine/motion/detail/ProceduralClips.h"

namespace tf {
namespace {

// Stand <-> Run on a bool, Punch once on a trigger and back at 75%, Fast from Run on number
// conditions, Dead from anywhere.
constexpr const char* kController = R"({
  "type": "AnimatorController",
  "parameters": [
    {"name": "Run", "type": "bool"},
    {"name": "Punch", "type": "trigger"},
    {"name": "Die", "type": "trigger"},
    {"name": "Speed", "type": "float", "default": 0.5},
    {"name": "Level", "type": "int", "default": 3},
    {"name": "Flag", "type": "bool", "default": true}
  ],
  "defaultState": "Stand",
  "states": [
    {"name": "Stand", "clip": "stand", "loop": true, "length": 1.0},
    {"name": "Run", "clip": "run", "loop": true, "length": 0.5},
    {"name": "Punch", "clip": "punch", "loop": false, "length": 1.0},
    {"name": "Fast", "clip": "spin", "loop": true, "length": 1.0, "speed": 2},
    {"name": "Dead", "clip": "dead", "loop": false, "length": 1.0}
  ],
  "transitions": [
    {"from": "Any", "to": "Dead", "conditions": [{"param": "Die", "mode": "trigger"}]},
    {"from": "Stand", "to": "Punch", "conditions": [{"param": "Punch", "mode": "trigger"}]},
    {"from": "Stand", "to": "Run", "conditions": [{"param": "Run", "mode": "true"}], "duration": 0.2},
    {"from": "Run", "to": "Stand", "conditions": [{"param": "Run", "mode": "false"}], "duration": 0.2},
    {"from": "Run", "to": "Fast", "conditions": [{"param": "Speed", "mode": "greater", "value": 2},
                                                {"param": "Level", "mode": "less", "value": 5}]},
    {"from": "Punch", "to": "Stand", "exitTime": 0.75, "duration": 0}
  ]
})";

class AnimatorTest : public TestWorld {
protected:
    void InstallSystems(World& w) override {
        InstallMotionSystems(w);
        AnimatorControllerLoader::SetAssetRoot(std::string(TWOFOLD_SOURCE_DIR) + "/assets");
    }
    Animator* MakeAnimator(const char* json = kController) {
        auto load = AnimatorControllerLoader::Parse(json, "test.json");
        // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile
        // in a function that returns a pointer.
        EXPECT_TRUE(load) << load.error;
        auto* a = world().CreateObject("Character")->AddComponent<Animator>();
        a->SetController(load.controller);
        return a;
    }
    Animator* MakeFromAsset(const char* path) {
        auto* a = world().CreateObject("Character")->AddComponent<Animator>();
        a->controller = path;
        // The path is set after the component was added, so Rebind is what makes it take effect
        // now; callers read the current clip straight away.
        a->Rebind();
        return a;
    }
};

TEST_F(AnimatorTest, BoolConditionsMoveBetweenStatesWithABlend) {
    Animator* a = MakeAnimator();
    EXPECT_EQ(a->CurrentStateName(), "Stand");
    a->SetBool("Run", true);
    // The step that takes the transition does not advance the new blend. The weight starts at 0
    // here and reaches 0.1 / 0.2 = 0.5 after the next 0.1 s.
    a->Update(0.05f);
    EXPECT_EQ(a->CurrentClip(), "run");
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->PreviousClip(), "stand");
    a->Update(0.1f);
    EXPECT_NEAR(a->BlendWeight(), 0.5f, 1e-4f) << "0.1 s into a 0.2 s blend";
    a->Update(0.1f);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(a->BlendWeight(), 1.f);
    EXPECT_EQ(a->PreviousClip(), "");

    a->SetBool("Run", false);
    a->Update(0.01f);
    EXPECT_EQ(a->CurrentStateName(), "Stand");
}

TEST_F(AnimatorTest, NumberConditionsNeedEveryConditionToHold) {
    struct Case {
        float speed;
        int level;
        const char* state;
    };
    // Both comparisons are strict: speed 2 fails greater than 2, and level 5 fails less than 5.
    // Rows two and three break one condition each, the last breaks both.
    for (Case c : {Case{3, 3, "Fast"}, Case{2, 3, "Run"}, Case{3, 5, "Run"}, Case{1, 9, "Run"}}) {
        Animator* a = MakeAnimator();
        a->SetBool("Run", true);
        a->SetFloat("Speed", c.speed);
        a->SetInteger("Level", c.level);
        a->Update(0.01f);
        // The first step went to Run, and this one tests the conditions for Fast. It does so 0.01
        // s into the 0.2 s blend to Run: a running blend does not hold back the next transition.
        a->Update(0.01f);
        EXPECT_EQ(a->CurrentStateName(), c.state) << "speed " << c.speed << ", level " << c.level;
    }
}

TEST_F(AnimatorTest, TriggersAreConsumedOnlyByTheTransitionThatUsesThem) {
    Animator* a = MakeAnimator();
    a->SetTrigger("Punch");
    EXPECT_TRUE(a->GetBool("Punch"));
    a->Update(0.01f);
    EXPECT_EQ(a->CurrentStateName(), "Punch");
    EXPECT_FALSE(a->GetBool("Punch")) << "consumed by Stand -> Punch";

    // Set where no transition reads it, a trigger waits until one can.
    a->Rebind();
    a->SetBool("Run", true);
    a->Update(0.3f);
    // The one transition that reads Punch leaves Stand, so nothing can use the trigger while the
    // state is Run.
    a->SetTrigger("Punch");
    a->Update(0.3f);
    EXPECT_EQ(a->CurrentStateName(), "Run");
    EXPECT_TRUE(a->GetBool("Punch"));
    a->SetBool("Run", false);
    a->Update(0.3f);   // Run -> Stand
    a->Update(0.01f);  // Stand -> Punch, with the waiting trigger
    EXPECT_EQ(a->CurrentStateName(), "Punch");

    a->SetTrigger("Punch");
    a->ResetTrigger("Punch");
    EXPECT_FALSE(a->GetBool("Punch"));
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstButNeverRestartTheirTarget) {
    Animator* a = MakeAnimator();
    a->SetTrigger("Punch");
    a->SetTrigger("Die");
    // Both Any -> Dead and Stand -> Punch could fire here; the Any transition is tested first and
    // wins.
    a->Update(0.01f);
    EXPECT_EQ(a->CurrentStateName(), "Dead");
    a->Update(0.5f);
    a->SetTrigger("Die");
    // Dead is already the current state, so Any -> Dead is skipped and the trigger is not used up.
    // The clock runs on to 0.5 + 0.1 = 0.6; the 0.01 s step that entered the state added nothing.
    a->Update(0.1f);
    EXPECT_EQ(a->CurrentStateName(), "Dead");
    EXPECT_NEAR(a->StateTime(), 0.6f, 1e-5f) << "not restarted";
    EXPECT_TRUE(a->GetBool("Die")) << "left for a later transition";
}

TEST_F(AnimatorTest, ExitTimeHoldsATransitionUntilTheStateHasPlayedThatFar) {
    Animator* a = MakeAnimator();
    a->SetTrigger("Punch");
    a->Update(0.01f);
    ASSERT_EQ(a->CurrentStateName(), "Punch");
    // Punch lasts 1 s, so 0.7 s is a normalized 0.7, below the exit time of 0.75. The next 0.1 s
    // brings it to 0.8 and the transition, which has no conditions, goes through.
    a->Update(0.7f);
    EXPECT_EQ(a->CurrentStateName(), "Punch");
    EXPECT_NEAR(a->NormalizedTime(), 0.7f, 1e-5f);
    a->Update(0.1f);
    EXPECT_EQ(a->CurrentStateName(), "Stand");
}

TEST_F(AnimatorTest, NormalizedTimeWrapsLoopsAndHoldsOneShotsAtTheEnd) {
    Animator* a = MakeAnimator();
    // Stand loops with a length of 1 s, so 1.25 s wraps to 0.25. Dead, further down, does not loop
    // and stays at 1 after 3 s.
    a->Update(1.25f);
    EXPECT_NEAR(a->NormalizedTime(), 0.25f, 1e-5f);
    a->SetTrigger("Die");
    a->Update(0.01f);
    a->Update(3.f);
    EXPECT_EQ(a->CurrentClip(), "dead");
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 1.f);

    // State speed and the animator's speed both scale the clock.
    Animator* b = MakeAnimator();
    b->speed = 0.5f;
    b->SetBool("Run", true);
    b->SetFloat("Speed", 3);
    b->Update(0);
    ASSERT_EQ(b->CurrentStateName(), "Fast");
    b->Update(0.2f);
    EXPECT_NEAR(b->StateTime(), 0.2f, 1e-5f) << "0.2 s x animator 0.5 x state 2";
}

TEST_F(AnimatorTest, UpdateZeroTakesEveryPendingTransitionAtOnce) {
    Animator* a = MakeAnimator();
    a->SetBool("Run", true);
    a->SetFloat("Speed", 3);
    a->Update(0.01f);
    EXPECT_EQ(a->CurrentStateName(), "Run") << "one transition per step";

    Animator* b = MakeAnimator();
    b->SetBool("Run", true);
    b->SetFloat("Speed", 3);
    // With no time passing, the animator follows transitions until none applies and lands in the
    // final state at time 0 with no blend. That suits setting a pose outright, such as after
    // Rebind.
    b->Update(0);
    EXPECT_EQ(b->CurrentStateName(), "Fast") << "Stand -> Run -> Fast";
    EXPECT_FALSE(b->IsInTransition());
    EXPECT_EQ(b->BlendWeight(), 1.f);
    EXPECT_EQ(b->StateTime(), 0.f);
}

TEST_F(AnimatorTest, RebindRestoresTheDefaultStateAndParameterValues) {
    Animator* a = MakeAnimator();
    a->SetBool("Run", true);
    a->SetBool("Flag", false);
    a->SetFloat("Speed", 9);
    a->SetInteger("Level", 1);
    a->SetTrigger("Die");
    a->Update(0.3f);
    a->Update(0.3f);
    ASSERT_NE(a->CurrentStateName(), "Stand");

    a->Rebind();
    // If Run or Die had survived the rebind, this zero step would carry the animator off to Run or
    // Dead, so finding Stand also proves that those parameters were reset.
    a->Update(0);
    EXPECT_EQ(a->CurrentStateName(), "Stand");
    EXPECT_EQ(a->CurrentClip(), "stand");
    EXPECT_EQ(a->StateTime(), 0.f);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_FALSE(a->GetBool("Run"));
    EXPECT_TRUE(a->GetBool("Flag"));
    EXPECT_FALSE(a->GetBool("Die"));
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.5f);
    EXPECT_EQ(a->GetInteger("Level"), 3);

    // Reactivating the object rebinds too (pooled characters start fresh).
    a->SetBool("Run", true);
    a->Update(0.01f);
    a->gameObject().SetActive(false);
    a->gameObject().SetActive(true);
    // Read without an Update, so the rebind happens during activation and not in the next step.
    EXPECT_EQ(a->CurrentStateName(), "Stand");
    EXPECT_FALSE(a->GetBool("Run"));
}

TEST_F(AnimatorTest, TheWorldAdvancesAnimatorsWithScaledTime) {
    Animator* a = MakeAnimator();
    Time::timeScale = 0.5f;
    RunFor(1.f);
    EXPECT_NEAR(a->StateTime(), 0.5f, 1e-3f);
    a->SetEnabled(false);
    RunFor(1.f);
    EXPECT_NEAR(a->StateTime(), 0.5f, 1e-3f) << "a disabled animator holds still";
}

TEST_F(AnimatorTest, UnknownOrMismatchedParametersWarnOncePerName) {
    Animator* a = MakeAnimator();
    for (int i = 0; i < 5; ++i) {
        a->SetBool("Jump", true);
        a->SetTrigger("Run");  // a bool, not a trigger
    }
    // Ten bad calls give two warnings, one for each name, so a call repeated in each frame cannot
    // flood the log.
    EXPECT_EQ(log().Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log().Contains("parameter 'Jump' does not exist in test.json"));
    EXPECT_TRUE(log().Contains("parameter 'Run' is a bool, not a trigger"));
    EXPECT_FALSE(a->GetBool("Run")) << "the mismatched call changed nothing";
}

TEST_F(AnimatorTest, SteadyStateAnimationAllocatesNothing) {
    Animator* a = MakeAnimator();
    a->Update(0.01f);
    // The first step is left out of the count. The loop flips Run after each 40 steps (0.67 s) and
    // sets Punch at every fiftieth, so transitions and blends are measured as well as plain
    // playing.
    AllocationCounter count;
    for (int i = 0; i < 200; ++i) {
        a->SetBool("Run", (i / 40) % 2 == 0);
        if (i % 50 == 0) a->SetTrigger("Punch");
        a->Update(1.f / 60);
        (void)a->CurrentClip();
        (void)a->NormalizedTime();
    }
    EXPECT_EQ(count.Allocations(), 0u);
}

// ---- Controller files ----

TEST_F(AnimatorTest, BadControllersNameTheFilePathAndWhatWasExpected) {
    struct Case {
        const char* json;
        const char* message;
    };
    const char* states = R"("states": [{"name": "A", "clip": "stand"}, {"name": "B", "clip": "run"}])";
    // Builds a controller with states A and B and puts rest before the closing brace, so rest must
    // begin with a comma, as params does. The rows can then spoil a single thing in a controller
    // that is otherwise complete.
    auto with = [&](std::string rest) {
        return std::string(R"({"type": "AnimatorController", "defaultState": "A", )") + states + rest + "}";
    };
    std::string params = R"(, "parameters": [{"name": "On", "type": "bool"}, {"name": "Go", "type": "trigger"}])";
    // A row holds the JSON and a part of the expected message. The number 1e400 is too large for a
    // double, so it is reported as invalid JSON rather than as a bad default.
    std::string cases[][2] = {
        {"{\"type\": \"AnimatorController\",", "invalid JSON: parse error at line 1"},
        {R"({"type": "Prefab", "states": []})", "type: expected \"AnimatorController\", found \"Prefab\""},
        {R"({"type": "AnimatorController", "defaultState": "A", "states": [{"name": "A", "clip": "jog"}]})",
         "states[0].clip: unknown clip \"jog\"; expected one of stand, run, punch"},
        {R"({"type": "AnimatorController", "states": [{"name": "A", "clip": "stand"}]})", "defaultState: missing"},
        {R"({"type": "AnimatorController", "defaultState": "Z", "states": [{"name": "A", "clip": "stand"}]})",
         "defaultState: no state named \"Z\""},
        {R"({"type": "AnimatorController", "defaultState": "A", "states": [{"name": "A", "clip": "stand"}, {"name": "A", "clip": "run"}]})",
         "states[1].name: a second state named \"A\""},
        {R"({"type": "AnimatorController", "defaultState": "A", "states": [{"name": "A", "clip": "stand", "length": -1}]})",
         "states[0].length: expected a length above 0"},
        {with(params +
              R"(, "transitions": [{"from": "A", "to": "C", "conditions": [{"param": "On", "mode": "true"}]}])"),
         "transitions[0].to: no state named \"C\""},
        {with(params +
              R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "Off", "mode": "true"}]}])"),
         "transitions[0].conditions[0].param: no parameter named \"Off\""},
        {with(params +
              R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "On", "mode": "trigger"}]}])"),
         "transitions[0].conditions[0].mode: \"trigger\" needs a trigger parameter"},
        {with(params +
              R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "Go", "mode": "fired"}]}])"),
         "transitions[0].conditions[0].mode: unknown mode \"fired\""},
        {with(params + R"(, "transitions": [{"from": "A", "to": "B", "exitTime": 1.5}])"),
         "transitions[0].exitTime: expected null or a number from 0 to 1"},
        {with(params + R"(, "transitions": [{"from": "A", "to": "B", "exitTime": 0.5, "duration": -0.1}])"),
         "transitions[0].duration: expected a duration of 0 seconds or more"},
        {with(params + R"(, "transitions": [{"from": "A", "to": "B"}])"),
         "transitions[0]: a transition needs conditions or an exitTime"},
        {with(params + R"(, "transitions": [{"from": "A", "to": "B", "condition": []}])"),
         "transitions[0].condition: unknown key"},
        {with(R"(, "parameters": [{"name": "N", "type": "int", "default": 1.5}])"),
         "parameters[0].default: expected a whole number, found 1.5"},
        {with(R"(, "parameters": [{"name": "N", "type": "string"}])"), "parameters[0].type: unknown type \"string\""},
        {with(R"(, "parameters": [{"name": "N", "type": "float", "default": 1e400}])"), "invalid JSON"},
    };
    for (auto& [json, message] : cases) {
        auto load = AnimatorControllerLoader::Parse(json, "controllers/bad.json");
        EXPECT_FALSE(load) << json;
        // rfind with position 0 can match only at the start, so the message must open with the
        // file name that was passed in.
        EXPECT_EQ(load.error.rfind("controllers/bad.json: ", 0), 0u) << load.error;
        EXPECT_NE(load.error.find(message), std::string::npos) << "got: " << load.error << "\nwanted: " << message;
    }
}

TEST_F(AnimatorTest, AnimatorWithABadControllerReportsItAndCarriesOn) {
    auto* a = world().CreateObject("Enemy")->AddComponent<Animator>();
    a->controller = "controllers/does_not_exist.json";
    EXPECT_NE(a->Validate().find("controllers/does_not_exist.json: file not found"), std::string::npos);
    a->SetTrigger("Punch");
    // Three frames and a trigger set with no controller still leave one error and no warning: the
    // failed load is not reported again in later frames.
    RunFrames(3);
    EXPECT_EQ(a->CurrentClip(), "");
    EXPECT_EQ(log().Count(LogLevel::Error), 1);
    EXPECT_TRUE(log().Contains("Enemy/Animator: controllers/does_not_exist.json"));
    EXPECT_EQ(log().Count(LogLevel::Warning), 0) << "the load error says it already";
}

TEST_F(AnimatorTest, ControllerPathsStayInsideTheAssetsFolder) {
    // The first two paths lead back into the assets folder and name a shipped controller, yet they
    // are refused: it is the step out of the folder that counts, not where the path ends up.
    for (const char* path :
         {"../assets/controllers/enemy.json", "controllers/../../assets/controllers/enemy.json", "/etc/passwd"}) {
        auto load = AnimatorControllerLoader::Load(path);
        EXPECT_FALSE(load) << path;
        EXPECT_NE(load.error.find("expected a path inside the assets folder"), std::string::npos) << load.error;
    }
}

TEST_F(AnimatorTest, ShippedControllersLoadAndUseOnlyProceduralClips) {
    for (const char* path :
         {"controllers/runner.json", "controllers/enemy.json", "controllers/boss.json", "controllers/attacker.json"}) {
        auto load = AnimatorControllerLoader::Load(path);
        // ASSERT stops here on a failed load, since the next line dereferences the controller.
        ASSERT_TRUE(load) << load.error;
        for (auto& s : load.controller->states) EXPECT_TRUE(IsProceduralClip(s.clip)) << path << " " << s.name;
    }
    // Adding or removing a procedural clip means changing this count.
    EXPECT_EQ(ProceduralClipNames().size(), 13u);
}

TEST_F(AnimatorTest, RunnerRunsPunchesAndStaysDownUntilRebound) {
    Animator* a = MakeFromAsset("controllers/runner.json");
    EXPECT_EQ(a->CurrentClip(), "stand");
    a->SetBool("Run/Stay", true);
    RunFor(0.3f);
    EXPECT_EQ(a->CurrentClip(), "run");
    a->SetTrigger("Punch");
    Tick();
    EXPECT_EQ(a->CurrentClip(), "punch");
    // Run/Stay is still true, so the way out of the punch ends in run, not stand.
    RunFor(0.6f);
    EXPECT_EQ(a->CurrentClip(), "run") << "the punch plays once";

    a->SetBool("Down", true);
    Tick();
    EXPECT_EQ(a->CurrentClip(), "fall_down");
    // Down stays true. Neither clearing Run/Stay nor a new punch brings the character up again;
    // Rebind does, by putting Down back to false.
    a->SetBool("Run/Stay", false);
    a->SetTrigger("Punch");
    RunFor(3.f);
    EXPECT_EQ(a->CurrentClip(), "fall_down");
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 1.f) << "lying at the end of the fall";

    a->Rebind();
    a->Update(0);
    EXPECT_EQ(a->CurrentClip(), "stand");
    EXPECT_FALSE(a->GetBool("Down"));
}

TEST_F(AnimatorTest, EnemiesAndBossPunchOnceAndStayDead) {
    for (const char* path : {"controllers/enemy.json", "controllers/boss.json"}) {
        Animator* a = MakeFromAsset(path);
        EXPECT_EQ(a->CurrentClip(), "idle") << path;
        a->SetTrigger("Punch");
        Tick();
        EXPECT_EQ(a->CurrentClip(), "punch") << path;
        RunFor(1.f);
        EXPECT_EQ(a->CurrentClip(), "idle") << path;
        a->SetTrigger("IsDead");
        Tick();
        for (int i = 0; i < 60; ++i) {
            a->SetTrigger("Punch");
            a->SetTrigger("IsDead");  // the boss sets it every frame once beaten
            Tick();
        }
        EXPECT_EQ(a->CurrentClip(), "dead") << path;
    }
}

TEST_F(AnimatorTest, AttackersRunPunchAndCheerLikeChickens) {
    Animator* a = MakeFromAsset("controllers/attacker.json");
    a->SetBool("Run/Stay", true);
    RunFor(0.3f);
    EXPECT_EQ(a->CurrentClip(), "run");
    a->SetTrigger("Punch");
    Tick();
    EXPECT_EQ(a->CurrentClip(), "punch");

    Animator* b = MakeFromAsset("controllers/attacker.json");
    // The trigger is set again in each of the 30 frames, and the clip must still be chicken at the
    // end rather than drop out of it.
    for (int i = 0; i < 30; ++i) {
        b->SetBool("Run/Stay", false);
        b->SetTrigger("Chicken");
        Tick();
    }
    EXPECT_EQ(b->CurrentClip(), "chicken");
    b->SetTrigger("IsDead");
    Tick();
    EXPECT_EQ(b->CurrentClip(), "dead");
}

}  // namespace
}  // namespace tf

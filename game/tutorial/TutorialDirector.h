#pragma once
// TutorialDirector: decides when the hand of a TutorialCursor teaches, from what the scene shows:
//   start screen up      (LvlUI's first-start screen or start hint is active) the hand acts out screenKind,
//                        the steering drag by default
//   running              (the runner's controls are on) the hint is hidden and comes back after
//                        idle time: the repeat routine shows idleKind (TutorialSettings decide
//                        whether and when)
//   anything else        (result screens, fades, the boss fight) the tutorial is closed
// The screen and the runner are looked up, never made, so the director also sits in scenes
// without them (the hand then stays closed).
#include "game/core/Common.h"
#include "game/tutorial/TutorialCursor.h"

namespace twofold {

class LvlUI;
class PlayerControl;

class TutorialDirector : public Behaviour {
    TF_OBJECT(TutorialDirector, Behaviour)
public:
    enum class Mode { Closed, Screen, Running };

    // ---- Layout fields ----
    Ref<TutorialCursor> cursor;                   // the hand to direct
    int screenKind = TutorialCursor::kRightLeft;  // acted out on the tutorial screen
    int idleKind = TutorialCursor::kRightLeft;    // shown again after idle time while running
    bool hintsWhileRunning = true;                // false: only the tutorial screen teaches

    // ---- State ----
    Mode mode() const { return mode_; }

    std::string Validate() const;  // "" when the hand is set

    void Update() override;  // follows the scene's state

    static void Reflect(TypeBuilder<TutorialDirector>& t);

private:
    Mode Wanted();
    void Enter(Mode mode);

    Mode mode_ = Mode::Closed;
    Ref<LvlUI> screens_;
    Ref<PlayerControl> runner_;
};

}  // namespace twofold

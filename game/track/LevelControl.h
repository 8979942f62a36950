#pragma once
// LevelControl: the simple level flow. The first touch starts the level and shows the pickup
// counter; the finish pulls the runner to its centre, plays the confetti, hides the counter and,
// a second later, opens the completion panel.
//
// A level template cannot point at the scene: the runner and the star screen it leaves empty are
// found in the scene (the runner, the first active CompleteUI) when the level wakes. The runner
// is stopped at the finish before it is pulled to the finish's centre, so the pull is not fought
// by the run.
//
// With starShares set, the star screen shows as many stars as thresholds the share of the level's
// pickups taken reaches (e.g. [0, 0.4, 0.8]: one star for finishing, two for two gems in five,
// three for four in five); without, the star screen keeps its own starsQuantity.
#include <string>
#include <vector>

#include "game/core/Common.h"

namespace twofold {

class PlayerControl;
class Finish;
class GameplayUI;
class CompleteUI;

class LevelControl : public Behaviour {
    TF_OBJECT(LevelControl, Behaviour)
public:
    // ---- Layout fields ----
    Ref<PlayerControl> playerControl;   // the runner, pulled to the finish (empty: the scene's)
    Ref<Finish> finish;                 // the level's finish line
    Ref<GameplayUI> gameplayUI;         // the in-level pickup counter
    Ref<CompleteUI> completeUI;         // the completion panel (empty: the scene's)
    bool levelStarted = false;          // set by the first touch
    std::string completeSound = "win";  // at the finish (a sound name; "" is silent)
    std::vector<float> starShares;      // share of the pickups taken for each star, rising (optional)

    // ---- Operations ----
    void LevelStart();              // started: the counter shows
    void LevelComplete();           // pull, confetti, counter hidden, panel a second later
    Routine DelayCanvasComplete();  // waits 1 s, then opens the panel

    static constexpr float kPanelDelay = 1;

    int StarsEarned() const;  // stars for the pickups taken so far (starShares), -1 without shares
    int PickupsInLevel() const { return pickups_; }

    void Awake() override;  // the references left to the scene; the level's pickups counted
    void Update() override;

    static void Reflect(TypeBuilder<LevelControl>& t);

private:
    int pickups_ = 0;  // "Resource" pickups under this level's object when it woke
};

}  // namespace twofold

#pragma once
// LevelManager: ends a level and carries the game over to the next attempt.
//
// A win or a loss stops the runner, fades the screen to black and opens the result screen. The
// result screen's button then pays out (win) or drops (loss) the level's coins, waits one second
// and brings the runner back into a freshly built level behind a fade back from black; the
// runner's controls return two seconds after the fade back starts.
//
//   win:  Win() ... continue pressed: ContinueWin() -> 1 s -> runner shown, StartNextLevel()
//   loss: Lose() ... restart pressed: RestartAfterLose() -> 1 s -> failure reported, RestartLevel()
//
// One per scene, reached as Singleton<LevelManager>::Instance(). Everything it drives (the runner,
// the level's coins, the attacker pool, the result screens, the black fade, the game manager and
// the level builder) is looked up through the singletons at the moment of use.
#include "game/core/Common.h"

namespace twofold {

class CanvasEffectManager;
class PlayerControl;

class LevelManager : public Behaviour {
    TF_OBJECT(LevelManager, Behaviour)
public:
    // ---- Layout fields ----
    bool switching = false;        // a level switch was asked for and its routine has not run yet
    bool isLooseToBoss = false;    // set by layouts; nothing reads it
    std::string winSound = "win";  // sound names ("" is silent)
    std::string loseSound = "lose";
    std::string menuMusic = "music_menu";  // from the start screen until the run, and on the result screens

    // ---- End of a level ----
    void Win();   // level completed at once, level-complete screen over the fade, runner stopped
    void Lose();  // runner stopped, fade to black, level-failed screen; nothing reported yet

    // ---- Result screen buttons ----
    void ContinueWin();       // pays the level's coins, then the switch to the next level
    void RestartAfterLose();  // drops the level's coins, shows the runner, then the losing routine
    // A run given up from the pause card: the runner stopped, the fade to black, then as the
    // restart after a loss (coins dropped, the failure reported, the same level rebuilt).
    void RestartRun();

    // ---- Steps of the switch ----
    Routine LosingCoroutine();  // 1 s, failure reported, the same level rebuilt
    void RestartLevel();        // controls in 2 s, camera follows, fade back, the level rebuilt
    void StartNextLevel();      // controls in 2 s, fade back (resets the runner and its camera)
    void LoadNextLevel();       // the level rebuilt, then the switch routine (the caller sets switching)
    void InitializeLevel();     // the level built, then RestartLevel() (which builds it again)
    void LoadPreviousLevel();   // development: runner and camera reset, current template rebuilt
    void ReEnablePlayer();      // shows the runner's body and number plate again

    void Start() override;  // one finger only, for the whole game

    static void Reflect(TypeBuilder<LevelManager>& t);

    // Log lines of the two outcomes (26 plus signs before, 28 after).
    static constexpr const char* kWinLine = "++++++++++++++++++++++++++YOU WIN!++++++++++++++++++++++++++++";
    static constexpr const char* kLoseLine = "++++++++++++++++++++++++++YOU LOSE!++++++++++++++++++++++++++++";

private:
    Routine RevealNextLevelWhenBlack();             // the held next level joins the scene under full black
    Routine SwitchLevels();                         // 1 s, runner shown and followed, StartNextLevel()
    static void StopRunner(PlayerControl& runner);  // controls off, not running, body still
    static CanvasEffectManager& BlackFade();        // the fade on UIManager's blackBackgroundCanvas
};

}  // namespace twofold

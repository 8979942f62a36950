#pragma once
// LvlUI: the result screens shown over the black fade when a level ends, the first-start tutorial
// screen and the confetti of a won boss fight.
//
// Level complete: a title "Level {n} Completed!", a coin panel whose counter "+{coins}" counts up to
// the coins collected in the level, and a continue button. Level failed: a restart button. The
// screens' elements are never deactivated: they rest at scale 0 and are shown by scale tweens.
//
// Opening timeline of the level-complete screen, seconds after ShowLevelComplete():
//   0    - 1     nothing (the fade to black runs)
//   1    - 1.5   title 0 -> 1.2 (sine in);      1.5 - 1.65  title -> 1 (sine in)
//   1.5  - 2     coin panel -> 1.5;             2   - 2.15  coin panel -> 1.35 (default ease)
//   2    - 2.5   continue button 0 -> 1.2 (sine in)
//   2    - 2.15  coin text 0 -> 1 (sine in);    2   - 3     counter 0 -> coins (linear, whole numbers)
// The level-failed screen waits 1 s, then grows the restart button 0 -> 1.2 in 0.5 s (sine in).
//
// One per scene, reached as Singleton<LvlUI>::Instance(). The level manager opens the screens; the
// buttons' layout bindings call ContinueToNextLevel / RestartThisLvl, the tutorial's HideTutorial.
#include <string>

#include "engine/graphics/ParticleEffect.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"

namespace twofold {

class LvlUI : public Behaviour {
    TF_OBJECT(LvlUI, Behaviour)
public:
    // ---- Layout fields ----
    Ref<Text> levelComplete;         // the level-complete title
    Ref<Button> lvlCompleteButton;   // continue; bound to ContinueToNextLevel
    Ref<Button> lvlRestartButton;    // restart; bound to RestartThisLvl
    Ref<GameObject> tutorial;        // the first-start tutorial screen; its control: HideTutorial
    Ref<GameObject> startHint;       // the light start screen of later launches (optional); its control: HideTutorial
    Ref<GameObject> coinTextModule;  // the panel around the coin counter
    Ref<Text> collectedCoinsText;    // the coin counter
    Ref<GameObject> completePanel;   // optional: the level-complete screen's card, grown first
    Ref<GameObject> failedPanel;     // optional: the level-failed screen's card, grown first
    Ref<ParticleEffect> confetti;    // played at the boss's defeat, stopped at the win
    Event onLevelCompleteShown;      // as the level-complete screen starts opening (e.g. its button's pulse)
    Event onLevelFailedShown;        // as the level-failed screen starts opening

    // ---- Screens ----
    void LvlUIInit();                    // every element back to scale 0, the counter to 0
    void ShowLevelComplete();            // opens the level-complete screen (3 s timeline above)
    void ShowLevelFailed();              // opens the level-failed screen (1.5 s)
    void HideTutorial();                 // the tutorial (or the start hint) goes away and the runner may run
    void ShowStartHint();                // the light start screen; the runner waits for the tap that hides it
    bool IsStartScreenShowing() const;   // the tutorial or the start hint is up
    bool IsResultScreenShowing() const;  // a result screen's button has grown in (until it is pressed)

    // ---- Buttons ----
    void ContinueToNextLevel();  // LevelManager::ContinueWin(), then LvlUIInit()
    void RestartThisLvl();       // LevelManager::RestartAfterLose(), then LvlUIInit()

    // ---- Steps of the level-complete screen ----
    void ActivateLevelCompletedTextsAndPanels();                 // title, coin panel, button tweens
    void ActivateSkinOrCoinMultiplierModule(Sequence sequence);  // coin text and counter tweens
    void SetLevelCompletedText();  // "Level {n} Completed!", n = the level just won, from 1
    void SetCoinsText();           // "+{counter}" while the counter runs
    void DisableCoins();           // counter tweens killed, coin panel and text to scale 0, 0

    // ---- State ----
    int CurrentResultCoinsValue() const { return currentResultCoinsValue; }  // what the counter shows
    Sequence OpeningSequence() const { return sequenceLvlCmplt; }            // the screen now opening

    static constexpr float kOpenDelay = 1;  // seconds before the first element grows

    std::string Validate() const;  // "" when every screen element is set (confetti may come from the scene)

    void Awake() override;   // LvlUIInit()
    void Update() override;  // SetCoinsText()

    static void Reflect(TypeBuilder<LvlUI>& t);

private:
    void GrowPanel(GameObject* panel);  // the card grows in the opening sequence
    Sequence NewSequence();             // kills the screen's running sequence and starts one with the delay

    int currentResultCoinsValue = 0;
    bool renewResultCoinsValueText = false;
    Sequence sequenceLvlCmplt;
};

}  // namespace twofold

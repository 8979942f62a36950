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
#include <vector>

#include "engine/graphics/ParticleEffect.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"

namespace twofold {

// What the result cards say about the attempt now played: why it was lost, what earned the stars.
struct AttemptNotes {
    enum class Loss { None, Enemy, Spikes, Boss };
    Loss loss = Loss::None;
    int enemyValue = 0;            // the number that knocked the runner down
    Color enemyPlate{1, 1, 1, 1};  // ... and the colour of its plate
    int runnerValue = 0;           // the runner's number when it was lost (after a spike's halving)
    int bossLeft = 0;              // the boss's health when the troop ran out
    int troop = 0;                 // attackers that ran at the boss
    Color troopPlate{1, 1, 1, 1};  // ... in the colour of the runner's plate
    int spikesHit = 0;             // times spikes halved the runner
    int coinsOnTrack = 0;          // the level's gold coins, counted as the boss fight starts
    int coinsTaken = 0;            // ... and how many of them the runner took
    bool reachedBoss = false;
};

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
    // What the cards explain (all optional). Failed: the reason in numbers ("Knocked down by 64",
    // "Spikes halved you to 1", "The boss had 12 left"), a line of advice, a plate with the
    // number that did it (the enemy's, or the troop's at the boss), the coins lost ("−6 coins").
    // Complete: each star lit or dimmed by what it stands for, its label saying so.
    Ref<Text> failReason;
    Ref<Text> failDetail;
    Ref<Image> failPlate;
    Ref<Text> failPlateNumber;
    Ref<Text> failPlateCaption;
    Ref<Text> lostCoins;
    std::vector<Ref<Image>> stars;      // beaten the boss; no spikes on the way; most of the track's coins
    std::vector<Ref<Text>> starLabels;  // one under each star
    Color starOnColor{1, 0.847f, 0.29f, 1};
    Color starOffColor{0.35f, 0.32f, 0.55f, 1};
    Color starLabelOnColor{1, 1, 1, 1};
    Color starLabelOffColor{0.55f, 0.52f, 0.75f, 1};
    float coinShareForStar = 0.75f;  // share of the track's gold coins the third star asks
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

    // ---- The attempt's notes (from the track; nothing happens without a LvlUI in the scene) ----
    static void NoteKnockDown(int enemyValue, Color plate, int runnerValue);
    static void NoteSpikes(int runnerValueAfter);       // a halving; below 2 it is the loss
    static void NoteBossFight(int troop, Color plate);  // the runner reached the boss with this troop
    static void NoteBossLoss(int healthLeft);
    const AttemptNotes& Notes() const { return notes; }
    int StarsEarned() const;  // on a boss win: 1 + no spikes + coin share (0 before the boss)
    void WriteFailCard();     // the reason, the plate and the lost coins, from the notes
    void WriteStars();        // each star lit or dimmed, its label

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

    AttemptNotes notes;
    int currentResultCoinsValue = 0;
    bool renewResultCoinsValueText = false;
    Sequence sequenceLvlCmplt;
};

}  // namespace twofold

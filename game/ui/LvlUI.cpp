#include "game/ui/LvlUI.h"

#include <string>

#include "game/core/LevelManager.h"
#include "game/core/StorageManager.h"
#include "game/player/PlayerControl.h"
#include "game/track/Attacker.h"
#include "game/track/Money.h"
#include "game/track/Pickup.h"

namespace twofold {

namespace {
constexpr Vector3 kHidden{0, 0, 0};

LvlUI* Screens() { return FindObjectOfType<LvlUI>(); }

void SetText(const Ref<Text>& label, const std::string& text) {
    if (label) label->text = text;
}
}  // namespace

void LvlUI::Awake() { LvlUIInit(); }

void LvlUI::Update() { SetCoinsText(); }

// ---- Screens ----

void LvlUI::LvlUIInit() {
    Log::Info("LvlUIInit called");
    notes = {};  // the next attempt starts with a clean sheet
    // A button pressed while its screen is still opening must not be grown back by the rest of
    // the opening sequence.
    sequenceLvlCmplt.Kill();
    DisableCoins();
    lvlCompleteButton->transform().SetLocalScale(kHidden);
    levelComplete->transform().SetLocalScale(kHidden);
    lvlRestartButton->transform().SetLocalScale(kHidden);
    for (GameObject* panel : {completePanel.Get(), failedPanel.Get()})
        if (panel) {
            Tweens::Kill(&panel->transform());
            panel->transform().SetLocalScale(kHidden);
        }
}

// Insert takes a time from the sequence's start, not from its end: the card grows from 0.75 to
// 1.15 s, ahead of the first element at 1 s. A null panel is skipped, since the cards are
// optional.
void LvlUI::GrowPanel(GameObject* panel) {
    // Under the screen's other elements, as the black fade ends.
    if (panel)
        sequenceLvlCmplt.Insert(kOpenDelay - 0.25f,
                                Tweens::Scale(panel->transform(), 1.f, 0.4f).SetEase(Ease::OutBack));
}

void LvlUI::DisableCoins() {
    Tweens::Kill(&coinTextModule->transform());
    Tweens::Kill(collectedCoinsText.Get());
    Tweens::Kill(&collectedCoinsText->transform());
    coinTextModule->transform().SetLocalScale(kHidden);
    collectedCoinsText->transform().SetLocalScale(kHidden);
    // With the flag off, SetCoinsText leaves the label's old text alone; it is out of sight at
    // scale 0.
    renewResultCoinsValueText = false;
    currentResultCoinsValue = 0;
}

// The leading interval holds back whatever is appended next until 1 s.
Sequence LvlUI::NewSequence() {
    sequenceLvlCmplt.Kill();
    sequenceLvlCmplt = Tweens::Sequence().AppendInterval(kOpenDelay).SetTarget(this);
    return sequenceLvlCmplt;
}

void LvlUI::ShowLevelComplete() {
    WriteStars();
    NewSequence();
    ActivateLevelCompletedTextsAndPanels();
    ActivateSkinOrCoinMultiplierModule(sequenceLvlCmplt);
    GrowPanel(completePanel.Get());  // inserted last, so the steps above keep their times
    SetLevelCompletedText();
    onLevelCompleteShown.InvokeFrom(this, "onLevelCompleteShown");
}

// Join starts together with the last appended step, while Append waits for everything so far. The
// panel's first growth joins the title's settling at 1.5 s but lasts until 2 s, so the next Append
// starts at 2 s and not at 1.65 s.
void LvlUI::ActivateLevelCompletedTextsAndPanels() {
    Transform& title = levelComplete->transform();
    Transform& panel = coinTextModule->transform();
    Transform& button = lvlCompleteButton->transform();
    sequenceLvlCmplt.Append(Tweens::Scale(title, 1.2f, 0.5f).SetEase(Ease::InSine))
        .Append(Tweens::Scale(title, 1.f, 0.15f).SetEase(Ease::InSine))
        .Join(Tweens::Scale(panel, 1.5f, 0.5f))
        .Append(Tweens::Scale(panel, 1.35f, 0.15f))
        .Join(Tweens::Scale(button, 1.2f, 0.5f).SetEase(Ease::InSine));
}

void LvlUI::ActivateSkinOrCoinMultiplierModule(Sequence sequence) {
    // Read once as the screen opens, so coins added later don't change the counter's goal.
    int coins = InstanceOf<Money>().moneyCollectedThisLevel;
    renewResultCoinsValueText = true;
    // The counter belongs to the label, so DisableCoins stops it with the label's other tweens.
    Tween counter = Tweens::To([this] { return currentResultCoinsValue; },
                               [this](int v) { currentResultCoinsValue = v; }, coins, 1.f)
                        .SetEase(Ease::Linear)
                        .SetTarget(collectedCoinsText.Get());
    sequence.Join(Tweens::Scale(collectedCoinsText->transform(), 1.f, 0.15f).SetEase(Ease::InSine)).Join(counter);
}

void LvlUI::SetLevelCompletedText() {
    // The level counter was raised when the level was won: the number of the level just won,
    // counted from 1, is the index of the next one.
    levelComplete->text = "Level " + std::to_string(InstanceOf<StorageManager>().CurrentLevelIndex()) + " Completed!";
}

void LvlUI::SetCoinsText() {
    if (renewResultCoinsValueText) collectedCoinsText->text = "+" + std::to_string(currentResultCoinsValue);
}

// ---- The attempt's notes ----

void LvlUI::NoteKnockDown(int enemyValue, Color plate, int runnerValue) {
    if (LvlUI* ui = Screens()) {
        ui->notes.loss = AttemptNotes::Loss::Enemy;
        ui->notes.enemyValue = enemyValue;
        ui->notes.enemyPlate = plate;
        ui->notes.runnerValue = runnerValue;
    }
}

void LvlUI::NoteSpikes(int runnerValueAfter) {
    if (LvlUI* ui = Screens()) {
        ui->notes.spikesHit += 1;
        ui->notes.runnerValue = runnerValueAfter;
        if (runnerValueAfter < 2) ui->notes.loss = AttemptNotes::Loss::Spikes;
    }
}

void LvlUI::NoteBossFight(int troop, Color plate) {
    LvlUI* ui = Screens();
    if (!ui) return;
    ui->notes.reachedBoss = true;
    ui->notes.troop = troop;
    ui->notes.troopPlate = plate;
    // The level's gold coins, taken or not (a taken one is hidden): the next level is not built yet.
    ui->notes.coinsOnTrack = ui->notes.coinsTaken = 0;
    for (Component* c : World::Current().FindObjectsOfType(TypeOf<Pickup>(), true)) {
        const auto* pickup = static_cast<const Pickup*>(c);
        if (pickup->coins <= 0) continue;
        ui->notes.coinsOnTrack += 1;
        ui->notes.coinsTaken += pickup->Taken();
    }
}

void LvlUI::NoteBossLoss(int healthLeft) {
    if (LvlUI* ui = Screens()) {
        ui->notes.loss = AttemptNotes::Loss::Boss;
        ui->notes.bossLeft = healthLeft;
    }
}

int LvlUI::StarsEarned() const {
    int stars = 1;  // the level is won
    stars += notes.spikesHit == 0;
    stars += notes.coinsOnTrack <= 0 || float(notes.coinsTaken) >= coinShareForStar * float(notes.coinsOnTrack) - 1e-4f;
    return stars;
}

void LvlUI::WriteStars() {
    const bool lit[3] = {
        true, notes.spikesHit == 0,
        notes.coinsOnTrack <= 0 || float(notes.coinsTaken) >= coinShareForStar * float(notes.coinsOnTrack) - 1e-4f};
    const std::string label[3] = {
        notes.reachedBoss ? "Boss beaten" : "Finished",
        notes.spikesHit == 0   ? "No spikes"
        : notes.spikesHit == 1 ? "Spiked once"
                               : "Spiked " + std::to_string(notes.spikesHit) + "x",
        std::to_string(notes.coinsTaken) + "/" + std::to_string(notes.coinsOnTrack) + " coins"};
    for (size_t i = 0; i < stars.size() && i < 3; ++i)
        if (stars[i]) stars[i]->color = lit[i] ? starOnColor : starOffColor;
    for (size_t i = 0; i < starLabels.size() && i < 3; ++i)
        if (starLabels[i]) {
            starLabels[i]->text = label[i];
            starLabels[i]->color = lit[i] ? starLabelOnColor : starLabelOffColor;
        }
}

void LvlUI::WriteFailCard() {
    using Loss = AttemptNotes::Loss;
    const AttemptNotes& n = notes;
    std::string reason, detail, plate, caption;
    Color plateColor{1, 1, 1, 1};
    switch (n.loss) {
        case Loss::Enemy:
            reason = "Knocked down by " + std::to_string(n.enemyValue);
            detail = "You were " + std::to_string(n.runnerValue) +
                     ": bigger numbers knock you down. Punch smaller ones, merge with equal ones.";
            plate = std::to_string(n.enemyValue);
            plateColor = n.enemyPlate;
            break;
        case Loss::Spikes:
            reason = "Spikes halved you to " + std::to_string(n.runnerValue);
            detail = "Spikes halve your number: at 2, steer round them.";
            plate =
                "\u00F7"
                "2";
            plateColor = {0.88f, 0.3f, 0.3f, 1};
            break;
        case Loss::Boss:
            reason = "The boss had " + std::to_string(n.bossLeft) + " left";
            detail = n.troop > 0 ? "Your troop of " + std::to_string(n.troop) + " fell " + std::to_string(n.bossLeft) +
                                       " short: reach the boss with a bigger number."
                                 : "No troop reached it: come with more than 2.";
            plate = std::to_string(n.troop);
            caption = "your troop";
            plateColor = n.troopPlate;
            break;
        case Loss::None:
            reason = "Try again";
            detail = "Punch smaller numbers, merge with equal ones, keep clear of bigger ones.";
            break;
    }
    SetText(failReason, reason);
    SetText(failDetail, detail);
    if (failPlate) {
        failPlate->gameObject().SetActive(!plate.empty());
        failPlate->color = plateColor;
    }
    SetText(failPlateNumber, plate);
    SetText(failPlateCaption, caption);
    if (lostCoins) {
        // The coins of a lost level are dropped at the restart: said as lost, not shown as earned.
        const int coins = FindObjectOfType<Money>() ? FindObjectOfType<Money>()->moneyCollectedThisLevel : 0;
        lostCoins->gameObject().SetActive(coins > 0);
        lostCoins->text = "\u2212" + std::to_string(coins) + (coins == 1 ? " coin" : " coins");
    }
}

void LvlUI::ShowLevelFailed() {
    WriteFailCard();
    NewSequence().Append(Tweens::Scale(lvlRestartButton->transform(), 1.2f, 0.5f).SetEase(Ease::InSine));
    GrowPanel(failedPanel.Get());
    onLevelFailedShown.InvokeFrom(this, "onLevelFailedShown");
}

void LvlUI::ShowStartHint() {
    // Without a hint the runner must keep its control, as there would be nothing to tap to give it
    // back.
    if (!startHint) return;
    startHint->SetActive(true);
    InstanceOf<PlayerControl>().isPlayerControlActive = false;
}

// activeInHierarchy also counts the parents, so a screen under an inactive parent is not showing.
bool LvlUI::IsStartScreenShowing() const {
    return (tutorial && tutorial->activeInHierarchy()) || (startHint && startHint->activeInHierarchy());
}

// These buttons are hidden by scale and not by deactivation, so the scale is what tells. It turns
// true when the button starts to grow, about 2 s into a win or 1 s into a loss, and false again
// with LvlUIInit.
bool LvlUI::IsResultScreenShowing() const {
    auto grown = [](const Ref<Button>& b) { return b && b->transform().localScale().x > 0; };
    return grown(lvlCompleteButton) || grown(lvlRestartButton);
}

// Serves both start screens, so it hides both, whichever one was up. It also undoes the hold that
// ShowStartHint put on the runner.
void LvlUI::HideTutorial() {
    tutorial->SetActive(false);
    if (startHint) startHint->SetActive(false);
    PlayerControl& runner = InstanceOf<PlayerControl>();
    runner.isPlayerControlActive = true;
    // A static count, so it is not tied to one attacker and is set back here as the run begins.
    Attacker::attackersAmount = 0;
    runner.isItFirstStart = false;
}

// ---- Buttons ----

void LvlUI::ContinueToNextLevel() {
    // The reset comes second, so it also clears an opening sequence started during this call.
    // RestartThisLvl keeps the same order.
    InstanceOf<LevelManager>().ContinueWin();
    LvlUIInit();
}

void LvlUI::RestartThisLvl() {
    InstanceOf<LevelManager>().RestartAfterLose();
    LvlUIInit();
}

// Reports the first missing element only. The cards and startHint are left out because their uses
// here test for null.
std::string LvlUI::Validate() const {
    if (!levelComplete) return "levelComplete is not set (the level-complete title)";
    if (!lvlCompleteButton) return "lvlCompleteButton is not set (the continue button)";
    if (!lvlRestartButton) return "lvlRestartButton is not set (the restart button)";
    if (!tutorial) return "tutorial is not set (the first-start tutorial screen)";
    if (!coinTextModule) return "coinTextModule is not set (the coin panel)";
    if (!collectedCoinsText) return "collectedCoinsText is not set (the coin counter)";
    return "";
}

void LvlUI::Reflect(TypeBuilder<LvlUI>& t) {
    t.Field("levelComplete", &LvlUI::levelComplete)
        .Field("lvlCompleteButton", &LvlUI::lvlCompleteButton)
        .Field("lvlRestartButton", &LvlUI::lvlRestartButton)
        .Field("tutorial", &LvlUI::tutorial)
        .Field("startHint", &LvlUI::startHint)
        .Field("coinTextModule", &LvlUI::coinTextModule)
        .Field("collectedCoinsText", &LvlUI::collectedCoinsText)
        .Field("confetti", &LvlUI::confetti)
        .Field("completePanel", &LvlUI::completePanel)
        .Field("failedPanel", &LvlUI::failedPanel)
        .Field("failReason", &LvlUI::failReason)
        .Field("failDetail", &LvlUI::failDetail)
        .Field("failPlate", &LvlUI::failPlate)
        .Field("failPlateNumber", &LvlUI::failPlateNumber)
        .Field("failPlateCaption", &LvlUI::failPlateCaption)
        .Field("lostCoins", &LvlUI::lostCoins)
        .Field("stars", &LvlUI::stars)
        .Field("starLabels", &LvlUI::starLabels)
        .Field("starOnColor", &LvlUI::starOnColor)
        .Field("starOffColor", &LvlUI::starOffColor)
        .Field("starLabelOnColor", &LvlUI::starLabelOnColor)
        .Field("starLabelOffColor", &LvlUI::starLabelOffColor)
        .Field("coinShareForStar", &LvlUI::coinShareForStar)
        .Field("onLevelCompleteShown", &LvlUI::onLevelCompleteShown)
        .Field("onLevelFailedShown", &LvlUI::onLevelFailedShown)
        .Method("LvlUIInit", &LvlUI::LvlUIInit)
        .Method("ShowLevelComplete", &LvlUI::ShowLevelComplete)
        .Method("ShowLevelFailed", &LvlUI::ShowLevelFailed)
        .Method("HideTutorial", &LvlUI::HideTutorial)
        .Method("ShowStartHint", &LvlUI::ShowStartHint)
        .Method("ContinueToNextLevel", &LvlUI::ContinueToNextLevel)
        .Method("RestartThisLvl", &LvlUI::RestartThisLvl)
        .Method("SetLevelCompletedText", &LvlUI::SetLevelCompletedText)
        .Method("DisableCoins", &LvlUI::DisableCoins);
}

}  // namespace twofold

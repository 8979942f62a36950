/*
 * Boils the scene down to one of three modes every frame and touches the cursor only when that
 * mode differs from the last one entered, so a gesture is started once and then left to loop. The
 * start screen outranks a running player. Closed is the initial mode, so a scene that begins
 * closed makes no call on the cursor at all.
 */
#include "game/tutorial/TutorialDirector.h"

#include "game/player/PlayerControl.h"
#include "game/ui/LvlUI.h"

namespace twofold {

TutorialDirector::Mode TutorialDirector::Wanted() {
    // An empty reference is looked up again at each call, so a screen or runner that appears later
    // is still picked up.
    if (!screens_) screens_ = FindObjectOfType<LvlUI>();
    if (!runner_) runner_ = FindObjectOfType<PlayerControl>();
    if (LvlUI* ui = screens_.Get(); ui && ui->IsStartScreenShowing()) return Mode::Screen;
    if (PlayerControl* runner = runner_.Get(); hintsWhileRunning && runner && runner->isPlayerControlActive)
        return Mode::Running;
    return Mode::Closed;
}

void TutorialDirector::Update() {
    Mode wanted = Wanted();
    if (wanted != mode_) Enter(wanted);
}

void TutorialDirector::Enter(Mode mode) {
    mode_ = mode;
    TutorialCursor& hand = *cursor;
    switch (mode) {
        case Mode::Screen:
            hand.ActivateTutorial();
            hand.StartTutorial(screenKind);
            break;
        case Mode::Running:
            hand.ActivateTutorial();
            // This has to follow ActivateTutorial, which puts the index back to 0; the repeat
            // routine would otherwise bring back the click tutorial.
            hand.tutorialIndex = idleKind;
            hand.StartRepeatTutorial();
            break;
        case Mode::Closed: hand.DeactivateTutorial(); break;
    }
}

std::string TutorialDirector::Validate() const {
    if (!cursor) return "cursor must be set (the TutorialCursor to direct)";
    if (screenKind < 0 || screenKind > TutorialCursor::kRightLeft || idleKind < 0 ||
        idleKind > TutorialCursor::kRightLeft)
        return "screenKind and idleKind must be tutorial kinds 0 to 6";
    return "";
}

void TutorialDirector::Reflect(TypeBuilder<TutorialDirector>& t) {
    t.Field("cursor", &TutorialDirector::cursor)
        .Field("screenKind", &TutorialDirector::screenKind)
        .Field("idleKind", &TutorialDirector::idleKind)
        .Field("hintsWhileRunning", &TutorialDirector::hintsWhileRunning);
}

}  // namespace twofold

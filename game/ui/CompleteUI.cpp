/*
 * Plays the opening of a star-rating screen as one tween sequence and closes it by putting its
 * elements back to scale 0. LevelComplete fills the summary, then builds seq; Pop adds to that
 * same seq, so the order of the calls is the order on screen. ButtonFunction stops seq before
 * hiding anything, then reports to the game manager.
 */
#include "game/ui/CompleteUI.h"

#include <algorithm>

#include "game/core/GameManagerBase.h"
#include "game/track/Money.h"
#include "game/track/PlayerResources.h"

namespace twofold {

namespace {
constexpr Vector3 kHidden{0, 0, 0};
constexpr float kStep = 0.25f;
}  // namespace

// Both steps are appended, so each pop takes 0.5 s and the next one waits for it.
void CompleteUI::Pop(Transform& element) {
    seq.Append(Tweens::Scale(element, 1.5f, kStep)).Append(Tweens::Scale(element, 1.f, kStep).SetEase(Ease::InSine));
}

namespace {
// The search resumes at the replaced spot; it ends because a number's digits can't contain a token
// such as "{0}".
void Replace(std::string& text, const std::string& token, int value) {
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at))
        text.replace(at, token.size(), std::to_string(value));
}
}  // namespace

void CompleteUI::LevelComplete() {
    if (Text* label = summary.Get()) {
        const auto* count = FindObjectOfType<PlayerResources>();
        const auto* money = FindObjectOfType<Money>();
        std::string text = summaryFormat;
        // A scene without the component shows 0.
        Replace(text, "{0}", count ? count->resourceQuantity : 0);
        Replace(text, "{1}", money ? money->moneyCollectedThisLevel : 0);
        label->text = text;
    }
    // Opening again while a sequence runs would otherwise leave two of them scaling the same
    // elements.
    seq.Kill();
    seq = Tweens::Sequence().SetTarget(this);
    seq.Append(Tweens::Scale(background->transform(), 1.f, kStep));
    Pop(levelComplete->transform());
    // The clamped value is kept in the field and bounds both loops: 5 with three stars becomes 3,
    // and -1 becomes 0.
    starsQuantity = std::clamp(starsQuantity, 0, int(stars.size()));
    for (int i = 0; i < starsQuantity; ++i) Pop(At(stars, i)->transform());
    for (int i = 0; i < starsQuantity; ++i) {
        Tween shake =
            Tweens::ShakeRotation(At(stars, i)->transform(), 1.f, {0, 0, 40}, 10, 90, true).SetEase(Ease::InCirc);
        // The first shake waits for the last pop and the others start with it. With three stars
        // the shake runs from 2.25 to 3.25 s; with none, the button follows the banner directly.
        if (i == 0) seq.Append(shake);
        else seq.Join(shake);
    }
    Pop(next->transform());
}

void CompleteUI::PlayConfetti() {
    for (auto& burst : confetti) burst->Play();
}

void CompleteUI::ButtonFunction() {
    // Killed before the scales are reset, or the remaining steps would grow the elements again.
    seq.Kill();
    Tweens::Kill(next.Get());
    Tweens::Kill(&next->transform());
    levelComplete->transform().SetLocalScale(kHidden);
    background->transform().SetLocalScale(kHidden);
    for (auto& star : stars) star->transform().SetLocalScale(kHidden);
    next->transform().SetLocalScale(kHidden);
    InstanceOf<GameManagerBase>().LevelCompleted();
}

std::string CompleteUI::Validate() const {
    if (!background) return "background is not set";
    if (!levelComplete) return "levelComplete is not set (the banner)";
    if (!next) return "next is not set (the continue button)";
    for (size_t i = 0; i < stars.size(); ++i)
        if (!stars[i]) return "stars[" + std::to_string(i) + "] is not set";
    return "";
}

void CompleteUI::Reflect(TypeBuilder<CompleteUI>& t) {
    t.Field("background", &CompleteUI::background)
        .Field("next", &CompleteUI::next)
        .Field("starsBackground", &CompleteUI::starsBackground)
        .Field("stars", &CompleteUI::stars)
        .Field("levelComplete", &CompleteUI::levelComplete)
        .Field("starsQuantity", &CompleteUI::starsQuantity)
        .Field("confetti", &CompleteUI::confetti)
        .Field("summary", &CompleteUI::summary)
        .Field("summaryFormat", &CompleteUI::summaryFormat)
        .Method("LevelComplete", &CompleteUI::LevelComplete)
        .Method("PlayConfetti", &CompleteUI::PlayConfetti)
        .Method("ButtonFunction", &CompleteUI::ButtonFunction);
}

}  // namespace twofold

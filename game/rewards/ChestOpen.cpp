#include "game/rewards/ChestOpen.h"

#include "engine/audio/Audio.h"
#include "game/audio/GameSounds.h"
#include "game/rewards/ItemLook.h"
#include "game/rewards/PlayerInventory.h"
#include "game/ui/TitleSlide.h"

namespace twofold {

void ChestOpen::OnEnable() { HeadlineAnimation(); }

void ChestOpen::HeadlineAnimation() {
    Transform& title = headline->transform();
    // Ends a slide that may still be running, so that two sequences never move the same title.
    headlineSeq.Kill();
    headlineSeq = SlideTitleIn(title, headlinePos, this);
}

void ChestOpen::HeadlineToDeffault() {
    // The slide has to end before the position is set, or its next update would overwrite it.
    headlineSeq.Kill();
    headline->transform().SetLocalPosition(headlineDeffaultPos);
}

void ChestOpen::OpenChest() {
    BlockExitButton();
    // Blocks a second tap from starting the opening again; ChestToDefault makes the button usable
    // once more.
    chestButtonOpen->interactable = false;
    Transform& body = chest->transform();
    const Vector3 scale = body.localScale();
    openSeq.Kill();
    // The elastic lid is nearly up a tenth of the way into its turn: the item comes out then.
    const float lidStarts = 2 * scalingTime;
    // With scalingTime 0.2 and openTime 1, the squash ends at 0.4 s, where the light comes on and
    // the lid starts, and the reward appears at 0.5 s while the lid is still turning.
    openSeq =
        Tweens::Sequence()
            .Append(Tweens::Scale(body, scale - scaleForceChanges, scalingTime).SetEase(Ease::InQuad))
            .Append(Tweens::Scale(body, scale, scalingTime).SetEase(Ease::InQuad))
            .AppendCallback([this] { TurnLightOn(); })
            .Append(
                Tweens::LocalRotate(chestCover->transform(), chestCoverRotation, openTime).SetEase(Ease::OutElastic))
            .InsertCallback(lidStarts + 0.1f * openTime, [this] { RevealReward(); })
            .SetTarget(this);
}

void ChestOpen::TurnLightOn() {
    insideLight->SetEnabled(true);
    treasureRays->Play();
    Audio::Play(openSound);
    Buzz(Feel::Reward);
}

void ChestOpen::RevealReward() {
    // The item is looked up at the moment of the reveal, so the grant must have been made by then.
    // With no item the method leaves early: nothing is shown and the open button is not swapped
    // for the collect button.
    GameObject* item = InstanceOf<PlayerInventory>().LastGrantedItem();
    if (!item) return;
    if (collectButton) {
        chestButtonOpen->gameObject().SetActive(false);
        collectButton->SetActive(true);
    }
    if (rewardImage) {
        // An item without an ItemLook leaves the sprite as it was, yet the image is still shown.
        if (const ItemLook* look = item->GetComponent<ItemLook>()) rewardImage->sprite = look->icon;
        Transform& t = rewardImage->transform();
        // The reveal tweens are tagged with this transform, so this stops those of an earlier
        // reveal before the start position and scale are set.
        Tweens::Kill(&t);
        t.SetLocalPosition(rewardInsidePos);
        t.SetLocalScale(Vector3{0.2f, 0.2f, 1});
        rewardImage->gameObject().SetActive(true);
        Tweens::LocalMove(t, rewardShownPos, revealTime).SetEase(Ease::OutBack).SetTarget(&t);
        Tweens::Scale(t, Vector3{1, 1, 1}, revealTime).SetEase(Ease::OutBack).SetTarget(&t);
    }
    if (rewardName) {
        rewardName->text = InstanceOf<PlayerInventory>().LastGrantText();
        rewardName->gameObject().SetActive(true);
    }
}

void ChestOpen::ChestToDefault() {
    openSeq.Kill();
    chestCover->transform().SetLocalRotation(Quaternion(1, 0, 0, 0));
    chestButtonOpen->interactable = true;
    insideLight->SetEnabled(false);
    treasureRays->Stop();
    if (rewardImage) {
        // Killing openSeq does not reach the reveal tweens, which are not part of it. Without this
        // line they would go on moving the image after its reset.
        Tweens::Kill(&rewardImage->transform());
        rewardImage->transform().SetLocalPosition(rewardInsidePos);
        rewardImage->gameObject().SetActive(false);
    }
    if (rewardName) rewardName->gameObject().SetActive(false);
    if (collectButton) {
        collectButton->SetActive(false);
        chestButtonOpen->gameObject().SetActive(true);
    }
}

void ChestOpen::BlockExitButton() {
    exitButton->interactable = false;
    // A delay left from an earlier opening would otherwise run out first and free the exit button
    // too soon.
    StopCoroutine(exitDelay);
    exitDelay = StartCoroutine(ButtonActivationDelay(OpeningSeconds()));
}

Routine ChestOpen::ButtonActivationDelay(float seconds) {
    co_await Wait(seconds);
    exitButton->interactable = true;
}

std::string ChestOpen::Validate() const {
    // Zero is accepted, and one message covers all three durations, so it does not tell which of
    // them is negative.
    if (scalingTime < 0 || openTime < 0 || revealTime < 0)
        return "scalingTime, openTime, revealTime: cannot be negative";
    return "";
}

void ChestOpen::Reflect(TypeBuilder<ChestOpen>& t) {
    using Self = ChestOpen;
    t.Field("chestCover", &Self::chestCover)
        .Field("openSound", &Self::openSound)
        .Names("sound")
        .Field("chest", &Self::chest)
        .Field("insideLight", &Self::insideLight)
        .Field("treasureRays", &Self::treasureRays)
        .Field("exitButton", &Self::exitButton)
        .Field("headline", &Self::headline)
        .Field("headlinePos", &Self::headlinePos)
        .Field("headlineDeffaultPos", &Self::headlineDeffaultPos)
        .Field("chestButtonOpen", &Self::chestButtonOpen)
        .Field("chestCoverRotation", &Self::chestCoverRotation)
        .Field("scaleForceChanges", &Self::scaleForceChanges)
        .Field("scalingTime", &Self::scalingTime)
        .Field("openTime", &Self::openTime)
        .Field("rewardImage", &Self::rewardImage)
        .Field("rewardName", &Self::rewardName)
        .Field("collectButton", &Self::collectButton)
        .Field("rewardInsidePos", &Self::rewardInsidePos)
        .Field("rewardShownPos", &Self::rewardShownPos)
        .Field("revealTime", &Self::revealTime)
        .Method("OpenChest", &Self::OpenChest)
        .Method("ChestToDefault", &Self::ChestToDefault)
        .Method("HeadlineToDeffault", &Self::HeadlineToDeffault);
}

}  // namespace twofold

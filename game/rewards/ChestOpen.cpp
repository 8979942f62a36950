#include "game/rewards/ChestOpen.h"

#include "engine/audio/Audio.h"
#include "game/rewards/ItemLook.h"
#include "game/rewards/PlayerInventory.h"
#include "game/ui/TitleSlide.h"

namespace twofold {

void ChestOpen::OnEnable() { HeadlineAnimation(); }

void ChestOpen::HeadlineAnimation() {
    Transform& title = headline->transform();
    headlineSeq.Kill();
    headlineSeq = SlideTitleIn(title, headlinePos, this);
}

void ChestOpen::HeadlineToDeffault() {
    headlineSeq.Kill();
    headline->transform().SetLocalPosition(headlineDeffaultPos);
}

void ChestOpen::OpenChest() {
    BlockExitButton();
    chestButtonOpen->interactable = false;
    Transform& body = chest->transform();
    const Vector3 scale = body.localScale();
    openSeq.Kill();
    openSeq =
        Tweens::Sequence()
            .Append(Tweens::Scale(body, scale - scaleForceChanges, scalingTime).SetEase(Ease::InQuad))
            .Append(Tweens::Scale(body, scale, scalingTime).SetEase(Ease::InQuad))
            .AppendCallback([this] { TurnLightOn(); })
            .Append(
                Tweens::LocalRotate(chestCover->transform(), chestCoverRotation, openTime).SetEase(Ease::OutElastic))
            .SetTarget(this);
}

void ChestOpen::ShowBody(const Sprite& sprite) {
    if (!sprite) return;
    if (auto* picture = chest->GetComponent<Image>()) picture->sprite = sprite;
}

void ChestOpen::TurnLightOn() {
    ShowBody(openSprite);
    insideLight->SetEnabled(true);
    treasureRays->Play();
    Audio::Play(openSound);
    GameObject* item = InstanceOf<PlayerInventory>().LastGrantedItem();
    if (!item) return;
    if (collectButton) {
        chestButtonOpen->gameObject().SetActive(false);
        collectButton->SetActive(true);
    }
    if (rewardImage) {
        if (const ItemLook* look = item->GetComponent<ItemLook>()) rewardImage->sprite = look->icon;
        rewardImage->gameObject().SetActive(true);
    }
    if (rewardName) {
        rewardName->text = item->name;
        rewardName->gameObject().SetActive(true);
    }
}

void ChestOpen::ChestToDefault() {
    openSeq.Kill();
    chestCover->transform().SetLocalRotation(Quaternion(1, 0, 0, 0));
    ShowBody(closedSprite);
    chestButtonOpen->interactable = true;
    insideLight->SetEnabled(false);
    treasureRays->Stop();
    if (rewardImage) rewardImage->gameObject().SetActive(false);
    if (rewardName) rewardName->gameObject().SetActive(false);
    if (collectButton) {
        collectButton->SetActive(false);
        chestButtonOpen->gameObject().SetActive(true);
    }
}

void ChestOpen::BlockExitButton() {
    exitButton->interactable = false;
    StopCoroutine(exitDelay);
    exitDelay = StartCoroutine(ButtonActivationDelay(OpeningSeconds()));
}

Routine ChestOpen::ButtonActivationDelay(float seconds) {
    co_await Wait(seconds);
    exitButton->interactable = true;
}

std::string ChestOpen::Validate() const {
    if (scalingTime < 0 || openTime < 0) return "scalingTime, openTime: cannot be negative";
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
        .Field("closedSprite", &Self::closedSprite)
        .Field("openSprite", &Self::openSprite)
        .Field("scaleForceChanges", &Self::scaleForceChanges)
        .Field("scalingTime", &Self::scalingTime)
        .Field("openTime", &Self::openTime)
        .Field("rewardImage", &Self::rewardImage)
        .Field("rewardName", &Self::rewardName)
        .Field("collectButton", &Self::collectButton)
        .Method("OpenChest", &Self::OpenChest)
        .Method("ChestToDefault", &Self::ChestToDefault)
        .Method("HeadlineToDeffault", &Self::HeadlineToDeffault);
}

}  // namespace twofold

#include "game/rewards/RewardReveal.h"

#include "engine/audio/Audio.h"
#include "engine/tween/Tween.h"
#include "game/rewards/ItemLook.h"
#include "game/rewards/PlayerInventory.h"
#include "game/rewards/Wardrobe.h"

namespace twofold {

void RewardReveal::Show() {
    GameObject* item = InstanceOf<PlayerInventory>().LastGrantedItem();
    if (!item) return;
    shown_ = item;
    if (picture)
        if (const ItemLook* look = item->GetComponent<ItemLook>()) picture->sprite = look->icon;
    if (itemName) itemName->text = InstanceOf<PlayerInventory>().LastGrantText();
    panel->SetActive(true);
    Transform& t = panel->transform();
    // Over everything on its screen, also what the screen moved to its end since it was built
    // (the wheel's pointer and spin button are lifted out of the wheel while it grows in).
    t.SetAsLastSibling();
    Tweens::Kill(&t);
    t.SetLocalScale({0.2f, 0.2f, 0.2f});
    Tweens::Scale(t, 1.f, 0.35f).SetEase(Ease::OutBack).SetTarget(&t);
    if (!sound.empty()) Audio::Play(sound);
}

void RewardReveal::Wear() {
    if (GameObject* item = shown_.Get())
        if (auto* wardrobe = FindObjectOfType<Wardrobe>()) wardrobe->Wear(item);
    Collect();
}

void RewardReveal::Collect() {
    Tweens::Kill(&panel->transform());
    panel->SetActive(false);
}

std::string RewardReveal::Validate() const { return panel ? "" : "panel is not set (the reveal's panel)"; }

void RewardReveal::Reflect(TypeBuilder<RewardReveal>& t) {
    t.Field("panel", &RewardReveal::panel)
        .Field("picture", &RewardReveal::picture)
        .Field("itemName", &RewardReveal::itemName)
        .Field("sound", &RewardReveal::sound)
        .Names("sound")
        .Method("Show", &RewardReveal::Show)
        .Method("Wear", &RewardReveal::Wear)
        .Method("Collect", &RewardReveal::Collect);
}

}  // namespace twofold

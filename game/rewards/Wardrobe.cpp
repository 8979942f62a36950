#include "game/rewards/Wardrobe.h"

#include "engine/audio/Audio.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "engine/graphics/Trail.h"
#include "engine/storage/Preferences.h"
#include "game/player/PlayerControl.h"
#include "game/rewards/ItemLook.h"
#include "game/rewards/ItemStorage.h"
#include "game/rewards/PlayerInventory.h"

namespace twofold {

namespace {
struct Fit {
    PrimitiveMesh mesh;
    Vector3 position;
    Vector3 scale;
};
// Where each kind sits on a runner of scale 1 (feet at 0, the head's top near 1.4).
Fit FitFor(ItemKind kind) {
    switch (kind) {
        case ItemKind::Hat: return {PrimitiveMesh::Cone, {0, 1.42f, 0}, {0.42f, 0.32f, 0.42f}};
        case ItemKind::Shoes: return {PrimitiveMesh::RoundedBox, {0, 0.05f, 0.04f}, {0.5f, 0.1f, 0.34f}};
        case ItemKind::Trail: return {PrimitiveMesh::Sphere, {0, 0.6f, -0.2f}, {0.05f, 0.05f, 0.05f}};
        case ItemKind::Outfit:
        default: return {PrimitiveMesh::RoundedBox, {0, 0.78f, 0}, {0.56f, 0.42f, 0.36f}};
    }
}
}  // namespace

int Wardrobe::SavedWornId() { return Preferences::GetInt(WORN_ITEM_KEY); }

GameObject* Wardrobe::WornItem() const { return worn.Get(); }

void Wardrobe::Start() {
    PlayerInventory& inventory = InstanceOf<PlayerInventory>();
    const int id = SavedWornId();
    if (id != 0 && inventory.CheckAccessItemInf(id)) {
        worn = inventory.ItemById(id);
    } else if (id != 0) {
        Preferences::DeleteKey(WORN_ITEM_KEY);  // locked again since (an item list change, a reset)
    }
    ApplyToRunner();
    RenewView();
}

void Wardrobe::Update() {
    if (worn && !dressing && Time::frameCount % 30 == 0) ApplyToRunner();
}

void Wardrobe::Wear(Ref<GameObject> item) {
    if (!item) return;
    const int id = ItemStorage::ItemId(item.Get());
    if (!InstanceOf<PlayerInventory>().CheckAccessItemInf(id)) {
        Log::Info("Wardrobe - Not owned: " + item->name);
        return;
    }
    worn = item;
    Preferences::SetInt(WORN_ITEM_KEY, id);
    Log::Info("Wardrobe - Wearing: " + item->name);
    Audio::Play(wearSound);
    ApplyToRunner();
    RenewView();
}

void Wardrobe::TakeOff() {
    worn.Reset();
    Preferences::DeleteKey(WORN_ITEM_KEY);
    ApplyToRunner();
    RenewView();
}

void Wardrobe::RenewView() {
    PlayerInventory& inventory = InstanceOf<PlayerInventory>();
    for (size_t i = 0; i < outfits.size(); ++i) {
        const bool owned = inventory.CheckAccessItemInf(ItemStorage::ItemId(outfits[i].Get()));
        const bool isWorn = outfits[i] && outfits[i] == worn;
        if (i < wearButtons.size() && wearButtons[i]) wearButtons[i]->interactable = owned && !isWorn;
        if (i < wearLabels.size() && wearLabels[i]) wearLabels[i]->text = isWorn ? "WORN" : owned ? "WEAR" : "LOCKED";
    }
    const ItemLook* look = worn ? worn->GetComponent<ItemLook>() : nullptr;
    if (wornIcon) {
        wornIcon->gameObject().SetActive(look != nullptr);
        if (look) {
            wornIcon->sprite = look->icon;
            wornIcon->color = look->tint;
        }
    }
    if (wornName) wornName->text = worn ? worn->name : "Nothing worn";
}

void Wardrobe::ApplyToRunner() {
    if (GameObject* old = dressing.Get()) World::Current().Destroy(old);
    dressing.Reset();
    const ItemLook* look = worn ? worn->GetComponent<ItemLook>() : nullptr;
    if (!look) return;
    // Looked up, not Singleton<PlayerControl>: a scene without a runner must not get an empty one.
    auto* runner = static_cast<PlayerControl*>(World::Current().FindObjectOfType(TypeOf<PlayerControl>()));
    if (!runner) return;
    Transform* body = &runner->transform();
    if (auto* skin = runner->GetComponentInChildren<SkinnedMeshRenderer>()) body = &skin->transform();
    GameObject* piece = World::Current().CreateObject("Worn " + worn->name, body);
    const Fit fit = FitFor(look->kind);
    piece->transform().SetLocalPosition(fit.position);
    piece->transform().SetLocalScale(fit.scale);
    auto* mesh = piece->AddComponent<MeshRenderer>();
    mesh->mesh = fit.mesh;
    mesh->material.color = look->tint;
    if (look->kind == ItemKind::Trail) {
        auto* trail = piece->AddComponent<Trail>();
        trail->startColor = look->tint;
        trail->endColor = Color{look->tint.r, look->tint.g, look->tint.b, 0};
        trail->width = 0.35f;
    }
    dressing = piece;
}

void Wardrobe::Reflect(TypeBuilder<Wardrobe>& t) {
    t.Field("outfits", &Wardrobe::outfits)
        .Field("wearSound", &Wardrobe::wearSound)
        .Field("wearButtons", &Wardrobe::wearButtons)
        .Field("wearLabels", &Wardrobe::wearLabels)
        .Field("wornIcon", &Wardrobe::wornIcon)
        .Field("wornName", &Wardrobe::wornName)
        .Method("Wear", &Wardrobe::Wear)
        .Method("TakeOff", &Wardrobe::TakeOff)
        .Method("RenewView", &Wardrobe::RenewView);
}

}  // namespace twofold

/*
 * Holds the worn item both as a live reference and as a saved identifier, and draws it on the
 * runner and on the shop screen. Start rebuilds the reference from the saved identifier; Wear and
 * TakeOff change both together, then redraw the runner and the buttons. Drawing on the runner
 * tears down the previous look and builds the current one from nothing, so it can be repeated at
 * any moment. Ownership is asked of PlayerInventory each time it matters and is not kept here.
 */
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

int Wardrobe::SavedWornId() { return Preferences::GetInt(WORN_ITEM_KEY); }

GameObject* Wardrobe::WornItem() const { return worn.Get(); }

// Settles `worn` first, because both calls at the end read it. A saved 0 counts as no item and
// skips both branches.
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
    // `dressing` stays empty until ApplyToRunner has found a runner and built a piece, so this
    // keeps trying for a runner that appears after Start. The modulus limits the scene search to
    // frames 30, 60, 90 and so on.
    if (worn && !dressing && Time::frameCount % 30 == 0) ApplyToRunner();
}

// A null or unowned item is refused before anything changes, so the previous item stays worn and
// saved.
void Wardrobe::Wear(Ref<GameObject> item) {
    if (!item) return;
    const int id = ItemStorage::ItemId(item.Get());
    if (!InstanceOf<PlayerInventory>().CheckAccessItemInf(id)) {
        Log::Info("Wardrobe - Not owned: " + item->name);
        return;
    }
    worn = item;
    // Must change together with `worn`: Start restores the item from this number alone.
    Preferences::SetInt(WORN_ITEM_KEY, id);
    Log::Info("Wardrobe - Wearing: " + item->name);
    Audio::Play(wearSound);
    ApplyToRunner();
    RenewView();
}

// With `worn` empty, ApplyToRunner only removes the old piece and clears the skin.
void Wardrobe::TakeOff() {
    worn.Reset();
    Preferences::DeleteKey(WORN_ITEM_KEY);
    ApplyToRunner();
    RenewView();
}

void Wardrobe::RenewView() {
    PlayerInventory& inventory = InstanceOf<PlayerInventory>();
    // The lists are matched by index and `outfits` sets the count; a shorter or partly empty
    // button or label list is tolerated.
    for (size_t i = 0; i < outfits.size(); ++i) {
        const bool owned = inventory.CheckAccessItemInf(ItemStorage::ItemId(outfits[i].Get()));
        // The first test matters when nothing is worn: an empty slot would otherwise equal the
        // empty `worn` and be labelled as worn.
        const bool isWorn = outfits[i] && outfits[i] == worn;
        if (i < wearButtons.size() && wearButtons[i]) wearButtons[i]->interactable = owned && !isWorn;
        if (i < wearLabels.size() && wearLabels[i]) wearLabels[i]->text = isWorn ? "WORN" : owned ? "WEAR" : "LOCKED";
    }
    // An item without an ItemLook hides the icon, yet its name is still shown below.
    const ItemLook* look = worn ? worn->GetComponent<ItemLook>() : nullptr;
    if (wornIcon) {
        wornIcon->gameObject().SetActive(look != nullptr);
        if (look) {
            wornIcon->sprite = look->icon;
            wornIcon->color = Color::White();  // the picture has the item's own colours
        }
    }
    if (wornName) wornName->text = worn ? worn->name : "Nothing worn";
}

void Wardrobe::ApplyToRunner() {
    // The old piece goes before the runner is looked up, so no early return below can leave it
    // behind.
    if (GameObject* old = dressing.Get()) World::Current().Destroy(old);
    dressing.Reset();
    // Looked up, not Singleton<PlayerControl>: a scene without a runner must not get an empty one.
    auto* runner = static_cast<PlayerControl*>(World::Current().FindObjectOfType(TypeOf<PlayerControl>()));
    if (!runner) return;
    auto* skin = runner->GetComponentInChildren<SkinnedMeshRenderer>();
    const ItemLook* look = worn ? worn->GetComponent<ItemLook>() : nullptr;
    if (skin) {
        // Cleared even when nothing is worn, so the skin holds at most one worn look.
        skin->wear.clear();
        if (look && !look->look.empty()) skin->wear.push_back({look->look, look->tint});
    }
    if (!look) return;
    // What the runner carries besides its skin: a trail behind it, or a marker that it is dressed.
    Transform* body = skin ? &skin->transform() : &runner->transform();
    // Created for every kind of item. For anything but a trail it stays an empty marker, which
    // fills `dressing` and stops Update from dressing the runner again.
    GameObject* piece = World::Current().CreateObject("Worn " + worn->name, body);
    if (look->kind == ItemKind::Trail) {
        piece->transform().SetLocalPosition({0, 0.6f, -0.2f});
        auto* trail = piece->AddComponent<Trail>();
        trail->startColor = look->tint;
        const Color tail = look->trailTail;
        // A tail colour with all four channels at 0 counts as not set, and the trail then fades
        // out in its own tint: tint (1, 0, 0) ends as (1, 0, 0, 0). Opaque black has alpha above 0
        // and is kept.
        const bool ownTail = tail.r > 0 || tail.g > 0 || tail.b > 0 || tail.a > 0;
        trail->endColor = ownTail ? tail : Color{look->tint.r, look->tint.g, look->tint.b, 0};
        trail->minVertexDistance = 0.3f;  // points far enough apart that a sidestep bends it smoothly
        // Room for every stripe of a banded trail; a starry one is a thin glow the stars ride on.
        trail->width = !look->trailBands.empty() ? 0.6f : look->trailMarks != TrailMarks::None ? 0.2f : 0.35f;
        trail->bands = look->trailBands;
        trail->marks = look->trailMarks;
        trail->markColor = look->tint;
        trail->markSize = 0.6f;
        trail->markEvery = 2;
    }
    dressing = piece;
}

void Wardrobe::Reflect(TypeBuilder<Wardrobe>& t) {
    t.Field("outfits", &Wardrobe::outfits)
        .Field("wearSound", &Wardrobe::wearSound)
        .Names("sound")
        .Field("wearButtons", &Wardrobe::wearButtons)
        .Field("wearLabels", &Wardrobe::wearLabels)
        .Field("wornIcon", &Wardrobe::wornIcon)
        .Field("wornName", &Wardrobe::wornName)
        .Method("Wear", &Wardrobe::Wear)
        .Method("TakeOff", &Wardrobe::TakeOff)
        .Method("RenewView", &Wardrobe::RenewView);
}

}  // namespace twofold

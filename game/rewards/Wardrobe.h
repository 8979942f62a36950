#pragma once
// Wardrobe: the player wears one owned item, kept across launches under "WornItemID" (the item's
// identifier). The runner shows it: a hat on the head, a vest over the body, shoes at the feet or
// a trail behind, in the item's tint (ItemLook). An item that is no longer owned is taken off.
//
// The shop screen's wear buttons bind Wear(item); RenewView() refreshes the buttons and labels
// (bound where the shop is shown and after each purchase). Log line: "Wardrobe - Wearing: <name>".
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"

namespace twofold {

class Wardrobe : public Behaviour {
    TF_OBJECT(Wardrobe, Behaviour)
public:
    static constexpr const char* WORN_ITEM_KEY = "WornItemID";

    // ---- Layout fields ----
    std::vector<Ref<GameObject>> outfits;  // items that can be worn
    std::vector<Ref<Button>> wearButtons;  // their wear buttons, same order
    std::vector<Ref<Text>> wearLabels;     // optional: "WEAR", "WORN" or "LOCKED" on each button
    Ref<Image> wornIcon;                   // optional: the worn item's picture
    Ref<Text> wornName;                    // optional: the worn item's name
    std::string wearSound = "item_worn";   // an item is put on (a sound name; "" is silent)

    // ---- Operations ----
    void Wear(Ref<GameObject> item);  // wears an owned item (bound to wear buttons)
    void TakeOff();                   // wears nothing
    void RenewView();                 // buttons, labels and the worn item's picture
    void ApplyToRunner();             // the runner shows the worn item

    // ---- State ----
    GameObject* WornItem() const;  // the worn item, or nullptr
    static int SavedWornId();      // the identifier kept under WORN_ITEM_KEY, 0 if none

    void Start() override;   // takes off what is no longer owned, dresses the runner, RenewView()
    void Update() override;  // dresses a runner that came later (twice a second while undressed)

    static void Reflect(TypeBuilder<Wardrobe>& t);

private:
    Ref<GameObject> worn;      // the worn item's template
    Ref<GameObject> dressing;  // what the runner wears now (a child of its body)
};

}  // namespace twofold

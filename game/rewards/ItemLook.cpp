#include "game/rewards/ItemLook.h"

namespace twofold {

// The icon is checked first, so a bad worth is reported once an icon is set; a worth of 0 is
// valid.
std::string ItemLook::Validate() const {
    if (!icon) return "icon: an item needs a picture";
    return worth < 0 ? "worth: cannot be negative" : "";
}

void ItemLook::Reflect(TypeBuilder<ItemLook>& t) {
    t.Field("icon", &ItemLook::icon)
        .Field("look", &ItemLook::look)
        .Names("look")
        .Field("tint", &ItemLook::tint)
        .Field("kind", &ItemLook::kind)
        .Field("worth", &ItemLook::worth)
        .Field("trailBands", &ItemLook::trailBands)
        .Field("trailMarks", &ItemLook::trailMarks)
        .Field("trailTail", &ItemLook::trailTail);
}

}  // namespace twofold

#include "game/rewards/ItemLook.h"

namespace twofold {

std::string ItemLook::Validate() const { return icon ? "" : "icon: an item needs a picture"; }

void ItemLook::Reflect(TypeBuilder<ItemLook>& t) {
    t.Field("icon", &ItemLook::icon)
        .Field("look", &ItemLook::look)
        .Field("tint", &ItemLook::tint)
        .Field("kind", &ItemLook::kind)
        .Field("trailBands", &ItemLook::trailBands)
        .Field("trailMarks", &ItemLook::trailMarks)
        .Field("trailTail", &ItemLook::trailTail);
}

}  // namespace twofold

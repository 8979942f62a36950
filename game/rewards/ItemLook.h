#pragma once
// ItemLook: how an item looks, on the root of an item prefab (the root's name is the item's
// display name). The reward screens show the icon; the runner wears the look (a piece the
// renderer builds on its body: a hat, an outfit, a cape, shoes) in the tint, or a trail of it.
//
//   { "name": "Red Cap", "components": [ { "type": "ItemLook", "icon": "worn:cap", "look": "cap",
//                                          "tint": "#E84560", "kind": "Hat" } ] }
#include <string>
#include <vector>

#include "engine/graphics/Trail.h"

#include "game/core/Common.h"

namespace twofold {

// What part of the runner an item dresses.
enum class ItemKind { Outfit, Hat, Shoes, Trail };

class ItemLook : public Component {
    TF_OBJECT(ItemLook, Component)
public:
    // ---- Layout fields ----
    Sprite icon;                  // the picture on reward screens (a procedural sprite name)
    std::string look;             // the piece the runner wears (none for a trail)
    Color tint = Color::White();  // the colour of what the runner wears
    ItemKind kind = ItemKind::Outfit;
    int worth = 0;  // coins a reward pays instead when it gives this item to a player who owns it
    // A trail's own look: stripes across it (a rainbow), stars along it (see engine/graphics/Trail.h).
    std::vector<Color> trailBands;
    Color trailTail{0, 0, 0, 0};  // what a trail turns to at its end; all 0: the tint, faded out
    tf::TrailMarks trailMarks = tf::TrailMarks::None;

    std::string Validate() const;  // "" when an icon is named and the worth is not negative

    static void Reflect(TypeBuilder<ItemLook>& t);
};

}  // namespace twofold

template <>
struct tf::EnumInfo<twofold::ItemKind> {
    static std::vector<std::pair<std::string, int>> Entries() {
        return {{"Outfit", 0}, {"Hat", 1}, {"Shoes", 2}, {"Trail", 3}};
    }
};

#pragma once
// ArtNames: the names of the pictures (Sprite) and of the worn looks (WornPiece::look,
// ItemLook::look) that the renderer draws. They live here, not with the drawings, so a layout that
// names a picture or a look nobody draws is caught without the renderer (twofold --check); the
// renderer's tables are checked against these lists when it is compiled.
#include <array>
#include <string_view>

namespace tf::art {

inline constexpr std::array<std::string_view, 32> kSprites{
    "coin",
    "key",
    "chest",
    "chest_open",
    "hand",
    "gem",
    "heart",
    "star",
    "lock",
    "piggy_bank",
    "gift",
    "arrow",
    "check",
    "hat",
    "shirt",
    "shoes",
    "trail",
    "crown",
    "close",
    "play",
    "gear",
    "sparkle",
    "glow",
    "circle",
    "speaker",
    "note",
    "slash",
    "chest_front",
    "chest_hollow",
    "chest_lid_top",
    "chest_lid_front",
    "chest_lid_under",
};

inline constexpr std::array<std::string_view, 16> kLooks{
    "cap",           "cowboy_hat", "crown", "gem_crown",  "wizard_hat",   "shirt",        "lightning_shirt",
    "golden_armor",  "ninja_suit", "cape",  "heart_cape", "sprint_shoes", "rocket_boots", "fire_trail",
    "rainbow_trail", "star_trail",
};

// "worn:<look>" is a picture too: the look's own piece, painted for reward screens.
inline constexpr std::string_view kWornIconPrefix = "worn:";

}  // namespace tf::art

#pragma once
// SpriteArt: the game's pictures, drawn in code (flat vector style with soft shading).
//
// Names: coin, key, chest, chest_open, hand, gem, heart, star, lock, piggy_bank, gift, arrow, check,
// hat, shirt, shoes, trail, crown, close, play, gear, sparkle, glow, circle, speaker, note, slash;
// the mystery chest in pieces that a layout hinges together: chest_front, chest_hollow,
// chest_lid_top, chest_lid_front, chest_lid_under (each drawn for its own width to height).
// White pictures (arrow, check, close, play, gear, sparkle, glow, circle, speaker, note) are meant
// to be tinted.
// "hand" points up with its index finger; its tip (kHandTip) is where a tutorial hand touches.
#include <span>

#include <glm/glm.hpp>
#include <string_view>

#include "render/SpriteCanvas.h"

namespace tf {

class SpriteArt {
public:
    // The fingertip of "hand", as a fraction of the picture from its top left.
    static constexpr glm::vec2 kHandTip{0.31f, 0.08f};

    static std::span<const std::string_view> Names();               // every picture, in atlas order
    static bool Draw(std::string_view name, SpriteCanvas& canvas);  // false for an unknown name
    // Atlas cells a picture spans side by side (the chest's wide pieces take two, to stay sharp).
    static int CellsWide(std::string_view name);
};

}  // namespace tf

#pragma once
// SpriteArt: the game's pictures, drawn in code (flat vector style with soft shading).
//
// Names: coin, key, chest, chest_open, hand, gem, heart, star, lock, piggy_bank, gift, arrow, check,
// hat, shirt, shoes, trail, crown, close, play, gear, sparkle, glow, circle.
// White pictures (arrow, check, close, play, gear, sparkle, glow, circle) are meant to be tinted.
// "hand" points up with its index finger; the fingertip is at (0.40, 0.06) of the picture
// measured from its top left, which is where a tutorial hand should touch.
#include <span>
#include <string_view>

#include "render/SpriteCanvas.h"

namespace tf {

class SpriteArt {
public:
    static std::span<const std::string_view> Names();               // every picture, in atlas order
    static bool Draw(std::string_view name, SpriteCanvas& canvas);  // false for an unknown name
};

}  // namespace tf

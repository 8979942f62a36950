#pragma once
// Image: a rectangle filled with a colour or a sprite, optionally with rounded corners, or partly
// filled (health bars, timers).
//
//   { "type": "Image", "color": "#FFFFFFFF", "sprite": "coin", "cornerRadius": 24 }
//   { "type": "Image", "color": "#D83A3A", "imageType": "Filled", "fillAmount": 0.75 }
//
// A filled image draws only fillAmount (0..1) of itself: horizontally from the left (fillOrigin 0)
// or the right (1), vertically from the bottom (0) or the top (1), or radially, a pie slice
// starting at the bottom (0), right (1), top (2) or left (3), clockwise unless fillClockwise is off.
//
// An image turned out of the screen's plane (about its X or Y axis) past a quarter turn shows its
// back. side picks what is drawn: Both (the picture either way), Front (nothing from behind) or
// Back (only from behind, upright: a lid's underside as it swings open).
#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"

namespace tf {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
enum class ImageSide { Both, Front, Back };

class Image : public Graphic {
    TF_OBJECT(Image, Graphic)
public:
    // ---- Layout fields ----
    Sprite sprite;                            // picture by name; none: a plain coloured rectangle
    ImageType imageType = ImageType::Simple;  // "type" names the component in layouts
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;                // where filling starts (see above)
    bool fillClockwise = true;         // radial fills
    float fillAmount = 1;              // 0..1, for a filled image
    bool preserveAspect = false;       // draw the sprite with its own aspect inside the rectangle
    float cornerRadius = 0;            // rounded corners, canvas units; 0 = square
    ImageSide side = ImageSide::Both;  // which side is drawn when the image is turned (see above)

    // ---- What the renderer reads ----
    float EffectiveFill() const;  // fillAmount held to 0..1 (1 for a simple image)

    std::string Validate() const;  // "" when fill and radius make sense

    static void Reflect(TypeBuilder<Image>& t);
};

}  // namespace tf

template <>
struct tf::EnumInfo<tf::ImageType> {
    static std::vector<std::pair<std::string, int>> Entries() { return {{"Simple", 0}, {"Filled", 1}}; }
};
template <>
struct tf::EnumInfo<tf::ImageSide> {
    static std::vector<std::pair<std::string, int>> Entries() { return {{"Both", 0}, {"Front", 1}, {"Back", 2}}; }
};
template <>
struct tf::EnumInfo<tf::FillMethod> {
    static std::vector<std::pair<std::string, int>> Entries() {
        return {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}, {"Radial", 2}};
    }
};

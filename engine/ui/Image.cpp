/*
 * Exposes the image's settings to layouts, turns fillAmount into the fraction the renderer draws,
 * and reports the first bad setting as text.
 */
#include "engine/ui/Image.h"

#include <cmath>

namespace tf {

void Image::Reflect(TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite)
        .Field("imageType", &Image::imageType)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("side", &Image::side);
}

// Holds the range on reading and leaves the field alone: a filled image with fillAmount 1.5 draws
// as 1, yet Validate still reports 1.5.
float Image::EffectiveFill() const {
    if (imageType != ImageType::Filled) return 1;
    if (!(fillAmount > 0)) return 0;  // NaN too
    return fillAmount < 1 ? fillAmount : 1;
}

std::string Image::Validate() const {
    std::string base = Graphic::Validate();
    if (!base.empty()) return base;
    // Written as a negated range test so that NaN, which fails both comparisons, is reported too.
    if (!(fillAmount >= 0 && fillAmount <= 1))
        return "fillAmount must be within 0..1, got " + std::to_string(fillAmount);
    if (!(cornerRadius >= 0)) return "cornerRadius must not be negative, got " + std::to_string(cornerRadius);
    // fillOrigin 2 passes for Radial360 but fails for Horizontal, with "0..1" in the message.
    int origins = fillMethod == FillMethod::Radial360 ? 4 : 2;
    if (fillOrigin < 0 || fillOrigin >= origins)
        return "fillOrigin must be 0.." + std::to_string(origins - 1) + " for this fillMethod, got " +
               std::to_string(fillOrigin);
    return {};
}

}  // namespace tf

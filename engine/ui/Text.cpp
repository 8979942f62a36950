/*
 * Sets a label's defaults, exposes its fields to layouts, splits the alignment into two axes and
 * checks sizes.
 */
#include "engine/ui/Text.h"

namespace tf {

// Assigned in the body because both fields belong to Graphic, whose own defaults differ.
Text::Text() {
    raycastTarget = false;  // labels let the pointer through to what they sit on
    color = {0.196f, 0.196f, 0.196f, 1};
}

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("bold", &Text::bold)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("fit", &Text::fit);
}

// TextAnchor runs row by row, three to a row: MiddleRight is 5, giving column 5 % 3 = 2 and row 5
// / 3 = 1.
int Text::HorizontalAlignment() const { return int(alignment) % 3; }
int Text::VerticalAlignment() const { return int(alignment) / 3; }

std::string Text::Validate() const {
    std::string base = Graphic::Validate();
    if (!base.empty()) return base;
    if (!(fontSize > 0)) return "fontSize must be positive, got " + std::to_string(fontSize);
    if (!(outlineWidth >= 0)) return "outlineWidth must not be negative, got " + std::to_string(outlineWidth);
    return {};
}

}  // namespace tf

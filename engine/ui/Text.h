#pragma once
// Text: a label drawn inside its rectangle.
//
//   { "type": "Text", "text": "Level 1", "fontSize": 64, "alignment": "MiddleCenter", "bold": true,
//     "fit": "Wrap" }
//
// A text larger than its rectangle shrinks until it fits (fit "Shrink", the default), breaks into
// lines at spaces and shrinks only if the lines still do not fit ("Wrap"), or spills over
// ("Overflow"). On a screen-space canvas a text never crosses the screen's edge: one that would
// (a title growing in its pop-in) is drawn smaller instead.
//
// fontSize is in canvas units (reference pixels on a screen-space canvas); multiply by
// WorldScale() for world units or screen pixels. Labels do not take the pointer unless
// raycastTarget is set.
#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"

namespace tf {

// What a text larger than its rectangle does.
enum class TextFitMode { Shrink, Wrap, Overflow };

// Where the text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
    TF_OBJECT(Text, Graphic)
public:
    Text();

    // ---- Layout fields ----
    std::string text;     // UTF-8; '\n' breaks lines
    float fontSize = 40;  // em height, canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    Color outlineColor = Color::Black();    // drawn when outlineWidth > 0
    float outlineWidth = 0;                 // canvas units; 0 = no outline
    TextFitMode fit = TextFitMode::Shrink;  // when the text is larger than its rectangle

    // ---- What the renderer reads ----
    int HorizontalAlignment() const;  // 0 left, 1 centre, 2 right
    int VerticalAlignment() const;    // 0 top, 1 middle, 2 bottom

    std::string Validate() const;  // "" when sizes make sense

    static void Reflect(TypeBuilder<Text>& t);
};

}  // namespace tf

template <>
struct tf::EnumInfo<tf::TextFitMode> {
    static std::vector<std::pair<std::string, int>> Entries() { return {{"Shrink", 0}, {"Wrap", 1}, {"Overflow", 2}}; }
};
template <>
struct tf::EnumInfo<tf::TextAnchor> {
    static std::vector<std::pair<std::string, int>> Entries() {
        return {{"UpperLeft", 0},   {"UpperCenter", 1}, {"UpperRight", 2},  {"MiddleLeft", 3}, {"MiddleCenter", 4},
                {"MiddleRight", 5}, {"LowerLeft", 6},   {"LowerCenter", 7}, {"LowerRight", 8}};
    }
};

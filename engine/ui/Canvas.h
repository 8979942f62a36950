#pragma once
// Canvas: the root of a piece of UI, and how it maps to the screen.
//
// Screen space (the default): the canvas covers the screen. Its children are laid out in
// reference pixels (referenceResolution, 1080 x 1920) and scaled to the screen: the canvas'
// RectTransform gets localScale = ScaleFactor() and a size of screen / ScaleFactor(), so a child's
// world position (Transform::position()) is in screen pixels, origin bottom left.
//   ScaleWithScreenSize: screenMatchMode says how the reference resolution meets the screen:
//     Expand (the default): the whole reference rectangle fits on the screen and the canvas
//                        grows along the longer side, so nothing laid out inside 1080 x 1920
//                        leaves any screen, portrait, tablet or landscape;
//     Shrink:            the reference rectangle covers the screen (the canvas is cut down);
//     MatchWidthOrHeight: the factor follows the screen's width (matchWidthOrHeight 0), its
//                        height (1) or a blend between them (in log space, so 0.5 treats halving
//                        the width like doubling the height).
//   ConstantPixelSize:   the factor is scaleFactor.
//   maxAspect (> 0): the canvas is no wider than the screen's height times it, centred: on a
//   wider screen (a landscape window) it is a column, and whatever is anchored to its edges
//   stays beside the content instead of going to the far corners. 0: the whole screen.
// World space: the canvas keeps its transform (number plates, health bars over the scene); its
// rectangle is its own sizeDelta around its pivot, in local units.
//
// Several canvases stack: world-space canvases draw below screen-space ones; within each kind a
// higher sortingOrder draws on top, and among equals the canvas enabled later. A Canvas below
// another Canvas is laid out and drawn as part of the outer one.
//
// The object needs a RectTransform ("rect" in layouts). UILayout keeps the canvas' list of
// graphics in drawing order (bottom first) for the renderer and the event system.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Reflection.h"

namespace tf {

class Graphic;

enum class CanvasRenderMode { ScreenSpace, WorldSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class CanvasMatchMode { Expand, Shrink, MatchWidthOrHeight };

class Canvas : public Behaviour {
    TF_OBJECT(Canvas, Behaviour)
public:
    // ---- Layout fields ----
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
    int sortingOrder = 0;  // higher draws on top
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};  // canvas units of a full screen
    CanvasMatchMode screenMatchMode = CanvasMatchMode::Expand;
    float matchWidthOrHeight = 0;  // MatchWidthOrHeight: 0 = width .. 1 = height
    float scaleFactor = 1;         // ConstantPixelSize: screen pixels per canvas unit
    float maxAspect = 0;           // > 0: at most this width per height, a centred column

    // ---- Queries ----
    bool IsWorldSpace() const { return renderMode == CanvasRenderMode::WorldSpace; }
    // Screen pixels per canvas unit for a screen of the given size (1 in world space).
    float ScaleFactor(float screenWidth, float screenHeight) const;
    float ScaleFactor() const;  // for the current Screen size
    // The part of a screen of this size the canvas covers (screen pixels, origin bottom left).
    Rect ScreenArea(float screenWidth, float screenHeight) const;
    RectTransform* rectTransform() const;  // nullptr when the object has a plain Transform
    // Graphics to draw, bottom first, as of the last layout (empty for a canvas inside another).
    const std::vector<Graphic*>& graphics() const { return graphics_; }

    // ---- Checking layouts ----
    std::string Validate() const;  // "" when resolution, match and factor make sense

    void OnEnable() override;   // joins UILayout
    void OnDisable() override;  // leaves it

    static void Reflect(TypeBuilder<Canvas>& t);

private:
    friend class UILayout;
    std::vector<Graphic*> graphics_;
    uint64_t enableStamp_ = 0;  // stacking among equal sorting orders
    // What the layout kept of its last whole walk of this canvas as a root: the settings it was
    // placed with, and the groups, sliders and selectables it met there, which later passes
    // check (a group's fields, the settings) or bring up to date (a slider's anchors, a tint).
    struct Settings {
        CanvasRenderMode renderMode{};
        int sortingOrder = 0;
        CanvasScaleMode scaleMode{};
        Vector2 referenceResolution{0, 0};
        CanvasMatchMode screenMatchMode{};
        float matchWidthOrHeight = 0, scaleFactor = 0, maxAspect = 0;
        bool operator==(const Settings&) const = default;
    };
    struct GroupSeen {
        Handle group;
        float alpha = 1;
        bool interactable = true, blocks = true, enabled = true;
    };
    Settings CurrentSettings() const {
        return {renderMode,      sortingOrder,       scaleMode,   referenceResolution,
                screenMatchMode, matchWidthOrHeight, scaleFactor, maxAspect};
    }
    bool walked_ = false;  // the layout has walked it whole as a root since it joined
    // Its area of the screen and scale as of that walk: the same until the screen or the
    // settings change, which walks it whole again.
    Rect placedArea_;
    float placedScale_ = 1;
    Settings walkedSettings_;
    std::vector<GroupSeen> groups_;
    std::vector<Handle> sliders_, selectables_;
};

}  // namespace tf

template <>
struct tf::EnumInfo<tf::CanvasRenderMode> {
    static std::vector<std::pair<std::string, int>> Entries() {
        return {{"ScreenSpace", 0}, {"ScreenSpaceOverlay", 0}, {"WorldSpace", 1}};
    }
};
template <>
struct tf::EnumInfo<tf::CanvasMatchMode> {
    static std::vector<std::pair<std::string, int>> Entries() {
        return {{"Expand", 0}, {"Shrink", 1}, {"MatchWidthOrHeight", 2}};
    }
};
template <>
struct tf::EnumInfo<tf::CanvasScaleMode> {
    static std::vector<std::pair<std::string, int>> Entries() {
        return {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}};
    }
};

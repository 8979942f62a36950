#pragma once
// UILayout: resolves every RectTransform under a Canvas to its rectangle and local position, and
// keeps each canvas' graphics in drawing order.
//
// Runs in Phase::Cameras (after LateUpdate, so the renderer sees this frame's moves), when objects
// were destroyed in Phase::EndOfFrame (so no list holds a freed graphic), and in Phase::Input
// (before the event system hit-tests) when the scene changed since the last pass: a transform
// moved or reparented, an object or behaviour switched on or off, a component added or removed,
// the screen resized. Refresh(world) runs it on demand, e.g. right after building a screen, to
// read positions at once. A field written directly between frames (an anchor, a group's alpha)
// is laid out by the frame's Cameras pass, before anything is drawn.
//
// The rules, for an element with parent rectangle P (in the parent's local space):
//   anchor box   from P at anchorMin to P at anchorMax
//   size         anchor box size + sizeDelta (never below 0)
//   local pos    the point at pivot in the anchor box, + anchoredPosition (z kept)
//   rect()       the element's rectangle around its own pivot
// An element under a plain Transform is laid out as if that parent were an empty rectangle at its
// origin; an element with a SafeArea as if its parent's rectangle stopped at the screen's safe
// insets. Root canvases are placed as Canvas.h says.
//
// Moving an element by its transform (SetPosition, SetLocalPosition, a tween, a reparent) is
// honoured: when the local position is no longer the one the last layout wrote, anchoredPosition
// is taken from it. An element laid out for the first time takes its place from anchoredPosition,
// unless its local position was set away from the origin before (a layout's "position", or code).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"

namespace tf {

class Canvas;
class Graphic;

class UILayout : public WorldSystem {
public:
    UILayout() = default;

    void Run(Phase phase, float dt) override;
    void OnDestroyed(GameObject& object) override;

    // ---- On demand ----
    void Refresh();  // lay out every canvas and rebuild the drawing lists now
    // The same, inactive branches included. A normal pass lays out an inactive branch once and then
    // leaves it until it is shown; this one gives every element the place a pass over all would.
    void RefreshEverything();
    static void Refresh(World& world);  // the same for the world's UILayout (nothing without one)

    // ---- What to draw ----
    // Root canvases, bottom first: world space before screen space, then by sortingOrder, then by
    // enable order. Each one's graphics() are in drawing order. Valid until the next change of the
    // scene; the layout refreshes them at the end of every frame that destroyed something.
    const std::vector<Canvas*>& Canvases() const { return roots_; }
    uint64_t RefreshCount() const { return refreshes_; }  // layouts run so far

    // ---- Registration (Canvas calls these) ----
    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);
    void AdoptCanvases(World& world);  // registers canvases enabled before the system was added

    // ---- Geometry ----
    // Corners of rt's rectangle in world space: bottom left, top left, top right, bottom right.
    static std::array<Vector3, 4> WorldCorners(const RectTransform& rt);
    // True when the screen point lies inside the corners' quad as seen on screen (x, y); a quad
    // of no area (scale 0) contains nothing.
    static bool QuadContains(const std::array<Vector3, 4>& corners, Vector2 point);
    // "" when the element's own size cannot go negative, else a message.
    static std::string ValidateRect(const RectTransform& rt);

private:
    struct Group {
        float alpha = 1;
        bool interactable = true;
        bool blocks = true;
    };
    // What the layout keeps per transform, by handle slot (generations guard reuse): the last
    // local position it wrote, and which of the components that shape the layout the object has.
    struct Written {
        uint32_t generation = 0;  // of the element whose local position this is
        Vector2 local{0, 0};
        uint32_t kindsGeneration = 0;  // of the transform the kinds and the visit belong to
        uint32_t kindsVersion = 0;     // its object's component version when they were read
        uint8_t kinds = 0;             // Kind bits
        bool kindsRead = false;
        bool visited = false;  // laid out at least once
    };
    enum Kind : uint8_t {
        kRect = 1,
        kGroup = 2,
        kSlider = 4,
        kGraphic = 8,
        kSelectable = 16,
        kCanvas = 32,
        kSafe = 64
    };
    bool IsRoot(Canvas& canvas);  // no Canvas above it
    void Visit(Transform& t, Group group, Canvas& root);
    void PlaceRoot(Canvas& canvas, RectTransform& rt);
    void LayOut(RectTransform& rt, const Rect& parentRect);
    static Rect SafeParent(Transform& t, const Rect& parentRect, const Canvas& root);
    Written& WrittenFor(const Transform& t);
    Written& NodeFor(Transform& t);  // with its kinds read

    std::vector<Canvas*> canvases_;  // enabled, enable order
    std::vector<Canvas*> roots_;     // drawing order
    std::vector<Written> written_;
    bool everything_ = false;  // this pass lays out inactive branches too
    // What the scene looked like after the last pass: the next Input pass is skipped if it is the same.
    struct Seen {
        uint64_t transforms = 0, world = 0;
        int width = 0, height = 0;
        ScreenInsets insets;
        const World* in = nullptr;
        bool operator==(const Seen&) const = default;
    };
    static Seen Now();
    Seen seen_;
    uint64_t stamp_ = 0;
    uint64_t refreshes_ = 0;
    bool destroyed_ = false;
};

}  // namespace tf

#pragma once
// UILayout: resolves every RectTransform under a Canvas to its rectangle and local position, and
// keeps each canvas' graphics in drawing order.
//
// Lays out only what changed. Writes to a RectTransform's fields and local position, activation,
// enabling, components and the hierarchy leave marks on the transforms (Transform::MarkLayout),
// and a pass walks down only to the marked elements: a marked element is laid out again, and so
// is everything below one whose rectangle changed; a change of activation, components or order
// walks its canvas again whole, since that canvas' drawing list changes. A group's fields and a
// canvas' settings are compared with what the last walk saw. A new screen size or safe area, a
// canvas joining or leaving, a destroyed object or component lays out everything. The result is
// the one a pass over everything would give (CheckEveryPass compares the two).
//
// Runs in Phase::Input (before the event system hit-tests) and Phase::Cameras (after LateUpdate,
// so the renderer sees this frame's moves), and when objects were destroyed in Phase::EndOfFrame
// (so no list holds a freed graphic). Refresh(world) runs it on demand, e.g. right after building
// a screen, to read positions at once.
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
    void OnComponentDestroyed(Component& component) override;

    // ---- On demand ----
    void Refresh();     // lay out what changed now (everything, the first time)
    void RefreshAll();  // lay out every canvas and rebuild every drawing list now
    // The same, inactive branches included. A normal pass lays out an inactive branch once and then
    // leaves it until it is shown; this one gives every element the place a pass over all would.
    void RefreshEverything();
    static void Refresh(World& world);  // the same for the world's UILayout (nothing without one)

    // ---- What to draw ----
    // Root canvases, bottom first: world space before screen space, then by sortingOrder, then by
    // enable order. Each one's graphics() are in drawing order. Valid until the next change of the
    // scene; the layout refreshes them at the end of every frame that destroyed something.
    const std::vector<Canvas*>& Canvases() const { return roots_; }
    uint64_t RefreshCount() const { return refreshes_; }  // passes over everything run so far
    uint64_t LayOutCount() const { return laidOut_; }     // elements laid out so far

    // ---- Checking ----
    // With this on, every pass that lays out only what changed is followed by a pass over
    // everything, and any difference in what they give (an element's rectangle, position or
    // anchored position, a graphic's group alpha, blocking or canvas, a selectable's group
    // interactable or tint, a drawing list) is counted and the first one described. For tests.
    static void CheckEveryPass(bool on) { checking_ = on; }
    static uint64_t Mismatches() { return mismatches_; }
    static const std::string& FirstMismatch() { return firstMismatch_; }
    static void ClearMismatches();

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
    void FindRoots(std::vector<Canvas*>& into);
    void FullPass();
    void Walk(Canvas& root, bool whole);  // a root's tree: whole, or only the marked branches
    // Walks t's children (all of them, or only the marked ones) and below, laying out the marked
    // ones (or all of them); collecting_ adds graphics to the root's drawing list and notes its
    // groups, sliders and selectables.
    void Visit(Transform& t, Group group, Canvas& root, bool all, bool layOutAll);
    void PlaceRoot(Canvas& canvas, RectTransform& rt, bool measure);  // measure: the screen area and scale again
    void LayOut(RectTransform& rt, const Rect& parentRect);
    // What the layout gives, in order, for the check: one row per value.
    struct Probe {
        const Object* at;
        int what;
        float v[4];
    };
    void Capture(std::vector<Probe>& into);
    void Check();
    static Rect SafeParent(Transform& t, const Rect& parentRect, const Canvas& root);
    static Transform::LayoutNode& NodeFor(Transform& t);  // with its kinds read

    std::vector<Canvas*> canvases_;  // enabled, enable order
    std::vector<Canvas*> roots_;     // drawing order
    std::vector<Canvas*> rootsNow_;  // scratch: the roots as the hierarchy now has them
    bool everything_ = false;        // this pass lays out inactive branches too
    bool collecting_ = false;        // this walk rebuilds drawing lists
    bool canvasesChanged_ = false;   // a canvas joined or left since the last pass
    uint64_t structureSeen_ = 0;     // Transform::structureMarkCount() at the last pass
    // What the screen and world were at the last pass over everything: another one is needed
    // when they change.
    struct Seen {
        int width = 0, height = 0;
        ScreenInsets insets;
        const World* in = nullptr;
        bool operator==(const Seen&) const = default;
    };
    static Seen Now();
    Seen seen_;
    uint64_t stamp_ = 0;
    uint64_t refreshes_ = 0;
    uint64_t laidOut_ = 0;
    bool destroyed_ = false;
    static inline bool checking_ = false;
    static inline uint64_t mismatches_ = 0;
    static inline std::string firstMismatch_;
};

}  // namespace tf

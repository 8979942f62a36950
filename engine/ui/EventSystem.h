#pragma once
// EventSystem: the pointer on the UI, in Phase::Input (after input edges, before FixedUpdate and
// Update, so game code in Update already knows whether a press landed on the UI).
//
// Each frame it hit-tests the pointer against the raycast-target graphics of every canvas, top-most
// first: screen-space canvases above world-space ones, a higher sortingOrder above a lower one,
// later siblings and deeper children above earlier ones. The first hit wins, so a raycast-target
// image blocks whatever lies beneath it even when nothing on it handles the pointer. Then:
//   pointer down   the hit's PointerHandlers get OnPointerDown (a Button shows its pressed tint)
//   held, moved    the pressed handlers get OnDrag
//   pointer up     the pressed handlers get OnPointerUp, then OnPointerClick if the pointer is
//                  still over the same object (a Button invokes onClick if it is interactable)
// See PointerHandler.h for how the receiving object is found.
//
// World-space canvases take the pointer only when a projection is given (SetWorldToScreen, e.g.
// the main camera's WorldToScreenPoint); without one they are drawn but never hit.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/PointerHandler.h"

namespace tf {

class Graphic;
class UILayout;

class EventSystem : public WorldSystem {
public:
    // layout: the world's UILayout (InstallUiSystems passes it); found on first use when null.
    explicit EventSystem(UILayout* layout = nullptr) : layout_(layout) {}
    void Run(Phase phase, float dt) override;

    // ---- Game queries ----
    static EventSystem* current();                            // of the current world; nullptr without one
    static bool IsPointerOverUI();                            // current()'s PointerOverUI(); false without one
    bool PointerOverUI() const { return overUI_; }            // a raycast target is under the pointer
    bool PressStartedOverUI() const { return pressOverUI_; }  // this press (until release) began on the UI
    Graphic* HoveredGraphic() const;                          // top-most raycast target under the pointer, or nullptr
    GameObject* PressedObject() const;                        // object receiving the current press, or nullptr

    // ---- Hit testing ----
    Graphic* Raycast(Vector2 screen) const;  // top-most raycast target at a screen point, or nullptr
    // World point -> screen pixels with z = depth in front of the camera (z <= 0: behind).
    void SetWorldToScreen(std::function<Vector3(const Vector3&)> project) { worldToScreen_ = std::move(project); }

private:
    GameObject* HandlerObject(Graphic* hit) const;  // hit's object or the first ancestor with a handler
    template <class F>
    void Send(GameObject* target, const char* step, F&& call);

    UILayout* Layout() const;  // the world's layout, found on first use
    mutable UILayout* layout_ = nullptr;
    std::function<Vector3(const Vector3&)> worldToScreen_;
    Ref<Graphic> hovered_;
    Ref<GameObject> pressed_;
    PointerEvent event_;
    Vector2 last_{0, 0};
    bool overUI_ = false;
    bool pressOverUI_ = false;
    bool warned_ = false;
};

}  // namespace tf

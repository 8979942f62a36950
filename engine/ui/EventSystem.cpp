/*
 * Turns the mouse state of the input phase into calls on UI objects. Run finds the graphic under
 * the pointer with Raycast, and HandlerObject climbs from it to an object that handles pointers. A
 * press stores that object in pressed_; drags and the release then go to it wherever the pointer
 * has moved, but a click needs the release to be over it too. The hover and press state left
 * behind answers the queries until the next run.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UILayout.h"

namespace tf {

EventSystem* EventSystem::current() {
    World* w = World::CurrentOrNull();
    return w ? w->GetSystem<EventSystem>() : nullptr;
}

bool EventSystem::IsPointerOverUI() {
    EventSystem* e = current();
    return e && e->PointerOverUI();
}

Graphic* EventSystem::HoveredGraphic() const { return hovered_.Get(); }
GameObject* EventSystem::PressedObject() const { return pressed_.Get(); }

UILayout* EventSystem::Layout() const {
    // The pointer is cached once found; a failed lookup leaves it null, so the next call tries
    // again.
    if (!layout_)
        if (World* w = World::CurrentOrNull()) layout_ = w->GetSystem<UILayout>();
    return layout_;
}

Graphic* EventSystem::Raycast(Vector2 point) const {
    const UILayout* layout = Layout();
    if (!layout) return nullptr;
    const auto& canvases = layout->Canvases();
    // Lists run bottom first, so both loops go backwards to meet the top-most graphic first. The
    // test precedes the decrement: a size of 3 visits 2, 1, 0, and an empty list visits nothing.
    for (size_t ci = canvases.size(); ci-- > 0;) {
        const Canvas* canvas = canvases[ci];
        bool inWorld = canvas->IsWorldSpace();
        if (inWorld && !worldToScreen_) continue;
        const auto& graphics = canvas->graphics();
        for (size_t gi = graphics.size(); gi-- > 0;) {
            Graphic* g = graphics[gi];
            if (!g->IsRaycastTarget()) continue;
            auto corners = g->WorldCorners();
            if (inWorld) {
                bool behind = false;
                for (auto& c : corners) {
                    c = worldToScreen_(c);
                    // One corner at or behind the camera rules out the whole graphic, because its
                    // projected corners no longer outline what is seen.
                    behind = behind || !(c.z > 0);
                }
                if (behind) continue;
            }
            if (UILayout::QuadContains(corners, point)) return g;
        }
    }
    return nullptr;
}

// Disabled handlers are passed over, so an enabled one further up can take the press instead.
GameObject* EventSystem::HandlerObject(Graphic* hit) const {
    for (Transform* t = &hit->transform(); t; t = t->parent()) {
        GameObject& go = t->gameObject();
        for (auto& c : go.components())
            if (c->Type().IsA(TypeOf<PointerHandler>()) && static_cast<PointerHandler*>(c.get())->enabled()) return &go;
    }
    return nullptr;
}

template <class F>
void EventSystem::Send(GameObject* target, const char* step, F&& call) {
    // By index: a handler may add components to its object while it runs.
    for (size_t i = 0; i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        if (!c->Type().IsA(TypeOf<PointerHandler>())) continue;
        auto* h = static_cast<PointerHandler*>(c);
        if (!h->isActiveAndEnabled()) continue;
        World::Guard(*h, step, [&] { call(*h); });
    }
}

void EventSystem::Run(Phase phase, float) {
    if (phase != Phase::Input) return;
    if (!Layout()) {
        if (!warned_) Log::Error("EventSystem: this world has no UILayout (InstallUiSystems adds both)");
        warned_ = true;
        return;
    }
    bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0), held = Input::GetMouseButton(0);
    // Left alone in the frame of the release, so code running later in that frame can still ask
    // where the press began.
    if (!held && !up) pressOverUI_ = false;

    Vector2 p(Input::mousePosition());
    Graphic* hit = Raycast(p);
    hovered_ = hit;
    overUI_ = hit != nullptr;
    GameObject* over = hit ? HandlerObject(hit) : nullptr;
    event_.position = p;
    event_.delta = {Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")};
    event_.button = 0;

    auto release = [&] {
        GameObject* target = pressed_.Get();
        // Cleared before the handlers run, so during OnPointerUp and OnPointerClick
        // PressedObject() is already null.
        pressed_.Reset();
        if (!target) return;
        Send(target, "OnPointerUp", [this](PointerHandler& h) { h.OnPointerUp(event_); });
        if (target == over) Send(target, "OnPointerClick", [this](PointerHandler& h) { h.OnPointerClick(event_); });
    };
    // Released and pressed again between two frames: the old press ends before the new one.
    bool releaseFirst = up && down && held;
    if (releaseFirst) release();
    if (down) {
        pressOverUI_ = overUI_;
        event_.pressPosition = p;
        pressed_ = over;
        if (over) Send(over, "OnPointerDown", [this](PointerHandler& h) { h.OnPointerDown(event_); });
    } else if (held && event_.delta != Vector2(0)) {
        if (GameObject* target = pressed_.Get())
            Send(target, "OnDrag", [this](PointerHandler& h) { h.OnDrag(event_); });
    }
    if (up && !releaseFirst) release();
}

}  // namespace tf

#pragma once
// PointerHandler: the base of components that want the pointer on their UI element.
//
// The event system finds the top-most raycast-target graphic under the pointer and, from its
// object up through its ancestors, the first object carrying an enabled PointerHandler; every
// enabled PointerHandler on that object receives:
//   OnPointerDown   the pointer went down over the element
//   OnDrag          each later frame the pointer moved while still held (wherever it is now)
//   OnPointerUp     the pointer went up (wherever it is now)
//   OnPointerClick  after OnPointerUp, when it went up over the same object it went down on
// Callbacks run in the Input phase, before FixedUpdate and Update; one that throws fails that
// step alone (logged as "<object>/<Type>.OnPointerDown failed: ...").
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace tf {

// The pointer as a handler sees it (screen pixels, origin bottom left).
struct PointerEvent {
    Vector2 position{0, 0};       // now
    Vector2 pressPosition{0, 0};  // where the press began
    Vector2 delta{0, 0};          // moved since the previous frame
    int button = 0;               // 0: the finger
};

class PointerHandler : public Behaviour {
    TF_OBJECT(PointerHandler, Behaviour)
public:
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}

protected:
    PointerHandler() = default;
};

}  // namespace tf

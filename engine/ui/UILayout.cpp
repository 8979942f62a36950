#include "engine/ui/UILayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace tf {

namespace {

RectTransform* AsRect(Transform& t) {
    return t.Type().IsA(TypeOf<RectTransform>()) ? static_cast<RectTransform*>(&t) : nullptr;
}

// Drawing order: world space below screen space, then sorting order, then enable order.
bool Below(const Canvas* a, const Canvas* b, uint64_t stampA, uint64_t stampB) {
    if (a->IsWorldSpace() != b->IsWorldSpace()) return a->IsWorldSpace();
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return stampA < stampB;
}

}  // namespace

// ---- Registration ----

void UILayout::Add(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) != canvases_.end()) return;
    canvas->enableStamp_ = ++stamp_;
    // Room for the graphics of a screen as it fills during play, so a frame that shows one more
    // does not allocate.
    canvas->graphics_.reserve(128);
    canvases_.push_back(canvas);
}

void UILayout::Remove(Canvas* canvas) {
    std::erase(canvases_, canvas);
    std::erase(roots_, canvas);
    canvas->graphics_.clear();
}

void UILayout::AdoptCanvases(World& world) {
    for (Component* c : world.FindObjectsOfType(TypeOf<Canvas>())) {
        auto* canvas = static_cast<Canvas*>(c);
        if (canvas->isActiveAndEnabled()) Add(canvas);
    }
}

void UILayout::OnDestroyed(GameObject& object) {
    destroyed_ = true;
    for (size_t i = canvases_.size(); i-- > 0;)
        if (&canvases_[i]->gameObject() == &object) Remove(canvases_[i]);
}

// ---- The pass ----

UILayout::Seen UILayout::Now() {
    const World* w = World::CurrentOrNull();
    return {Transform::changes(), w ? w->changes() : 0, Screen::width, Screen::height, Screen::safeInsets, w};
}

void UILayout::Run(Phase phase, float) {
    if (phase == Phase::Input && !destroyed_ && seen_.in && seen_ == Now()) return;  // as the last pass left it
    if (phase == Phase::Input || phase == Phase::Cameras || (phase == Phase::EndOfFrame && destroyed_)) Refresh();
}

void UILayout::Refresh(World& world) {
    if (auto* layout = world.GetSystem<UILayout>()) layout->Refresh();
}

void UILayout::RefreshEverything() {
    everything_ = true;
    Refresh();
    everything_ = false;
}

void UILayout::Refresh() {
    destroyed_ = false;
    ++refreshes_;
    roots_.clear();
    for (Canvas* c : canvases_) {
        c->graphics_.clear();
        if (IsRoot(*c)) roots_.push_back(c);
    }
    // Insertion sort: a handful of canvases, already in order from the last frame, and no allocation.
    for (size_t i = 1; i < roots_.size(); ++i)
        for (size_t j = i;
             j > 0 && Below(roots_[j], roots_[j - 1], roots_[j]->enableStamp_, roots_[j - 1]->enableStamp_); --j)
            std::swap(roots_[j], roots_[j - 1]);

    for (Canvas* c : roots_) {
        RectTransform* rt = c->rectTransform();
        if (!rt) continue;  // Validate reports it for layouts; nothing can be laid out here
        PlaceRoot(*c, *rt);
        Visit(*rt, Group{}, *c);
    }
    seen_ = Now();  // after the pass: its own writes count as seen
}

void UILayout::PlaceRoot(Canvas& canvas, RectTransform& rt) {
    if (canvas.IsWorldSpace()) {
        // The scene places a world-space canvas; only its rectangle comes from its own size.
        Vector2 size = glm::max(rt.sizeDelta, Vector2(0));
        rt.SetLaidOutRect({-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y});
        return;
    }
    const Rect area = canvas.ScreenArea(float(Screen::width), float(Screen::height));
    Vector2 screen{area.width, area.height};
    float s = canvas.ScaleFactor(screen.x, screen.y);
    Vector2 size = screen / s;
    rt.sizeDelta = size;
    rt.SetLaidOutRect({-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y});
    // The canvas covers its area of the screen whatever its parent does: pivot at its place
    // there, upright, scaled so one canvas unit is s pixels.
    Vector3 at(Vector2(area.x, area.y) + rt.pivot * screen, 0);
    if (Transform* parent = rt.parent()) {
        if (rt.position() != at) rt.SetPosition(at);
        if (rt.rotation() != Quaternion(1, 0, 0, 0)) rt.SetRotation(Quaternion(1, 0, 0, 0));
        Vector3 ps = parent->lossyScale();
        Vector3 local(ps.x != 0 ? s / ps.x : s, ps.y != 0 ? s / ps.y : s, ps.z != 0 ? s / ps.z : s);
        if (rt.localScale() != local) rt.SetLocalScale(local);
    } else {
        if (rt.localPosition() != at) rt.SetLocalPosition(at);
        if (rt.localRotation() != Quaternion(1, 0, 0, 0)) rt.SetLocalRotation(Quaternion(1, 0, 0, 0));
        if (rt.localScale() != Vector3(s)) rt.SetLocalScale(Vector3(s));
    }
}

void UILayout::Visit(Transform& t, Group group, Canvas& root) {
    GameObject& go = t.gameObject();
    const auto& components = go.components();
    const uint8_t kinds = NodeFor(t).kinds;
    // Groups and sliders first: they shape what this object and its children get.
    if (kinds & (kGroup | kSlider)) {
        for (size_t i = 1; i < components.size(); ++i) {
            Component* c = components[i].get();
            const TypeInfo& type = c->Type();
            if (type.IsA(TypeOf<CanvasGroup>())) {
                auto* g = static_cast<CanvasGroup*>(c);
                if (g->enabled()) {
                    group.alpha *= g->alpha;
                    group.interactable = group.interactable && g->interactable;
                    group.blocks = group.blocks && g->blocksRaycasts;
                }
            } else if (type.IsA(TypeOf<Slider>())) {
                static_cast<Slider*>(c)->UpdateVisuals();
            }
        }
    }
    bool active = go.activeInHierarchy();
    if (kinds & (kGraphic | kSelectable)) {
        for (size_t i = 1; i < components.size(); ++i) {
            Component* c = components[i].get();
            const TypeInfo& type = c->Type();
            if (type.IsA(TypeOf<Graphic>())) {
                auto* g = static_cast<Graphic*>(c);
                g->groupAlpha_ = group.alpha;
                g->groupBlocks_ = group.blocks;
                g->canvas_ = &root;
                if (active && g->enabled() && (kinds & kRect)) root.graphics_.push_back(g);
            } else if (type.IsA(TypeOf<Selectable>())) {
                auto* s = static_cast<Selectable*>(c);
                s->groupInteractable_ = group.interactable;
                if (s->enabled()) s->ApplyTint();
            }
        }
    }
    // An inactive branch is laid out the first time it is seen: a screen shown later already has
    // its places, so code that shows an element and moves it in the same frame is not undone by
    // its first layout. After that it waits until it is shown again.
    RectTransform* self = (kinds & kRect) ? static_cast<RectTransform*>(&t) : nullptr;
    static constexpr Rect kPoint{0, 0, 0, 0};
    const Rect& childParent = self ? self->rect() : kPoint;
    for (Transform* child : t.children()) {
        Written& node = NodeFor(*child);
        if (!child->gameObject().activeInHierarchy() && node.visited && !everything_) continue;
        node.visited = true;
        if (node.kinds & kRect)
            LayOut(*static_cast<RectTransform*>(child),
                   (node.kinds & kSafe) ? SafeParent(*child, childParent, root) : childParent);
        Visit(*child, group, root);
    }
}

void UILayout::LayOut(RectTransform& rt, const Rect& p) {
    Vector2 pmin(p.x, p.y), psize(p.width, p.height);
    Vector2 amin = pmin + rt.anchorMin * psize;
    Vector2 amax = pmin + rt.anchorMax * psize;
    Vector2 size = glm::max((amax - amin) + rt.sizeDelta, Vector2(0));
    Vector2 ref = amin + (amax - amin) * rt.pivot;

    Written& w = WrittenFor(rt);
    const Vector3& lp = rt.localPosition();
    Vector2 local(lp);
    bool fresh = w.generation != rt.GetHandle().generation;
    bool moved = fresh ? local != Vector2(0) : local != w.local;
    Vector2 pos;
    if (moved) {
        // Someone placed the element by its transform: that place wins, kept exactly.
        rt.anchoredPosition = local - ref;
        pos = local;
    } else {
        pos = ref + rt.anchoredPosition;
    }
    w.generation = rt.GetHandle().generation;
    w.local = pos;
    rt.SetLaidOutRect({-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y});
    if (pos != local) rt.SetLocalPosition(Vector3(pos, lp.z));
}

UILayout::Written& UILayout::WrittenFor(const Transform& t) {
    uint32_t slot = t.GetHandle().slot;
    if (slot >= written_.size()) written_.resize(size_t(slot) + 1 + slot / 2);  // slots are reused: this settles
    Written& w = written_[slot];
    return w;
}

UILayout::Written& UILayout::NodeFor(Transform& t) {
    Written& w = WrittenFor(t);
    const GameObject& go = t.gameObject();
    const uint32_t generation = t.GetHandle().generation;
    if (w.kindsRead && w.kindsGeneration == generation && w.kindsVersion == go.componentsVersion()) return w;
    if (!w.kindsRead || w.kindsGeneration != generation) w.visited = false;  // another element in this slot
    w.kindsRead = true;
    w.kindsGeneration = generation;
    w.kindsVersion = go.componentsVersion();
    uint8_t kinds = AsRect(t) ? kRect : 0;
    const auto& components = go.components();
    for (size_t i = 1; i < components.size(); ++i) {
        const TypeInfo& type = components[i]->Type();
        if (type.IsA(TypeOf<Canvas>())) kinds |= kCanvas;
        if (type.IsA(TypeOf<CanvasGroup>())) kinds |= kGroup;
        else if (type.IsA(TypeOf<Slider>())) kinds |= kSlider;
        if (type.IsA(TypeOf<Graphic>())) kinds |= kGraphic;
        else if (type.IsA(TypeOf<Selectable>())) kinds |= kSelectable;
        if (type.IsA(TypeOf<SafeArea>())) kinds |= kSafe;
    }
    w.kinds = kinds;
    return w;
}

// The parent rectangle a SafeArea element is laid out in (an enabled one; else the parent's own).
Rect UILayout::SafeParent(Transform& t, const Rect& parentRect, const Canvas& root) {
    for (const auto& c : t.gameObject().components())
        if (c->Type().IsA(TypeOf<SafeArea>())) {
            auto* safe = static_cast<const SafeArea*>(c.get());
            if (!safe->enabled()) break;
            return safe->Inside(parentRect, root, float(Screen::width), float(Screen::height), Screen::safeInsets);
        }
    return parentRect;
}

// A canvas with another Canvas above it is drawn as part of that one.
bool UILayout::IsRoot(Canvas& c) {
    for (Transform* p = c.transform().parent(); p; p = p->parent())
        if (NodeFor(*p).kinds & kCanvas) return false;
    return true;
}

// ---- Geometry ----

std::array<Vector3, 4> UILayout::WorldCorners(const RectTransform& rt) {
    Rect r = rt.rect();
    glm::mat4 m = rt.localToWorldMatrix();
    auto at = [&](float x, float y) { return Vector3(m * glm::vec4(x, y, 0, 1)); };
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

bool UILayout::QuadContains(const std::array<Vector3, 4>& c, Vector2 p) {
    // Inside a convex quad: on the same side of all four edges. The quad may be mirrored (negative
    // scale), so either winding counts; a quad of no area contains nothing.
    auto cross = [](Vector2 a, Vector2 b, Vector2 q) { return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x); };
    float area = 0;
    for (int i = 0; i < 4; ++i) {
        Vector2 a(c[i]), b(c[(i + 1) % 4]);
        area += a.x * b.y - b.x * a.y;
    }
    if (!(std::abs(area) > 1e-6f)) return false;
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        float s = cross(Vector2(c[i]), Vector2(c[(i + 1) % 4]), p);
        if (s > 0) pos = true;
        if (s < 0) neg = true;
    }
    return !(pos && neg);
}

std::string UILayout::ValidateRect(const RectTransform& rt) {
    static const char* kAxis[] = {"width", "height"};
    for (int a = 0; a < 2; ++a) {
        if (!(rt.anchorMin[a] <= rt.anchorMax[a]))
            return std::string("anchorMin is above anchorMax in ") + (a ? "y" : "x");
        if (rt.anchorMin[a] == rt.anchorMax[a] && rt.sizeDelta[a] < 0)
            return std::string(kAxis[a]) + " must not be negative, got sizeDelta " + std::to_string(rt.sizeDelta[a]);
    }
    return {};
}

}  // namespace tf

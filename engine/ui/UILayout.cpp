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
    canvas->walked_ = false;
    canvases_.push_back(canvas);
    canvasesChanged_ = true;
}

void UILayout::Remove(Canvas* canvas) {
    std::erase(canvases_, canvas);
    std::erase(roots_, canvas);
    canvas->graphics_.clear();
    canvas->walked_ = false;
    canvasesChanged_ = true;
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

void UILayout::OnComponentDestroyed(Component&) { destroyed_ = true; }  // a list may hold it

// ---- The pass ----

UILayout::Seen UILayout::Now() { return {Screen::width, Screen::height, Screen::safeInsets, World::CurrentOrNull()}; }

void UILayout::Run(Phase phase, float) {
    if (phase == Phase::Input || phase == Phase::Cameras || (phase == Phase::EndOfFrame && destroyed_)) Refresh();
}

void UILayout::Refresh(World& world) {
    if (auto* layout = world.GetSystem<UILayout>()) layout->Refresh();
}

void UILayout::RefreshEverything() {
    everything_ = true;
    FullPass();
    everything_ = false;
}

void UILayout::RefreshAll() { FullPass(); }

void UILayout::FindRoots(std::vector<Canvas*>& into) {
    into.clear();
    for (Canvas* c : canvases_)
        if (IsRoot(*c)) into.push_back(c);
    // Insertion sort: a handful of canvases, already in order from the last frame, and no allocation.
    for (size_t i = 1; i < into.size(); ++i)
        for (size_t j = i; j > 0 && Below(into[j], into[j - 1], into[j]->enableStamp_, into[j - 1]->enableStamp_); --j)
            std::swap(into[j], into[j - 1]);
}

void UILayout::Refresh() {
    if (destroyed_ || canvasesChanged_ || !(seen_ == Now())) return FullPass();
    if (structureSeen_ != Transform::structureMarkCount()) {
        // The hierarchy or the components changed somewhere: a canvas may have come to sit
        // inside another one, or out of it.
        FindRoots(rootsNow_);
        if (rootsNow_ != roots_) return FullPass();
    }
    // A canvas' settings place it and order the canvases.
    for (Canvas* c : roots_)
        if (!c->walked_ || !(c->walkedSettings_ == c->CurrentSettings())) return FullPass();
    for (Canvas* c : roots_) Walk(*c, false);
    structureSeen_ = Transform::structureMarkCount();
    if (checking_) Check();
}

void UILayout::FullPass() {
    destroyed_ = false;
    canvasesChanged_ = false;
    ++refreshes_;
    for (Canvas* c : canvases_) c->graphics_.clear();
    FindRoots(roots_);
    for (Canvas* c : roots_) Walk(*c, true);
    seen_ = Now();
    structureSeen_ = Transform::structureMarkCount();
}

void UILayout::Walk(Canvas& c, bool whole) {
    RectTransform* rt = c.rectTransform();
    if (!rt) {  // Validate reports it for layouts; nothing can be laid out here
        c.walkedSettings_ = c.CurrentSettings();
        c.walked_ = true;  // (or every pass would be one over everything)
        return;
    }
    if (!whole) {
        // What the last walk met: a group whose fields changed passes new values down; a slider's
        // anchors follow its value (its setters mark what moved); a tint follows its state.
        for (Canvas::GroupSeen& seen : c.groups_) {
            auto* g = static_cast<CanvasGroup*>(Object::Resolve(seen.group));
            if (!g) continue;  // destroyed: the next pass lays out everything
            Canvas::GroupSeen now{seen.group, g->alpha, g->interactable, g->blocksRaycasts, g->enabled()};
            if (now.alpha == seen.alpha && now.interactable == seen.interactable && now.blocks == seen.blocks &&
                now.enabled == seen.enabled)
                continue;
            seen = now;
            g->transform().MarkLayout(Transform::kMarkGroup);
        }
        for (Handle h : c.sliders_)
            if (auto* slider = static_cast<Slider*>(Object::Resolve(h))) slider->UpdateVisuals();
        for (Handle h : c.selectables_)
            if (auto* s = static_cast<Selectable*>(Object::Resolve(h)); s && s->enabled()) s->ApplyTint();
        const uint8_t marks = rt->layoutMarks();
        if (marks & (Transform::kMarkStructure | Transform::kMarkStructureBelow)) {
            whole = true;  // its drawing list changes
        } else if (c.IsWorldSpace() && !marks) {
            return;  // nothing changed in it (a world-space canvas is placed by the scene)
        }
    }
    const Rect before = rt->rect();
    PlaceRoot(c, *rt, whole);
    const Rect after = rt->rect();
    const bool sized =
        before.x != after.x || before.y != after.y || before.width != after.width || before.height != after.height;
    if (whole) {
        c.graphics_.clear();
        c.groups_.clear();
        c.sliders_.clear();
        c.selectables_.clear();
        c.walkedSettings_ = c.CurrentSettings();
        c.walked_ = true;
    }
    collecting_ = whole;
    Visit(*rt, Group{}, c, whole || sized || (rt->layoutMarks() & Transform::kMarkGroup), whole || sized);
    collecting_ = false;
    rt->ClearLayoutMarks();
}

void UILayout::PlaceRoot(Canvas& canvas, RectTransform& rt, bool measure) {
    if (canvas.IsWorldSpace()) {
        // The scene places a world-space canvas; only its rectangle comes from its own size.
        Vector2 size = glm::max(rt.sizeDelta(), Vector2(0));
        rt.SetLaidOutRect({-rt.pivot().x * size.x, -rt.pivot().y * size.y, size.x, size.y});
        return;
    }
    if (measure) {
        canvas.placedArea_ = canvas.ScreenArea(float(Screen::width), float(Screen::height));
        canvas.placedScale_ = canvas.ScaleFactor(canvas.placedArea_.width, canvas.placedArea_.height);
    }
    const Rect& area = canvas.placedArea_;
    Vector2 screen{area.width, area.height};
    const float s = canvas.placedScale_;
    Vector2 size = screen / s;
    rt.SetSizeDelta(size);
    rt.SetLaidOutRect({-rt.pivot().x * size.x, -rt.pivot().y * size.y, size.x, size.y});
    // The canvas covers its area of the screen whatever its parent does: pivot at its place
    // there, upright, scaled so one canvas unit is s pixels.
    Vector3 at(Vector2(area.x, area.y) + rt.pivot() * screen, 0);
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

void UILayout::Visit(Transform& t, Group group, Canvas& root, bool all, bool layOutAll) {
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
                if (collecting_)
                    root.groups_.push_back(
                        {g->GetHandle(), g->alpha, g->interactable, g->blocksRaycasts, g->enabled()});
                if (g->enabled()) {
                    group.alpha *= g->alpha;
                    group.interactable = group.interactable && g->interactable;
                    group.blocks = group.blocks && g->blocksRaycasts;
                }
            } else if (type.IsA(TypeOf<Slider>())) {
                if (collecting_) root.sliders_.push_back(c->GetHandle());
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
                if (collecting_ && active && g->enabled() && (kinds & kRect)) root.graphics_.push_back(g);
            } else if (type.IsA(TypeOf<Selectable>())) {
                auto* s = static_cast<Selectable*>(c);
                s->groupInteractable_ = group.interactable;
                if (s->enabled()) {
                    s->ApplyTint();
                    if (collecting_) root.selectables_.push_back(s->GetHandle());
                }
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
        const uint8_t marks = child->layoutMarks();
        if (!all && !(marks & (Transform::kMarkSelf | Transform::kMarkGroup | Transform::kMarkBelow)))
            continue;  // nothing changed in this branch
        Transform::LayoutNode& node = NodeFor(*child);
        if (!child->gameObject().activeInHierarchy() && node.visited && !everything_) continue;
        node.visited = true;
        bool layOutBelow = layOutAll;
        if ((node.kinds & kRect) && (layOutAll || (marks & Transform::kMarkSelf))) {
            auto& crt = *static_cast<RectTransform*>(child);
            const Rect before = crt.rect();
            LayOut(crt, (node.kinds & kSafe) ? SafeParent(*child, childParent, root) : childParent);
            const Rect& after = crt.rect();
            // A new rectangle is a new parent rectangle for everything below.
            if (before.x != after.x || before.y != after.y || before.width != after.width ||
                before.height != after.height)
                layOutBelow = true;
        }
        // A group's new values reach every graphic below, which keeps its place.
        Visit(*child, group, root, all || layOutBelow || (marks & Transform::kMarkGroup), layOutBelow);
        child->ClearLayoutMarks();
    }
}

void UILayout::LayOut(RectTransform& rt, const Rect& p) {
    ++laidOut_;
    Vector2 pmin(p.x, p.y), psize(p.width, p.height);
    Vector2 amin = pmin + rt.anchorMin() * psize;
    Vector2 amax = pmin + rt.anchorMax() * psize;
    Vector2 size = glm::max((amax - amin) + rt.sizeDelta(), Vector2(0));
    Vector2 ref = amin + (amax - amin) * rt.pivot();

    RectTransform::Placed& w = rt.placed_;
    const Vector3& lp = rt.localPosition();
    Vector2 local(lp);
    bool moved = w.once ? local != w.local : local != Vector2(0);
    Vector2 pos;
    if (moved) {
        // Someone placed the element by its transform: that place wins, kept exactly.
        rt.SetAnchoredPosition(local - ref);
        pos = local;
        w.kept = true;
    } else if (w.kept && ref == w.ref && rt.anchoredPosition() == w.anchored) {
        pos = w.local;  // nothing changed since it was placed so: it stays exactly there
    } else {
        pos = ref + rt.anchoredPosition();
        w.kept = false;
    }
    w.once = true;
    w.local = pos;
    w.ref = ref;
    w.anchored = rt.anchoredPosition();
    rt.SetLaidOutRect({-rt.pivot().x * size.x, -rt.pivot().y * size.y, size.x, size.y});
    if (pos != local) rt.SetLocalPosition(Vector3(pos, lp.z));
}

// ---- Checking ----

void UILayout::ClearMismatches() {
    mismatches_ = 0;
    firstMismatch_.clear();
}

void UILayout::Capture(std::vector<Probe>& into) {
    into.clear();
    enum { kRectOf, kPosition, kAnchored, kGroupOf, kCanvasOf, kTint, kInteractable, kList, kRoot };
    for (Canvas* c : roots_) {
        into.push_back({c, kRoot, {float(c->graphics_.size()), 0, 0, 0}});
        for (Graphic* g : c->graphics_) into.push_back({c, kList, {float(g->GetHandle().slot), 0, 0, 0}});
        RectTransform* top = c->rectTransform();
        if (!top) continue;
        std::vector<Transform*> stack{top};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            for (Transform* child : t->children()) stack.push_back(child);
            if (auto* rt = AsRect(*t)) {
                const Rect r = rt->rect();
                into.push_back({rt, kRectOf, {r.x, r.y, r.width, r.height}});
                const Vector3& lp = rt->localPosition();
                into.push_back({rt, kPosition, {lp.x, lp.y, lp.z, 0}});
                into.push_back({rt, kAnchored, {rt->anchoredPosition().x, rt->anchoredPosition().y, 0, 0}});
            }
            for (const auto& comp : t->gameObject().components()) {
                const TypeInfo& type = comp->Type();
                if (type.IsA(TypeOf<Graphic>())) {
                    auto* g = static_cast<Graphic*>(comp.get());
                    into.push_back({g, kGroupOf, {g->groupAlpha_, float(g->groupBlocks_), 0, 0}});
                    Canvas* on = g->canvas_.Get();
                    into.push_back({g, kCanvasOf, {float(on ? on->GetHandle().slot : 0), 0, 0, 0}});
                    const Color& tint = g->tint();
                    into.push_back({g, kTint, {tint.r, tint.g, tint.b, tint.a}});
                } else if (type.IsA(TypeOf<Selectable>())) {
                    auto* s = static_cast<Selectable*>(comp.get());
                    into.push_back({s, kInteractable, {float(s->groupInteractable_), 0, 0, 0}});
                }
            }
        }
    }
}

void UILayout::Check() {
    static const char* kWhat[] = {"rect",    "localPosition", "anchoredPosition",   "group alpha, blocks",
                                  "canvas",  "tint",          "group interactable", "drawing list",
                                  "graphics"};
    std::vector<Probe> incremental, full;
    Capture(incremental);
    FullPass();
    Capture(full);
    for (size_t i = 0; i < std::max(incremental.size(), full.size()); ++i) {
        if (i < incremental.size() && i < full.size()) {
            const Probe &a = incremental[i], &b = full[i];
            if (a.at == b.at && a.what == b.what && std::equal(a.v, a.v + 4, b.v)) continue;
        }
        ++mismatches_;
        if (firstMismatch_.empty()) {
            const Probe& p = i < incremental.size() ? incremental[i] : full[i];
            std::string name = p.at ? static_cast<const Component*>(p.at)->gameObject().name : "?";
            firstMismatch_ = "'" + name + "' " + kWhat[p.what] + ": laid out only where marked ";
            auto row = [](const std::vector<Probe>& in, size_t k) {
                if (k >= in.size()) return std::string("(none)");
                std::string text;
                for (float f : in[k].v) text += std::to_string(f) + " ";
                return text;
            };
            firstMismatch_ += row(incremental, i) + "vs everything " + row(full, i);
        }
        return;  // one difference per pass: the rows after it may be shifted
    }
}

Transform::LayoutNode& UILayout::NodeFor(Transform& t) {
    Transform::LayoutNode& w = t.layoutNode_;
    const GameObject& go = t.gameObject();
    if (w.kindsRead && w.componentsVersion == go.componentsVersion()) return w;
    w.kindsRead = true;
    w.componentsVersion = go.componentsVersion();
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
    auto at = [&](float x, float y) { return MulPoint(m, {x, y, 0}); };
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
        if (!(rt.anchorMin()[a] <= rt.anchorMax()[a]))
            return std::string("anchorMin is above anchorMax in ") + (a ? "y" : "x");
        if (rt.anchorMin()[a] == rt.anchorMax()[a] && rt.sizeDelta()[a] < 0)
            return std::string(kAxis[a]) + " must not be negative, got sizeDelta " + std::to_string(rt.sizeDelta()[a]);
    }
    return {};
}

}  // namespace tf

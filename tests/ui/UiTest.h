#pragma once
// UiTest: a TestWorld with the UI module's systems and helpers to build elements by hand.
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UiModule.h"

namespace tf {

// Where an element sits in its parent (RectTransform fields).
struct Place {
    // The defaults give a 100 by 100 element centred on its parent; where the anchors differ on an
    // axis, size is added to the anchored span instead of being the full extent.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 pos{0, 0};
    Vector2 size{100, 100};
};

class UiTest : public TestWorld {
protected:
    void InstallSystems(World& w) override { InstallUiSystems(w); }

    Canvas* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
        auto* c = world().CreateObject(name, nullptr, true)->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }
    // The cast is unchecked, so the object must really carry a RectTransform.
    static RectTransform& Rt(Component* c) { return static_cast<RectTransform&>(c->transform()); }
    static RectTransform& Rt(GameObject* go) { return static_cast<RectTransform&>(go->transform()); }

    GameObject* MakeElement(const char* name, Transform& parent, const Place& p = {}) {
        GameObject* go = world().CreateObject(name, &parent, true);
        RectTransform& rt = Rt(go);
        rt.SetAnchorMin(p.anchorMin);
        rt.SetAnchorMax(p.anchorMax);
        rt.SetPivot(p.pivot);
        rt.SetAnchoredPosition(p.pos);
        rt.SetSizeDelta(p.size);
        return go;
    }
    Image* MakeImage(const char* name, Transform& parent, const Place& p = {}) {
        return MakeElement(name, parent, p)->AddComponent<Image>();
    }
    // A button on an image, counting its clicks in *clicks.
    Button* MakeButton(const char* name, Transform& parent, const Place& p, int* clicks) {
        GameObject* go = MakeElement(name, parent, p);
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    void Layout() { UILayout::Refresh(world()); }
    EventSystem& events() { return *world().GetSystem<EventSystem>(); }
};

}  // namespace tf

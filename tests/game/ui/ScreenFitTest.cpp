// Every button of every screen, shown or not, lies inside the screen on a tall phone, a very tall
// phone, a tablet and a landscape window. Rectangles are taken at rest: a branch scaled to 0 (a
// screen waiting for its pop-in) counts at its full size.
#include <gtest/gtest.h>

#include <string>

#include "GameTestWorld.h"
#include "engine/core/Input.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UiModule.h"

namespace twofold {
namespace {

class ScreenFitTest : public GameTestWorld {
protected:
    void InstallSystems(World& w) override {
        GameTestWorld::InstallSystems(w);
        InstallTweenSystems(w);
        InstallUiSystems(w);
    }
};

// The root screen-space canvas above t, or null.
Canvas* RootCanvas(Transform& t) {
    Canvas* found = nullptr;
    for (Transform* p = &t; p; p = p->parent())
        if (auto* c = p->gameObject().GetComponent<Canvas>()) found = c;
    return found && !found->IsWorldSpace() ? found : nullptr;
}

// rt's rectangle in its root canvas' units, as the layout placed it, at rest.
Rect AtRest(const RectTransform& rt, const Canvas& canvas) {
    Rect r = rt.rect();
    Vector2 lo(r.x, r.y), hi(r.x + r.width, r.y + r.height);
    for (const Transform* t = &rt; t && &t->gameObject() != &canvas.gameObject(); t = t->parent()) {
        Vector2 s(t->localScale());
        if (s.x == 0 || s.y == 0) s = Vector2(1);
        Vector2 at(t->localPosition());
        lo = at + lo * s;
        hi = at + hi * s;
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::string Path(const GameObject& g) {
    std::string p = g.name;
    for (Transform* t = g.transform().parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
    return p;
}

TEST_F(ScreenFitTest, EveryButtonOfEveryScreenLiesInsideEachScreenShape) {
    const std::pair<int, int> sizes[] = {{540, 960}, {1170, 2532}, {768, 1024}, {1280, 720}};
    for (const char* scene : {"scenes/main.json", "scenes/spline_run.json", "scenes/motion_lab.json"}) {
        LoadMainScene(scene);
        RunFrames(2);
        int buttons = 0;
        for (auto [w, h] : sizes) {
            SCOPED_TRACE(std::string(scene) + " at " + std::to_string(w) + "x" + std::to_string(h));
            Screen::width = w;
            Screen::height = h;
            UILayout::Refresh(world());
            buttons = 0;
            for (Component* c : world().FindObjectsOfType(TypeOf<Button>(), true)) {
                auto* rt = dynamic_cast<RectTransform*>(&c->transform());
                Canvas* canvas = rt ? RootCanvas(*rt) : nullptr;
                if (!canvas) continue;
                ++buttons;
                Rect screen = canvas->rectTransform()->rect();
                Rect r = AtRest(*rt, *canvas);
                // Local positions are relative to the canvas' pivot, like its own rectangle.
                const float slack = 0.5f;
                EXPECT_TRUE(r.x >= screen.x - slack && r.y >= screen.y - slack &&
                            r.x + r.width <= screen.x + screen.width + slack &&
                            r.y + r.height <= screen.y + screen.height + slack)
                    << Path(c->gameObject()) << " spans x " << r.x << ".." << r.x + r.width << ", y " << r.y << ".."
                    << r.y + r.height << " on a canvas of x " << screen.x << ".." << screen.x + screen.width << ", y "
                    << screen.y << ".." << screen.y + screen.height;
            }
        }
        EXPECT_GT(buttons, 0) << scene;
        world().DestroyAll();
    }
}

}  // namespace
}  // namespace twofold

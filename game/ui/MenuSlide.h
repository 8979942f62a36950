#pragma once
// MenuSlide: the menu's side buttons leave the screen while the runner runs and come back on the
// start screens and the result screens, where they can be tapped. Each child of the object slides
// sideways off the screen edge it is anchored to, and back to where the layout put it.
//
// The state is read from the scene each frame (LvlUI's start and result screens); without LvlUI
// the buttons simply stay.
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/tween/Tween.h"
#include "game/core/Common.h"

namespace twofold {

class LvlUI;

class MenuSlide : public Behaviour {
    TF_OBJECT(MenuSlide, Behaviour)
public:
    // ---- Layout fields ----
    float slideSeconds = 0.3f;  // one slide, in or out

    // ---- Operations ----
    void SlideIn();
    void SlideOut();

    void Awake() override;   // the layout's positions are the resting ones
    void Update() override;  // follows the start and result screens

    static void Reflect(TypeBuilder<MenuSlide>& t);

private:
    void Slide(bool in);
    bool Wanted();

    struct Item {
        Ref<RectTransform> rect;
        Vector2 rest;
        float away;  // horizontal offset that takes it off its edge
    };
    std::vector<Item> items_;
    bool in_ = true;
    Ref<LvlUI> screens_;
};

}  // namespace twofold

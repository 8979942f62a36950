#include "game/ui/MenuSlide.h"

#include <cmath>

#include "game/ui/LvlUI.h"

namespace twofold {

namespace {
constexpr float kMargin = 60;  // past the edge, so shadows and badges leave too
}  // namespace

void MenuSlide::Awake() {
    items_.clear();
    Transform& self = transform();
    for (int i = 0; i < self.childCount(); ++i) {
        auto* rect = dynamic_cast<RectTransform*>(self.GetChild(i));
        if (!rect) continue;
        const float side = rect->anchorMin().x < 0.5f ? -1.f : 1.f;
        const float away = side * (std::fabs(rect->anchoredPosition().x) + rect->sizeDelta().x + kMargin);
        items_.push_back({rect, rect->anchoredPosition(), away});
    }
}

void MenuSlide::Update() {
    const bool wanted = Wanted();
    // A SlideIn or SlideOut call that disagrees with the screens is reversed here.
    if (wanted != in_) Slide(wanted);
}

bool MenuSlide::Wanted() {
    if (!screens_) screens_ = FindObjectOfType<LvlUI>();
    LvlUI* ui = screens_.Get();
    return !ui || ui->IsStartScreenShowing() || ui->IsResultScreenShowing();
}

void MenuSlide::SlideIn() { Slide(true); }
void MenuSlide::SlideOut() { Slide(false); }

void MenuSlide::Slide(bool in) {
    in_ = in;
    for (Item& item : items_) {
        RectTransform* rect = item.rect.Get();
        if (!rect) continue;
        Tweens::Kill(rect);
        const Vector2 to = in ? item.rest : item.rest + Vector2{item.away, 0};
        Tweens::To([rect] { return rect->anchoredPosition(); }, [rect](Vector2 v) { rect->SetAnchoredPosition(v); }, to,
                   slideSeconds)
            .SetEase(in ? Ease::OutBack : Ease::InQuad)
            .SetTarget(rect);
    }
}

void MenuSlide::Reflect(TypeBuilder<MenuSlide>& t) {
    t.Field("slideSeconds", &MenuSlide::slideSeconds)
        .Method("SlideIn", &MenuSlide::SlideIn)
        .Method("SlideOut", &MenuSlide::SlideOut);
}

}  // namespace twofold

/*
 * Recomputes the visible total in every LateUpdate as saved coins plus this level's minus those
 * held back, and compares it with the number shown before. A rise plays Gain, while a fall is
 * simply written to the label. HoldBack only changes a number, so several releases within one
 * frame merge into a single "+N".
 */
#include "game/ui/CoinHud.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/RectTransform.h"
#include "game/core/StorageManager.h"
#include "game/track/Money.h"

namespace twofold {

int CoinHud::Total() {
    int total = InstanceOf<StorageManager>().CurrentMoneyIndex();
    if (auto* money = FindObjectOfType<Money>()) total += money->moneyCollectedThisLevel;
    return total;
}

void CoinHud::Start() {
    // The resting place is recorded before any gain moves the label, since every later drop starts
    // from it.
    if (auto* rect = pop ? dynamic_cast<RectTransform*>(&pop->transform()) : nullptr) popRest_ = rect->anchoredPosition;
    if (pop) {
        Color c = pop->color;
        c.a = 0;
        pop->color = c;
    }
    shown_ = std::max(0, Total() - held_);
    count->text = std::to_string(shown_);
}

// The clamp means that releasing 40 when 30 are held leaves 0 rather than a negative hold, which
// would inflate the counter.
void CoinHud::HoldBack(int coins) { held_ = std::max(0, held_ + coins); }

void CoinHud::LateUpdate() {
    const int total = std::max(0, Total() - held_);
    // Going from 100 to 112 calls Gain(12). The initial -1 means nothing has been shown yet, so it
    // never counts as a gain.
    if (total > shown_ && shown_ >= 0) Gain(total - shown_);
    shown_ = total;
    // Compared first: the label is laid out again only when its text changes.
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%d", total);
    if (count->text != std::string_view(digits, size_t(n))) count->text.assign(digits, size_t(n));
}

void CoinHud::Gain(int amount) {
    if (icon) {
        // A punch cut off midway leaves the icon off its normal scale, so the scale is reset
        // before the next one starts.
        Tweens::Kill(icon.Get());
        icon->SetLocalScale({1, 1, 1});
        Tweens::PunchScale(*icon, {0.35f, 0.35f, 0.35f}, 0.25f, 6).SetTarget(icon.Get());
    }
    Text* label = pop.Get();
    auto* rect = label ? dynamic_cast<RectTransform*>(&label->transform()) : nullptr;
    if (!rect) return;
    // Both the drop and the fade carry the label as target, so this one call stops the pair before
    // they restart.
    Tweens::Kill(label);
    label->text = "+" + std::to_string(amount);
    rect->anchoredPosition = popRest_;
    Color c = label->color;
    c.a = 1;
    label->color = c;
    const Vector2 to = popRest_ + Vector2{0, -popRise};  // down from the counter, into the screen
    Tweens::To([rect] { return rect->anchoredPosition; }, [rect](Vector2 v) { rect->anchoredPosition = v; }, to,
               popSeconds)
        .SetEase(Ease::OutCubic)
        .SetTarget(label);
    // The opposite easings keep the text readable: at half time the drop has covered 87.5% of its
    // way while the opacity is still 0.875.
    Tweens::To([label] { return label->color.a; },
               [label](float a) {
                   Color k = label->color;
                   k.a = a;
                   label->color = k;
               },
               0.f, popSeconds)
        .SetEase(Ease::InCubic)
        .SetTarget(label);
}

std::string CoinHud::Validate() const { return count ? "" : "count is not set (the coin counter's label)"; }

void CoinHud::Reflect(TypeBuilder<CoinHud>& t) {
    t.Field("count", &CoinHud::count)
        .Field("icon", &CoinHud::icon)
        .Field("pop", &CoinHud::pop)
        .Field("popRise", &CoinHud::popRise)
        .Field("popSeconds", &CoinHud::popSeconds);
}

}  // namespace twofold

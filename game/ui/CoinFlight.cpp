#include "game/ui/CoinFlight.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UILayout.h"
#include "game/ui/CoinHud.h"

namespace twofold {

void CoinFlight::Awake() {
    if (!coinExample) return;
    for (int i = 0; i < poolSize; ++i) {
        GameObject* coin = Instantiate(*coinExample, &transform());
        coin->SetActive(false);
        if (auto* rt = dynamic_cast<RectTransform*>(&coin->transform())) pool_.emplace_back(rt);
    }
}

void CoinFlight::OnDisable() { LandAll(); }

Vector2 CoinFlight::LocalOf(const RectTransform& rt) const {
    // A screen-space element's world position is in screen pixels; this object fills the screen,
    // so its corners give the pixels per canvas unit.
    const auto& self = dynamic_cast<const RectTransform&>(transform());
    const auto box = UILayout::WorldCorners(self);
    const auto at = UILayout::WorldCorners(rt);
    // Corners 0 and 2 are diagonal opposites, so their average is the middle of the rectangle.
    const Vector3 middle = (at[0] + at[2]) * 0.5f, centre = (box[0] + box[2]) * 0.5f;
    const float width = self.rect().width;
    // If 540 canvas units span 1080 pixels, the scale is 2 and an offset of 100 pixels becomes 50
    // units.
    const float scale = width > 0 ? (box[2].x - box[0].x) / width : 1.f;
    return Vector2(middle - centre) / (scale > 0 ? scale : 1.f);
}

void CoinFlight::Fly(const RectTransform& from, int coins, int amount) {
    LandAll();
    CoinHud* hud = FindObjectOfType<CoinHud>();
    const int count = std::min(coins, int(pool_.size()));
    if (count <= 0 || !target || !hud) return;  // nothing to show it with: the counter simply jumps
    hud->HoldBack(amount);
    holding_ = amount;
    left_ = count;
    const Vector2 start = LocalOf(from), end = LocalOf(*target);
    for (int k = 0; k < count; ++k) {
        RectTransform* coin = pool_[size_t(k)].Get();
        if (!coin) continue;
        // Scattered on a small circle, so the batch reads as a handful of coins.
        const float angle = 2.399963f * float(k);  // the golden angle: no two coins on one spot
        const float r = spread * std::sqrt(float(k + 1) / float(count));
        coin->SetAnchoredPosition(start + Vector2(std::cos(angle), std::sin(angle)) * r);
        coin->SetLocalScale({1, 1, 1});
        coin->gameObject().SetActive(true);
        // The last coin lands the rest, so the counter ends on the exact amount.
        const int share = k + 1 < count ? amount / count : amount - (amount / count) * (count - 1);
        Ref<RectTransform> ref = coin;
        Tweens::To([ref] { return ref->anchoredPosition(); }, [ref](Vector2 v) { ref->SetAnchoredPosition(v); }, end,
                   seconds)
            .SetEase(Ease::InOutQuad)
            .SetDelay(0.1f + gap * float(k))
            .SetTarget(coin)
            .OnComplete([this, ref, share] {
                ref->gameObject().SetActive(false);
                Land(share);
            });
    }
}

// An amount of 100 over 12 coins releases 8 at each of the first eleven landings and 12 at the
// last. With 5 over 12 the early shares are 0 and the last landing releases all 5.
void CoinFlight::Land(int share) {
    if (left_ <= 0) return;
    --left_;
    const int released = left_ == 0 ? holding_ : std::min(share, holding_);
    holding_ -= released;
    if (CoinHud* hud = FindObjectOfType<CoinHud>()) hud->HoldBack(-released);
    Audio::Play(landSound, {.volume = 0.7f});
}

void CoinFlight::LandAll() {
    for (auto& coin : pool_)
        if (RectTransform* c = coin.Get()) {
            // Without the kill, an old tween could still complete and count as a landing of the
            // next flight.
            Tweens::Kill(c);
            c->gameObject().SetActive(false);
        }
    if (holding_ != 0)
        if (CoinHud* hud = FindObjectOfType<CoinHud>()) hud->HoldBack(-holding_);
    holding_ = 0;
    left_ = 0;
}

std::string CoinFlight::Validate() const {
    if (!coinExample) return "coinExample is not set (the flying coin)";
    if (!target) return "target is not set (where the coins land)";
    return "";
}

void CoinFlight::Reflect(TypeBuilder<CoinFlight>& t) {
    t.Field("coinExample", &CoinFlight::coinExample)
        .Field("target", &CoinFlight::target)
        .Field("poolSize", &CoinFlight::poolSize)
        .Field("seconds", &CoinFlight::seconds)
        .Field("gap", &CoinFlight::gap)
        .Field("spread", &CoinFlight::spread)
        .Field("landSound", &CoinFlight::landSound)
        .Names("sound");
}

}  // namespace twofold

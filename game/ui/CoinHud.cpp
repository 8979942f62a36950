#include "game/ui/CoinHud.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "engine/core/RectTransform.h"
#include "game/core/StorageManager.h"
#include "game/track/Money.h"
#include "game/ui/CanvasEffectManager.h"
#include "game/ui/CoinFlight.h"

namespace twofold {

namespace {

// Writes n into the label only when it differs: a label is laid out again when its text changes.
void WriteNumber(Text& label, const char* prefix, int n) {
    char digits[20];
    const int len = std::snprintf(digits, sizeof digits, "%s%d", prefix, n);
    if (label.text != std::string_view(digits, size_t(len))) label.text.assign(digits, size_t(len));
}

}  // namespace

int CoinHud::Total() { return InstanceOf<StorageManager>().CurrentMoneyIndex(); }

int CoinHud::LevelCoins() {
    auto* money = FindObjectOfType<Money>();
    return money ? std::max(0, money->moneyCollectedThisLevel) : 0;
}

void CoinHud::Start() {
    if (auto* rect = pop ? dynamic_cast<RectTransform*>(&pop->transform()) : nullptr)
        popRest_ = rect->anchoredPosition();
    if (pop) {
        Color c = pop->color;
        c.a = 0;
        pop->color = c;
    }
    shown_ = std::max(0, Total() - held_);
    WriteNumber(*count, "", shown_);
    ShowLevel(LevelCoinsShown());
}

void CoinHud::HoldBack(int coins) { held_ = int(std::clamp<long long>((long long)held_ + coins, 0, INT_MAX)); }

void CoinHud::BankLevelCoins(int amount) {
    if (amount <= 0 || !levelFlight) return;
    const RectTransform* from = nullptr;
    if (levelCount) from = dynamic_cast<const RectTransform*>(&levelCount->transform());
    if (from) levelFlight->Fly(*from, std::min(flyingCoins, amount), amount);
}

void CoinHud::LateUpdate() {
    const int total = std::max(0, Total() - held_);
    if (total > shown_ && shown_ >= 0 && icon) Punch(*icon);
    shown_ = total;
    WriteNumber(*count, "", total);

    const int level = LevelCoinsShown();
    if (level > levelShown_ && levelShown_ >= 0) {
        if (levelCount) Punch(levelCount->transform());
        Pop(level - levelShown_);
    }
    ShowLevel(level);
}

int CoinHud::LevelCoinsShown() {
    // Over the black of a level's end the result card says what the coins became (won or lost):
    // the pill goes with the level.
    if (fade_ || (fade_ = FindObjectOfType<CanvasEffectManager>()))
        if (fade_->AlphaCannalEffect() > 0) return 0;
    return LevelCoins();
}

void CoinHud::ShowLevel(int coins) {
    if (coins == levelShown_) return;
    levelShown_ = coins;
    if (levelCount && coins > 0) WriteNumber(*levelCount, "+", coins);
    GameObject* pill = levelPill ? levelPill.Get() : (levelCount ? &levelCount->gameObject() : nullptr);
    if (pill && pill->activeSelf() != (coins > 0)) pill->SetActive(coins > 0);
}

void CoinHud::Punch(Transform& t) {
    Tweens::Kill(&t);
    t.SetLocalScale({1, 1, 1});
    Tweens::PunchScale(t, {0.35f, 0.35f, 0.35f}, 0.25f, 6).SetTarget(&t);
}

void CoinHud::Pop(int amount) {
    Text* label = pop.Get();
    auto* rect = label ? dynamic_cast<RectTransform*>(&label->transform()) : nullptr;
    if (!rect) return;
    Tweens::Kill(label);
    label->text = "+" + std::to_string(amount);
    rect->SetAnchoredPosition(popRest_);
    Color c = label->color;
    c.a = 1;
    label->color = c;
    const Vector2 to = popRest_ + Vector2{0, -popRise};  // down, into the screen
    Tweens::To([rect] { return rect->anchoredPosition(); }, [rect](Vector2 v) { rect->SetAnchoredPosition(v); }, to,
               popSeconds)
        .SetEase(Ease::OutCubic)
        .SetTarget(label);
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
        .Field("levelCount", &CoinHud::levelCount)
        .Field("levelPill", &CoinHud::levelPill)
        .Field("pop", &CoinHud::pop)
        .Field("levelFlight", &CoinHud::levelFlight)
        .Field("flyingCoins", &CoinHud::flyingCoins)
        .Field("popRise", &CoinHud::popRise)
        .Field("popSeconds", &CoinHud::popSeconds);
}

}  // namespace twofold

/*
 * Shows short labels that rise and fade, using a fixed ring of ready-made copies of one template.
 * Awake fills the ring; Show, ShowText and ShowTextOn settle the text and colour, and Launch plays
 * it on the slot at next_. The static calls look up the scene's component and pass the request on.
 * Coin labels also share lastCoinPop_, lastCoinTotal_ and lastCoinTime_, which let coins in quick
 * succession add up in one label.
 */
#include "game/ui/CoinPops.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace twofold {

void CoinPops::Awake() {
    pool_.clear();
    if (!popTemplate) return;
    for (int i = 0; i < poolSize; ++i) {
        GameObject* copy = Instantiate(*popTemplate, &transform());
        copy->SetActive(true);  // shown once now, so its first pop in play allocates nothing
        copy->SetActive(false);
        pool_.push_back({copy, copy->GetComponentInChildren<Text>(true)});
    }
    // Read before a pop can recolour the slot, since ShowText and ShowTextOn write their own
    // colour into the same labels.
    if (!pool_.empty() && pool_[0].text) coinColor_ = pool_[0].text->color;
}

void CoinPops::AtWorld(Vector3 worldPosition, int amount) {
    if (auto* pops = FindObjectOfType<CoinPops>()) pops->Show(worldPosition, amount);
}

void CoinPops::TextAtWorld(Vector3 worldPosition, const std::string& label, Color color) {
    if (auto* pops = FindObjectOfType<CoinPops>()) pops->ShowText(worldPosition, label, color);
}

void CoinPops::TextOn(Transform& carrier, Vector3 offset, const std::string& label, Color color) {
    if (auto* pops = FindObjectOfType<CoinPops>()) pops->ShowTextOn(carrier, offset, label, color);
}

void CoinPops::Show(Vector3 worldPosition, int amount) {
    if (pool_.empty()) return;
    // The window runs from the latest coin, not the first: with 0.45 s, single coins at 0, 0.4 and
    // 0.8 s all gather and end as "+3".
    const bool gather = lastCoinPop_ >= 0 && Time::time - lastCoinTime_ <= gatherSeconds &&
                        pool_[size_t(lastCoinPop_)].root && pool_[size_t(lastCoinPop_)].root->activeSelf();
    lastCoinTime_ = Time::time;
    if (!gather) {
        lastCoinTotal_ = amount;
        // Stored before Launch, which moves next_ on.
        lastCoinPop_ = int(next_);
        Launch(nullptr, worldPosition, "+" + std::to_string(amount), coinColor_);
        return;
    }
    // The same label rises again from here with the new sum; the turn of the others is kept.
    lastCoinTotal_ += amount;
    // Launch plays whatever slot next_ names. With the coins in slot 2 and next_ at 5, it is
    // pointed at 2, left at 3 by Launch, then put back to 5.
    const size_t keep = next_;
    next_ = size_t(lastCoinPop_);
    Launch(nullptr, worldPosition, "+" + std::to_string(lastCoinTotal_), coinColor_);
    next_ = keep;
}

void CoinPops::ShowText(Vector3 worldPosition, const std::string& label, Color color) {
    if (int(next_) == lastCoinPop_) lastCoinPop_ = -1;  // that label is no longer the coins'
    Launch(nullptr, worldPosition, label, color);
}

void CoinPops::ShowTextOn(Transform& carrier, Vector3 offset, const std::string& label, Color color) {
    if (int(next_) == lastCoinPop_) lastCoinPop_ = -1;
    Launch(&carrier, offset, label, color);
}

void CoinPops::Launch(Transform* carrier, Vector3 start, const std::string& label, Color color) {
    if (pool_.empty()) return;
    Pop& pop = pool_[next_];
    // With all slots in flight, the next one in turn is cut short and reused.
    next_ = (next_ + 1) % pool_.size();
    GameObject* root = pop.root.Get();
    Text* text = pop.text.Get();
    if (!root || !text) return;
    // The rise is targeted at root and the fade at text, so both are killed; an old rise that ran
    // on would hide the new label when it completed.
    Tweens::Kill(root);
    Tweens::Kill(text);
    root->SetActive(true);
    // A carried label is placed from its carrier each step, so it stays over a runner who runs on;
    // a carrier that is gone leaves the label where it last was.
    Ref<Transform> follow(carrier);
    auto place = [root, follow, start, lift = rise](float f) {
        Vector3 base = start;
        if (follow) base += follow->position();
        else if (follow.GetHandle()) return;
        root->transform().SetPosition(base + Vector3{0, lift * f, 0});
    };
    place(0);
    text->text = label;
    Color c = color;
    // The last fade may have left alpha at 0, and the caller's alpha is ignored.
    c.a = 1;
    text->color = c;
    Tweens::To([] { return 0.f; }, place, 1.f, seconds).SetEase(Ease::OutCubic).SetTarget(root).OnComplete([root] {
        root->SetActive(false);
    });
    // Only alpha is written back, so the label keeps its colour while it fades over the same time
    // as the rise.
    Tweens::To([text] { return text->color.a; },
               [text](float a) {
                   Color k = text->color;
                   k.a = a;
                   text->color = k;
               },
               0.f, seconds)
        .SetEase(Ease::InQuad)
        .SetTarget(text);
}

std::string CoinPops::Validate() const { return popTemplate ? "" : "popTemplate is not set (the rising label)"; }

void CoinPops::Reflect(TypeBuilder<CoinPops>& t) {
    t.Field("popTemplate", &CoinPops::popTemplate)
        .Field("poolSize", &CoinPops::poolSize)
        .Field("rise", &CoinPops::rise)
        .Field("seconds", &CoinPops::seconds)
        .Field("gatherSeconds", &CoinPops::gatherSeconds);
}

}  // namespace twofold

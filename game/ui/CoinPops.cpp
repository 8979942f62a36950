#include "game/ui/CoinPops.h"

#include <string>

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
    if (!pool_.empty() && pool_[0].text) coinColor_ = pool_[0].text->color;
}

void CoinPops::AtWorld(Vector3 worldPosition, int amount) {
    if (auto* pops = FindObjectOfType<CoinPops>()) pops->Show(worldPosition, amount);
}

void CoinPops::TextAtWorld(Vector3 worldPosition, const std::string& label, Color color) {
    if (auto* pops = FindObjectOfType<CoinPops>()) pops->ShowText(worldPosition, label, color);
}

void CoinPops::Show(Vector3 worldPosition, int amount) {
    ShowText(worldPosition, "+" + std::to_string(amount), coinColor_);
}

void CoinPops::ShowText(Vector3 worldPosition, const std::string& label, Color color) {
    if (pool_.empty()) return;
    Pop& pop = pool_[next_];
    next_ = (next_ + 1) % pool_.size();
    GameObject* root = pop.root.Get();
    Text* text = pop.text.Get();
    if (!root || !text) return;
    Tweens::Kill(root);
    Tweens::Kill(text);
    root->SetActive(true);
    root->transform().SetPosition(worldPosition);
    text->text = label;
    Color c = color;
    c.a = 1;
    text->color = c;
    Tweens::Move(root->transform(), worldPosition + Vector3{0, rise, 0}, seconds)
        .SetEase(Ease::OutCubic)
        .SetTarget(root)
        .OnComplete([root] { root->SetActive(false); });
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
        .Field("seconds", &CoinPops::seconds);
}

}  // namespace twofold

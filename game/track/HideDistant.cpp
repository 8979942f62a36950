#include "game/track/HideDistant.h"

#include "engine/core/RectTransform.h"
#include "engine/motion/Camera.h"
#include "engine/ui/Image.h"
#include "game/core/Lookups.h"

namespace twofold {

void HideDistant::Start() {
    if (Camera* cam = Camera::main()) mainCamTransform = &cam->transform();
    label_ = objRenderer->GetComponentInChildren<Text>();
    if (!label_) return;
    // Narrower backgrounds for shorter numbers; four digits and more keep the layout width.
    float d = 0;
    switch (label_->text.size()) {
        case 1: d = 2.5f; break;
        case 2: d = 1.5f; break;
        case 3: d = 1.2f; break;
        default: return;
    }
    auto* image = objRenderer->GetComponentInChildren<Image>();
    if (!image) return;
    auto* rt = dynamic_cast<RectTransform*>(&image->transform());
    if (!rt) return;
    float w = rt->anchorMin().x == rt->anchorMax().x ? rt->sizeDelta().x : rt->rect().width;
    rt->SetSizeDelta({w / d, rt->sizeDelta().y});
}

void HideDistant::Update() {
    DisappearChecker();
    distanceToAppear = GameConfig::Get().settings.distanceToAppear;
}

void HideDistant::DisappearChecker() {
    if (!mainCamTransform) {
        // The camera may come after this object in the scene: look again, quietly.
        Camera* cam = Camera::main();
        if (!cam) return;
        mainCamTransform = &cam->transform();
    }
    distance = glm::distance(mainCamTransform->position(), transform().position());
    // SetActive is called only when the state changes, so visible must match the object's real
    // state from the start.
    if (distance < distanceToAppear && !visible) {
        objRenderer->SetActive(true);
        visible = true;
    } else if (distance >= distanceToAppear && visible) {
        objRenderer->SetActive(false);
        visible = false;
    }
}

void HideDistant::Reflect(TypeBuilder<HideDistant>& t) {
    t.Field("mainCamTransform", &HideDistant::mainCamTransform)
        .Field("visible", &HideDistant::visible)
        .Field("distanceToAppear", &HideDistant::distanceToAppear)
        .Field("objRenderer", &HideDistant::objRenderer)
        .Field("distance", &HideDistant::distance)
        .Method("DisappearChecker", &HideDistant::DisappearChecker);
}

}  // namespace twofold

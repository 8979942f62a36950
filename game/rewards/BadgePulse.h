#pragma once
// The pulse every ready reward's badge makes on the menu: shown, it swells to 1.2 and back in
// 0.45 s steps for as long as it shows; hidden, it rests at its size.
#include "engine/tween/Tween.h"
#include "game/core/Common.h"

namespace twofold {

inline void ShowPulsingBadge(GameObject& badge, bool show) {
    badge.SetActive(show);
    Tweens::Kill(&badge);
    badge.transform().SetLocalScale({1, 1, 1});
    if (show)
        Tweens::Scale(badge.transform(), 1.2f, 0.45f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo)
            .SetTarget(&badge);
}

}  // namespace twofold

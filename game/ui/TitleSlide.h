#pragma once
// The two-step slide every screen title makes when its screen opens: past its place by 9 units
// in 0.5 s, then back onto it in 0.2 s, both in-sine. The sequence belongs to owner (killed with it).
#include "engine/tween/Tween.h"
#include "game/core/Common.h"

namespace twofold {

inline Sequence SlideTitleIn(Transform& title, const Vector3& place, Object* owner) {
    return Tweens::Sequence()
        .Append(Tweens::LocalMove(title, place + Vector3(0, -9, 0), 0.5f).SetEase(Ease::InSine))
        .Append(Tweens::LocalMove(title, place, 0.2f).SetEase(Ease::InSine))
        .SetTarget(owner);
}

}  // namespace twofold

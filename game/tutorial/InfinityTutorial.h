#pragma once
// InfinityTutorial: moves its object for ever along a figure-eight (a lemniscate) around where it
// stood before its first frame. With time += frame time * speed and s = 2 * scale / (3 - cos(2 *
// time)), the object is at StartPosition + (s cos(time), s sin(2 time) / 2, 0): half-width
// `scale`, one loop every 2 pi / speed seconds. A hidden object stops and goes on where it was.
#include "game/core/Common.h"

namespace twofold {

class InfinityTutorial : public Behaviour {
    TF_OBJECT(InfinityTutorial, Behaviour)
public:
    // ---- Layout fields ----
    float scale = 100;  // half-width of the figure
    float speed = 1;    // radians of the curve parameter per second

    // ---- State ----
    Vector3 StartPosition{0, 0, 0};  // the centre: the world position before the first frame
    float time = 0;                  // the curve parameter

    void Start() override;
    void Update() override;

    static void Reflect(TypeBuilder<InfinityTutorial>& t);
};

}  // namespace twofold

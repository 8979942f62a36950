/*
 * Detects the runner at the line and hands over to LevelControl, whose LevelComplete stops the
 * runner and then calls back into MoveToFinishCenter for the pull.
 */
#include "game/track/Finish.h"

#include "engine/tween/Tween.h"
#include "game/track/LevelControl.h"

namespace twofold {

void Finish::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("Player")) levelControl->LevelComplete();
}

void Finish::MoveToFinishCenter(Ref<Rigidbody> rb) {
    Vector3 to = finalPlayerPos->position();
    // The height is read once, when the pull starts: a body at (1, 0.5, 98) with the point at (0,
    // 3, 100) ends at (0, 0.5, 100).
    Rigidbody& body = *rb;
    // Through the body (MovePosition), so the pull goes with the physics step.
    Tweens::To([rb] { return rb->position(); }, [rb](Vector3 p) { rb->MovePosition(p); },
               Vector3(to.x, body.position().y, to.z), kPullSeconds)
        .SetTarget(&body);
}

void Finish::Reflect(TypeBuilder<Finish>& t) {
    t.Field("levelControl", &Finish::levelControl)
        .Field("finalPlayerPos", &Finish::finalPlayerPos)
        .Method("MoveToFinishCenter", &Finish::MoveToFinishCenter);
}

}  // namespace twofold

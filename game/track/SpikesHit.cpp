#include "game/track/SpikesHit.h"

#include "engine/audio/Audio.h"
#include "engine/motion/FollowRig.h"
#include "engine/tween/Tween.h"
#include "game/audio/GameSounds.h"

#include "game/core/LevelManager.h"
#include "game/core/Lookups.h"
#include "game/player/CameraControl.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerControl.h"
#include "game/ui/CoinPops.h"
#include "game/ui/LvlUI.h"

namespace twofold {

void SpikesHit::OnTriggerEnter(Collider& other) {
    Log::Info("Collision " + other.gameObject().name + " (" + other.Type().name + ")");
    if (other.gameObject().CompareTag("Player")) HitPlayer(other);
}

void SpikesHit::Shake() const {
    auto* control = FindObjectOfType<CameraControl>();
    FollowRig* rig = control ? control->virtualCamera.Get() : nullptr;
    if (!rig || shakeSeconds <= 0) return;
    Tweens::Kill(rig);
    const float strength = shakeStrength;
    // A fading wobble: the tweened value runs 1 -> 0 and doubles as the phase of two swings.
    Tweens::To([] { return 1.f; },
               [rig, strength](float f) {
                   rig->shake = Vector3{std::sin(f * 57.f), std::sin(f * 83.f + 1.f), 0} * (strength * f);
               },
               0.f, shakeSeconds)
        .SetEase(Ease::Linear)
        .SetTarget(rig)
        .OnComplete([rig] {
            rig->shake = Vector3{0, 0, 0};
        });
}

void SpikesHit::Flash(SkinnedMeshRenderer* body) const {
    if (!body) return;
    Tweens::Kill(body);
    const float rest = body->material.emission;
    body->material.emission = 1;
    Tweens::To([body] { return body->material.emission; }, [body](float e) { body->material.emission = e; }, rest,
               flashSeconds)
        .SetEase(Ease::InQuad)
        .SetTarget(body);
}

void SpikesHit::HitPlayer(Collider& collider) {
    // The runner's "Player" collider sits on the object that carries PlayerControl.
    auto* runner = collider.gameObject().GetComponent<PlayerControl>();
    if (!runner)
        throw MissingReference("the \"Player\" collider " + collider.gameObject().name + " has no PlayerControl");
    Audio::Play(hitSound);
    Shake();
    LvlUI::NoteSpikes(runner->playerValue / 2);
    if (runner->playerValue <= 2) {
        Flash(runner->BodyRenderer());
        Audio::Play(knockedSound);
        Buzz(Feel::KnockDown);
        runner->isPlayerControlActive = false;
        runner->playerRb->SetVelocity({0, 0, 0});
        InstanceOf<PlayerAnimation>().FallDown(true);
        InstanceOf<LevelManager>().Lose();
        return;
    }
    runner->playerValue /= 2;
    runner->CalculatePowerIndex();
    runner->playersMaterial = PowerRow(runner->powerIndex).powerMaterial;
    SkinnedMeshRenderer* body = runner->BodyRenderer();
    body->material = runner->playersMaterial;
    Flash(body);
    // Above the number plate, not over it nor out over a wall beside the track, and carried
    // along: the runner does not stop.
    const Vector3 grown = runner->transform().localScale();
    CoinPops::TextOn(runner->transform(), {popOffset.x, popOffset.y * grown.y, popOffset.z},
                     "\u00F7"
                     "2",
                     popColor);
    runner->powerValueText = std::to_string(runner->playerValue);
    runner->canvasPlayerNumber->text = runner->powerValueText;
    runner->canvasPlayerNumberImage->color = body->material.color;
    // The plate follows the digits down as it follows them up on a merge (16 -> 8 is one digit).
    runner->ScaleImage();
}

}  // namespace twofold

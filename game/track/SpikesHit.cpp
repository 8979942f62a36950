#include "game/track/SpikesHit.h"

#include "engine/audio/Audio.h"

#include "game/core/LevelManager.h"
#include "game/core/Lookups.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerControl.h"

namespace twofold {

void SpikesHit::OnTriggerEnter(Collider& other) {
    Log::Info("Collision " + other.gameObject().name + " (" + other.Type().name + ")");
    if (other.gameObject().CompareTag("Player")) HitPlayer(other);
}

void SpikesHit::HitPlayer(Collider& collider) {
    // The runner's "Player" collider sits on the object that carries PlayerControl.
    auto* runner = collider.gameObject().GetComponent<PlayerControl>();
    if (!runner) throw MissingReference("the \"Player\" collider " + collider.gameObject().name + " has no PlayerControl");
    Audio::Play(hitSound);
    if (runner->playerValue <= 2) {
        Audio::Play(knockedSound);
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
    runner->powerValueText = std::to_string(runner->playerValue);
    runner->canvasPlayerNumber->text = runner->powerValueText;
    runner->canvasPlayerNumberImage->color = body->material.color;
    // The plate follows the digits down as it follows them up on a merge (16 -> 8 is one digit).
    runner->ScaleImage();
}

}  // namespace twofold

#include "game/track/BossFight.h"

#include "engine/audio/Audio.h"

#include "engine/core/Random.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Lookups.h"
#include "game/player/PlayerControl.h"
#include "game/track/Boss.h"
#include "game/track/BossFightCameraView.h"
#include "game/track/ObjectPool.h"
#include "game/ui/LvlUI.h"

namespace twofold {

void BossFight::Awake() {
    if (split) split->gameObject().SetActive(false);
}

// A started doubling counts as a full row: 5 passes c = 2 and 4 and gives 20, 16 passes 2, 4 and 8
// and gives 30. The wide counter can double past the int range without overflow. The loop in
// DelayPlayerActions follows the same rule, so change both together.
int BossFight::AttackersFor(int playerValue) {
    int n = 0;
    for (long long c = 2; c < playerValue; c *= 2) n += kPerRow;
    return n;
}

// Alternates sides while moving outward: 1 gives -2, and -2 gives 3. Ten places therefore run from
// -8 to 9.
int BossFight::NextOffsetX(int x) { return x <= 0 ? 1 - x : -(x + 1); }

void BossFight::StartBattle(PlayerControl* player, Ref<GameObject>) {
    if (!player) throw MissingReference("StartBattle needs the runner");
    player->playerRb->SetVelocity({0, 0, 0});
    player->isPlayerRun = false;
    player->isPlayerControlActive = false;
    LvlUI::NoteBossFight(AttackersFor(player->playerValue),
                         player->canvasPlayerNumberImage ? player->canvasPlayerNumberImage->color : Color{1, 1, 1, 1});

    FollowRig& rig = *player->camera;
    rig.follow.Reset();
    Transform& view = InstanceOf<BossFightCameraView>().transform();
    seq.Kill();
    seq = Tweens::Sequence();
    seq.Append(Tweens::LocalMove(rig.transform(), view.position(), kCameraSeconds));
    seq.Join(Tweens::Rotate(rig.transform(), view.rotation(), kCameraSeconds));
    seq.SetEase(Ease::Linear);
    seq.OnComplete([] {
        if (Boss* boss = FindObjectOfType<Boss>()) boss->ShowBar();
    });

    StartCoroutine(DelayPlayerActions(player));
}

Routine BossFight::DelayPlayerActions(Ref<PlayerControl> player) {
    (void)player;  // the formation reads the scene's runner, as every other part does
    co_await Wait(kSplitDelay);
    split->gameObject().SetActive(true);
    split->Play();
    Audio::Play(formSound);

    PlayerControl& runner = InstanceOf<PlayerControl>();
    auto* pool = GetComponent<ObjectPool>();
    if (!pool) throw MissingReference("BossFight needs an ObjectPool on the same object");
    const Transform& from = runner.transform();
    const Material bodyMaterial = runner.BodyRenderer()->material;
    const Vector3 fullSize = pool->attackerPrefab ? pool->attackerPrefab->transform().localScale() : Vector3{1, 1, 1};

    for (long long c = 2; c < runner.playerValue; c *= 2) {
        for (int i = 0; i < attackersPerRow; ++i) {
            GameObject* attacker = pool->EnableObjectInPool();
            if (!attacker) {
                Log::Warning("BossFight: the attacker pool is empty; the troop is smaller");
                break;
            }
            Transform& t = attacker->transform();
            t.SetPosition(from.position());
            t.SetRotation(from.rotation());
            if (auto* body = attacker->GetComponentInChildren<SkinnedMeshRenderer>()) body->material = bodyMaterial;
            float a = Random::Range(-kJitter, kJitter);
            float b = Random::Range(-kJitter, kJitter);
            float seconds = Random::Range(kMinPlaceSeconds, kMaxPlaceSeconds);
            Vector3 p = from.position();
            Vector3 place{p.x + float(offsetX) + a, p.y, p.z + kFirstRowAhead + float(offsetZ) + b};
            Ref<BossFight> self = this;
            Ref<GameObject> who = attacker;
            Tweens::Move(t, place, seconds).SetEase(Ease::Linear).OnComplete([self, who] {
                if (self) self->ActivateCollider(who);
            });
            // Each attacker pops out of the runner: from nothing, past its size and back.
            t.SetLocalScale({0, 0, 0});
            Tweens::Scale(t, fullSize, kPopSeconds).SetEase(Ease::OutBack);
            offsetX = NextOffsetX(offsetX);
        }
        offsetX = 0;
        offsetZ += 1;
    }

    // The runner is now its troop.
    runner.BodyRenderer()->SetEnabled(false);
    runner.canvasPlayerNumberImage->SetEnabled(false);
    runner.canvasPlayerNumber->SetEnabled(false);
    runner.transform().SetPosition({0, 0, 0});

    InstanceOf<Boss>().needToRun = true;
    offsetX = 0;
    offsetZ = 0;
}

// Runs when the placing tween ends; the enabled collider is what Attacker::Update waits for.
void BossFight::ActivateCollider(Ref<GameObject> attacker) {
    if (!attacker) return;  // returned or destroyed before it reached its place
    if (auto* collider = attacker->GetComponent<CapsuleCollider>()) collider->SetEnabled(true);
}

void BossFight::Reflect(TypeBuilder<BossFight>& t) {
    t.Field("split", &BossFight::split)
        .Field("offsetX", &BossFight::offsetX)
        .Field("offsetZ", &BossFight::offsetZ)
        .Field("formSound", &BossFight::formSound)
        .Names("sound")
        .Field("attackersPerRow", &BossFight::attackersPerRow)
        .Method("ActivateCollider", &BossFight::ActivateCollider);
}

}  // namespace twofold

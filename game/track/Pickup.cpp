#include "game/track/Pickup.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "game/audio/GameSounds.h"
#include "game/player/PlayerControl.h"
#include "game/rewards/RewardTickets.h"
#include "game/track/Money.h"
#include "game/ui/CoinPops.h"

namespace twofold {

namespace {
// The coin streak is the track's, not one pickup's: the last coin's time and how far it climbed.
double gLastCoinAt = -1;
int gStreak = 0;
}  // namespace

void Pickup::OnTriggerEnter(Collider& other) {
    if (other.gameObject().GetComponentInParent<PlayerControl>()) Collect();
}

void Pickup::Prepare() {
    // The burst moves out to this pickup's parent when taken: room for it there now.
    if (Transform* parent = transform().parent(); parent && sparkle) parent->ReserveChildren(1);
}

void Pickup::Collect() {
    if (taken) return;
    taken = true;
    const Vector3 at = transform().position();
    const float pan = ScreenPan(at);
    if (coins > 0) {
        InstanceOf<Money>().AddMoney(coins);
        CoinPops::AtWorld(at + Vector3{0, 1.5f, 0}, coins);
        // A new world or a level started again sets the clock back: a new streak too.
        const double now = Time::time;
        gStreak = gLastCoinAt >= 0 && now >= gLastCoinAt && now - gLastCoinAt <= kStreakGap ? gStreak + 1 : 0;
        gLastCoinAt = now;
        Audio::Play(coinSound, {.volume = 0.5f, .pitch = CoinStreakPitch(gStreak), .pan = pan});
    }
    if (keys > 0) Audio::Play(keySound, {.volume = 0.8f, .pan = pan});
    RewardTickets::Add(kKeysTicket, keys);
    if (GameObject* burst = sparkle.Get()) {
        // Moved out first: the burst outlives the hidden pickup and plays where it was taken.
        burst->transform().SetParent(transform().parent(), true);
        burst->SetActive(true);
    }
    gameObject().SetActive(false);
}

void Pickup::Update() {
    Transform* turned = look.Get();
    if (!turned || spinSpeed == 0) return;
    // Every coin of a track turns by the same angle in a frame: the turn is worked out once per
    // angle, not once per coin (the same value either way).
    static float lastAngle = 0;
    static Quaternion lastTurn = Transform::FromEuler({0, 0, 0});
    const float angle = spinSpeed * Time::deltaTime;
    if (angle != lastAngle || std::signbit(angle) != std::signbit(lastAngle)) {
        lastAngle = angle;
        lastTurn = Transform::FromEuler({0, angle, 0});
    }
    turned->SetLocalRotation(lastTurn * turned->localRotation());
}

void Pickup::Reflect(TypeBuilder<Pickup>& t) {
    t.Field("coins", &Pickup::coins)
        .Field("keys", &Pickup::keys)
        .Field("spinSpeed", &Pickup::spinSpeed)
        .Field("look", &Pickup::look)
        .Field("sparkle", &Pickup::sparkle)
        .Field("coinSound", &Pickup::coinSound)
        .Names("sound")
        .Field("keySound", &Pickup::keySound)
        .Names("sound")
        .Method("Collect", &Pickup::Collect);
}

}  // namespace twofold

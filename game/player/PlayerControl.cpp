#include "game/player/PlayerControl.h"

#include "engine/audio/Audio.h"
#include "game/audio/GameSounds.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "game/core/LevelManager.h"
#include "game/core/Lookups.h"
#include "game/core/MotionMath.h"
#include "game/core/StorageManager.h"
#include "game/player/PlayerAnimation.h"
#include "game/track/Attacker.h"
#include "game/track/BossFight.h"
#include "game/track/EnemyAnimation.h"
#include "game/track/EnemyControl.h"
#include "game/track/Money.h"
#include "game/ui/CoinPops.h"
#include "game/ui/LvlUI.h"

namespace twofold {

namespace {
constexpr Vector3 kForward{0, 0, 1};
constexpr Vector3 kUp{0, 1, 0};

Vector2 Pointer() {
    Vector3 p = Input::mousePosition();
    return {p.x, p.y};
}
}  // namespace

// ---- Set-up ----

void PlayerControl::Awake() {
    // The layout sizes the plate for four digits; the smaller sizes are fractions of it.
    rectTransform = dynamic_cast<RectTransform*>(&canvasPlayerNumberImage->transform());
    if (!rectTransform) throw MissingReference("the number plate image has no RectTransform");
    const RectTransform& rt = *rectTransform;
    // Before the first layout pass the rectangle is not laid out yet; with coinciding anchors the
    // width is the size delta's, which is what the layout wrote.
    float w = rt.anchorMin().x == rt.anchorMax().x ? rt.sizeDelta().x : rt.rect().width;
    float h = rt.sizeDelta().y;
    sizeForFourDigit = {w, h};
    sizeForThreeDigit = {w / 1.2f, h};
    sizeForTwoDigit = {w / 1.5f, h};
    sizeForOneDigit = {w / 2.5f, h};

    GameConfig& config = GameConfig::Get();
    speedMotion = config.InputSystem.speedMotion;
    speedRotation = config.InputSystem.speedRotation;
    turnLimit = config.InputSystem.turnLimit;
    playerValue = PowerRow(0).powerValue;
    playersMaterial = PowerRow(0).powerMaterial;
    motionForceX = config.InputSystem.motionForceX;
    BodyRenderer()->material = playersMaterial;
    ResetPlayer();
}

void PlayerControl::Start() {
    // Level index 0 or below shows the tutorial on every start; a higher index shows it only while
    // isItFirstStart is still true.
    if (InstanceOf<StorageManager>().CurrentLevelIndex() <= 0 || isItFirstStart) {
        InstanceOf<LvlUI>().tutorial->SetActive(true);
        isPlayerControlActive = false;
        isItFirstStart = false;
    } else {
        // Later launches: a light hint instead of the panel; the runner still waits for a tap,
        // so the menu's buttons can be used first.
        InstanceOf<LvlUI>().ShowStartHint();
    }
    // ResetCamera restores this pose. Before Start has run, the members hold only their defaults,
    // the origin with no rotation.
    cameraPosition = camera->transform().position();
    cameraRotation = camera->transform().rotation();
}

// ---- Each frame ----

void PlayerControl::Update() {
    // Movement goes first so that the bound in HandleRotation catches this frame's sideways step:
    // from x = 3.9 a step of 0.5 reaches 4.4 and is put back to 4 in the same frame.
    HandleVelocityAndMovement();
    HandleRotation();
}

void PlayerControl::HandleVelocityAndMovement() {
    // isPressed latches on the first held frame, so pressPos is taken once per press and the first
    // step measures no travel. The press is followed with controls off too; only the sound depends
    // on them.
    if (!isPressed && Input::GetMouseButton(0)) {
        pressPos = Pointer();
        isPressed = true;
        if (isPlayerControlActive) Audio::Play(steerSound, {.volume = 0.6f});
    }
    if (Input::GetMouseButtonUp(0)) isPressed = false;
    if (!isPlayerControlActive) return;

    // Straight along world +z whatever the body's turn. The vertical speed is the body's own, so a
    // jump pad lifts the runner and gravity brings it down; on the ground it stays 0.
    playerRb->SetVelocity(kForward * speedMotion + Vector3(0, playerRb->velocity().y, 0));
    // Follows SetVelocity so that the running flag is judged by the new forward speed and not by
    // last frame's.
    PlayerMotion();
    if (isPlayerControlActive && Input::GetMouseButton(0) && isPressed)
        MoveHorizontal(gameObject(), motionForceX, pressPos, ForceApplyType::DependsOnSwipe,
                       MotionType::DependsOnFingerMotion, 10, 10);
}

void PlayerControl::PlayerMotion() {
    // The test of isPlayerRun makes the music start once per run instead of every frame. A speed
    // of exactly 0.1 passes neither test and leaves the flag as it is.
    if (playerRb->velocity().z > 0.1f && !isPlayerRun) {
        isPlayerRun = true;
        Audio::PlayMusic(runMusic);
    }
    if (playerRb->velocity().z < 0.1f) StopRunning();
}

// Moving the reference to the finger discards travel made so far, so the next sideways step does
// not jump. The vertical speed is cleared as well.
void PlayerControl::StopRunning() {
    isPlayerRun = false;
    pressPos = Pointer();
    playerRb->SetVelocity({0, 0, 0});
}

void PlayerControl::MoveHorizontal(GameObject& objectToMove, float motionForce, Vector2& pressPos,
                                   ForceApplyType forceApplyType, MotionType motionType, float velocityLimitX,
                                   float sensetiveInput) {
    if (Screen::width <= 0) return;  // no screen yet: no travel to measure
    Vector2 pointer = Pointer();
    float s = (pointer.x - pressPos.x) * 1000.f / float(Screen::width) * sensetiveInput;
    switch (forceApplyType) {
        case ForceApplyType::DependsOnSwipe: break;
        case ForceApplyType::PermanentLength: s = s > 0 ? 1.f : (s < 0 ? -1.f : 0.f); break;
        default: s = 0; break;
    }
    // New travel each frame is a distance; an offset held from the press point or a bare direction
    // is a speed (see TravelStepTime).
    const bool travel =
        forceApplyType == ForceApplyType::DependsOnSwipe && motionType == MotionType::DependsOnFingerMotion;
    const float time = travel ? TravelStepTime() : Time::deltaTime;
    float step = std::clamp(s * motionForce * time, -velocityLimitX, velocityLimitX);
    Transform& t = objectToMove.transform();
    Vector3 p = t.position();
    t.SetPosition({p.x + step, p.y, p.z});  // sideways only: a runner in the air stays in the air
    if (motionType == MotionType::DependsOnFingerMotion) pressPos = pointer;
}

void PlayerControl::HandleRotation() {
    RotationToDirection();
    Transform& t = transform();
    Vector3 p = t.position();
    if (p.x < -kBandX) t.SetPosition({-kBandX, p.y, p.z});
    else if (p.x > kBandX) t.SetPosition({kBandX, p.y, p.z});
}

// Turns pointer travel into one of a few look directions and blends the body toward it. c is the
// steering value in thousandths of the screen width, b the same for the height, and d the sideways
// part of the look, which stays 0 unless c has moved far enough from the last accepted value.
void PlayerControl::RotationToDirection() {
    Vector2 pointer = Pointer();
    if (Input::GetMouseButtonDown(0)) {
        mouseInputX = pointer.x;
        mouseInputY = pointer.y;
    }
    float c = 0, b = 0;
    if (Input::GetMouseButton(0) && Screen::width > 0 && Screen::height > 0) {
        c = (pointer.x - mouseInputX) * 1000.f / float(Screen::width);
        b = (pointer.y - mouseInputY) * 1000.f / float(Screen::height);
    }
    currentTurnXAngle = c;
    const float p = previousTurnXAngle;
    const float gap = std::fabs(c - p);
    float d = 0;
    // previousTurnXAngle is left alone on this branch, so slow drift adds up. With a threshold of
    // 10 and p = 230, c = 235 gives no turn, and c = 241 gives d = 500 and becomes the new p.
    if (c == p || gap < minOffsetToTurnX) {
        // From now on (while held) c and b read the pointer from the screen's left and bottom edges.
        mouseInputX = 0;
        mouseInputY = 0;
    } else {
        if (c < p && gap > minOffsetToTurnX) d = -500;
        else if (c > p && gap > minOffsetToTurnX) d = 500;
        else d = c;
        previousTurnXAngle = c;
    }
    // The steering values above are kept up to date while standing, so only the turn of the body
    // is skipped.
    if (!isPlayerRun) return;

    // d sets the side and b how far ahead the look goes: d = 500 with b = 500 looks 45 degrees
    // toward +x, while a larger b brings it closer to straight ahead. Without a turn the target is
    // straight ahead, so the body swings back.
    Vector3 look = d != 0 ? Vector3(d, rotationLimit, b) : kForward;
    Quaternion q = LookRotation(look, kUp);
    // The scalar part is replaced by 1: the turn is bounded through the clamped y component.
    Quaternion target(1.f, q.x, std::clamp(q.y, -turnLimit, turnLimit), q.z);
    Transform& body = playerRb->transform();
    // Blending normalises the result, so the target need not have unit length. For the 45 degree
    // look q.y is about 0.38; with turnLimit at 0.2 the target becomes (1, 0, 0.2, 0), a turn of
    // about 22.6 degrees. The factor is the share covered this frame: a rate of 10 at 0.02 s
    // covers a fifth.
    Quaternion blended = NLerp(body.rotation(), target, speedRotation * Time::deltaTime);
    Vector3 e = Transform::ToEuler(blended);
    body.SetRotation(Transform::FromEuler({0, e.y, e.z}));  // the body never pitches
}

// ---- The number ----

void PlayerControl::CalculatePowerIndex() { powerIndex = PowerIndexOf(playerValue, powerIndex); }

// Callers use the result without a test, so a missing mesh throws here instead of returning null.
SkinnedMeshRenderer* PlayerControl::BodyRenderer() const {
    auto* r = gameObject().GetComponentInChildren<SkinnedMeshRenderer>();
    if (!r) throw MissingReference("the runner has no SkinnedMeshRenderer for its body");
    return r;
}

// The plate colour is read back from the body, so a new body material has to be assigned before
// this call.
void PlayerControl::ShowNumber() {
    powerValueText = std::to_string(playerValue);
    canvasPlayerNumber->text = powerValueText;
    canvasPlayerNumberImage->color = BodyRenderer()->material.color;
    ScaleImage();
}

void PlayerControl::ScaleImage() {
    Vector2 size = playerValue < 10     ? sizeForOneDigit
                   : playerValue < 100  ? sizeForTwoDigit
                   : playerValue < 1000 ? sizeForThreeDigit
                                        : sizeForFourDigit;
    rectTransform->SetSizeDelta(size);
}

void PlayerControl::ResetPlayer() {
    Log::Info("Reset player");
    isPlayerRun = false;
    playerRb->SetVelocity({0, 0, 0});
    playerValue = 2;
    powerValueText = std::to_string(2);
    canvasPlayerNumber->text = powerValueText;
    // Must precede the plate colour below, which is copied from this material. playerValue is
    // already 2 by then, so ScaleImage picks the one-digit plate.
    BodyRenderer()->material = PowerRow(0).powerMaterial;
    playerRb->SetVelocity({0, 0, 0});
    // The start is the origin of the parent, not of the world.
    transform().SetLocalPosition({0, 0, 0});
    InstanceOf<PlayerAnimation>().ResetAnimator();
    transform().SetLocalScale({1, 1, 1});
    canvasPlayerNumberImage->color = BodyRenderer()->material.color;
    ScaleImage();
}

void PlayerControl::IncreasePlayersValue() {
    if (playerValue >= 2048) return;
    playerValue *= 2;
    Audio::Play(mergeSound, {.pitch = MergePitch(playerValue), .pan = ScreenPan(transform().position())});
    Buzz(Feel::Merge);
    CalculatePowerIndex();
    playersMaterial = PowerRow(powerIndex).powerMaterial;
    BodyRenderer()->material = playersMaterial;
    ShowNumber();
}

void PlayerControl::Scale() {
    if (playerValue >= 2048) return;
    // Both targets are fractions of the size at the call: from 1 the runner swells to 1.2 and
    // settles at about 1.053. The growth stays, so the ten merges from 2 to 2048 reach about 1.67
    // if each tween ends before the next begins.
    Vector3 s = transform().localScale();
    Sequence seq = Tweens::Sequence();
    seq.Append(Tweens::Scale(transform(), s * 1.2f, 0.1f).SetEase(Ease::Linear));
    seq.Append(Tweens::Scale(transform(), s / 0.95f, 0.2f).SetEase(Ease::Linear));
}

// ---- Camera and controls ----

void PlayerControl::ResetCamera() {
    Transform& t = camera->transform();
    t.SetPosition(cameraPosition);
    t.SetRotation(cameraRotation);
}

void PlayerControl::ActivateControlsAfterTime(float time) { StartCoroutine(ActivateControls(time)); }

Routine PlayerControl::ActivateControls(float time) {
    // Nothing here cancels the wait, so controls turned off in the meantime come back on when it
    // ends.
    co_await Wait(time);
    isPlayerControlActive = true;
    Attacker::attackersAmount = 0;
}

// ---- Contacts ----

void PlayerControl::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("EnemyHit") || other.CompareTag("Enemy")) HandleEnemy(other);
    if (other.CompareTag("Finish")) InstanceOf<LevelManager>().Win();
}

void PlayerControl::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("StartBossCollider")) return;
    auto* fight = GetComponent<BossFight>();
    if (!fight) throw MissingReference("the runner has no BossFight component");
    fight->StartBattle(this, boss);
}

void PlayerControl::HandleEnemy(Collider& enemy) {
    if (!enemy.CompareTag("EnemyHit")) return;  // only the hit volume counts
    enemy.SetEnabled(false);                    // each enemy is met once
    auto* control = enemy.GetComponentInParent<EnemyControl>();
    if (!control)
        throw MissingReference("the \"EnemyHit\" volume " + enemy.gameObject().name + " has no EnemyControl above it");
    const int v = control->enemyValue;

    if (v < playerValue) {
        InstanceOf<PlayerAnimation>().Punch();
        Audio::Play(punchSound, {.pan = ScreenPan(enemy.transform().position())});
        control->ActivateEffects();
        Transform* parent = enemy.transform().parent();
        StartCoroutine(RemoveEnemy(parent ? &parent->gameObject() : &enemy.gameObject()));
    } else if (playerValue < v) {
        isPlayerControlActive = false;
        playerRb->SetVelocity({0, 0, 0});
        if (auto* anim = enemy.GetComponentInParent<EnemyAnimation>()) anim->Punch();
        Audio::Play(knockedSound);
        Buzz(Feel::KnockDown);
        LvlUI::NoteKnockDown(
            v, control->canvasEnemyNumberImage ? control->canvasEnemyNumberImage->color : Color{1, 1, 1, 1},
            playerValue);
        InstanceOf<PlayerAnimation>().FallDown(false);
        InstanceOf<LevelManager>().Lose();
    } else {
        // The number changes when the enemy's merge completes; the growth starts now.
        control->Merge(playerRb);
        ScaleImage();
        Scale();
    }
}

Routine PlayerControl::RemoveEnemy(Ref<GameObject> enemy) {
    while (true) {
        if (!enemy) co_return;  // the level was rebuilt before the runner passed: nothing to pay
        if (playerRb->transform().position().z >= enemy->transform().position().z) break;
        co_await Wait(0.01f);
    }
    InstanceOf<Money>().AddMoney(GameConfig::Get().settings.MoneyPerHit);
    // Over the enemy's place, but never on the runner's own plate (which grows with the runner).
    Vector3 at = enemy->transform().position() + Vector3{0, 3.2f, 0};
    if (canvasPlayerNumberImage)
        at.y = std::max(at.y, canvasPlayerNumberImage->transform().position().y + 1.3f * transform().localScale().y);
    CoinPops::AtWorld(at, GameConfig::Get().settings.MoneyPerHit);
    if (auto* body = enemy->GetComponentInChildren<SkinnedMeshRenderer>()) body->SetEnabled(false);
    if (auto* control = enemy->GetComponent<EnemyControl>()) {
        control->canvasEnemyNumberImage->SetEnabled(false);
        control->back->SetEnabled(false);
    }
}

// ---- Reflection ----

void PlayerControl::Reflect(TypeBuilder<PlayerControl>& t) {
    // Members are looked up by these strings, so renaming one in C++ is harmless while its string
    // stays the same.
    t.Field("powerIndex", &PlayerControl::powerIndex)
        .Field("playerValue", &PlayerControl::playerValue)
        .Field("visualEffectMerge", &PlayerControl::visualEffectMerge)
        .Field("playerRb", &PlayerControl::playerRb)
        .Field("isPlayerRun", &PlayerControl::isPlayerRun)
        .Field("isPlayerControlActive", &PlayerControl::isPlayerControlActive)
        .Field("playersMaterial", &PlayerControl::playersMaterial)
        .Field("canvasPlayerNumber", &PlayerControl::canvasPlayerNumber)
        .Field("canvasPlayerNumberImage", &PlayerControl::canvasPlayerNumberImage)
        .Field("powerValueText", &PlayerControl::powerValueText)
        .Field("boss", &PlayerControl::boss)
        .Field("minOffsetToTurnX", &PlayerControl::minOffsetToTurnX)
        .Field("camera", &PlayerControl::camera)
        .Field("isItFirstStart", &PlayerControl::isItFirstStart)
        .Field("steerSound", &PlayerControl::steerSound)
        .Names("sound")
        .Field("mergeSound", &PlayerControl::mergeSound)
        .Names("sound")
        .Field("punchSound", &PlayerControl::punchSound)
        .Names("sound")
        .Field("knockedSound", &PlayerControl::knockedSound)
        .Names("sound")
        .Field("runMusic", &PlayerControl::runMusic)
        .Names("sound")
        .Field("motionForceX", &PlayerControl::motionForceX)
        .Field("speedMotion", &PlayerControl::speedMotion)
        .Field("speedRotation", &PlayerControl::speedRotation)
        .Field("mouseInputX", &PlayerControl::mouseInputX)
        .Field("mouseInputY", &PlayerControl::mouseInputY)
        .Field("rotationLimit", &PlayerControl::rotationLimit)
        .Field("turnLimit", &PlayerControl::turnLimit)
        .Field("previousTurnXAngle", &PlayerControl::previousTurnXAngle)
        .Field("currentTurnXAngle", &PlayerControl::currentTurnXAngle)
        .Field("isPressed", &PlayerControl::isPressed)
        .Field("pressPos", &PlayerControl::pressPos)
        .Field("cameraPosition", &PlayerControl::cameraPosition)
        .Field("cameraRotation", &PlayerControl::cameraRotation)
        .Field("rectTransform", &PlayerControl::rectTransform)
        .Field("sizeForOneDigit", &PlayerControl::sizeForOneDigit)
        .Field("sizeForTwoDigit", &PlayerControl::sizeForTwoDigit)
        .Field("sizeForThreeDigit", &PlayerControl::sizeForThreeDigit)
        .Field("sizeForFourDigit", &PlayerControl::sizeForFourDigit)
        .Method("ResetPlayer", &PlayerControl::ResetPlayer)
        .Method("ResetCamera", &PlayerControl::ResetCamera)
        .Method("ActivateControlsAfterTime", &PlayerControl::ActivateControlsAfterTime)
        .Method("IncreasePlayersValue", &PlayerControl::IncreasePlayersValue)
        .Method("CalculatePowerIndex", &PlayerControl::CalculatePowerIndex)
        .Method("ScaleImage", &PlayerControl::ScaleImage)
        .Method("Scale", &PlayerControl::Scale);
}

}  // namespace twofold

#pragma once
// PlayerControl: the runner. It carries the runner's number (a power of two from 2 to 2048), shows
// it on the number plate, runs forward along world +z, slides sideways with the finger, turns its
// body toward the steering direction and settles every enemy it meets: a smaller one is punched
// (coins once the runner has passed it), an equal one merges (the number doubles), a larger one
// knocks the runner down (the level is lost). Leaving the "StartBossCollider" volume starts the boss
// fight; entering a "Finish" volume wins the level.
//
// One runner per scene, reached as Singleton<PlayerControl>::Instance(). The level manager, the boss
// fight, the enemies, the spikes and the screens read and write its flags and call its operations.
#include <string>

#include "engine/core/RectTransform.h"
#include "engine/graphics/ParticleEffect.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "engine/motion/FollowRig.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"

namespace twofold {

class PlayerControl : public Behaviour {
    TF_OBJECT(PlayerControl, Behaviour)
public:
    // How a swipe turns into a sideways step.
    enum class ForceApplyType {
        PermanentLength = 0,  // the swipe gives only a direction: steps of unit size
        DependsOnSwipe = 1,   // the step grows with the swipe's length
    };
    // Where the next frame measures the finger's travel from.
    enum class MotionType {
        Infinitely = 0,             // from where the finger went down: a held finger keeps moving
        DependsOnFingerMotion = 1,  // from the finger's last position: only new travel counts
    };

    // ---- Layout fields ----
    int powerIndex = 0;                     // row of the power table for playerValue
    int playerValue = 2;                    // the runner's number
    Ref<ParticleEffect> visualEffectMerge;  // played when a merge completes
    Ref<Rigidbody> playerRb;                // the runner's body (on this object or a child)
    bool isPlayerRun = false;               // running forward now
    bool isPlayerControlActive = true;      // moves and takes input only while true
    Material playersMaterial;               // the body material of the current number
    Ref<Text> canvasPlayerNumber;           // the number plate's text
    Ref<Image> canvasPlayerNumberImage;     // the number plate's background (takes the body colour)
    std::string powerValueText;             // the text last written to the plate
    Ref<GameObject> boss;                   // the level's boss, handed to the boss fight
    float minOffsetToTurnX = 10;            // least steering change that counts as a turn (1/1000 width)
    Ref<FollowRig> camera;                  // the rig that follows the runner
    bool isItFirstStart = true;             // true until the first tutorial was shown
    // Sounds by name (game/audio/GameSounds.h); "" is silent.
    std::string steerSound = "steer";        // the finger goes down to steer
    std::string mergeSound = "merge";        // a merge completes; higher for bigger numbers
    std::string punchSound = "punch";        // a smaller enemy is punched
    std::string knockedSound = "knockdown";  // a bigger enemy knocks the runner down
    std::string runMusic = "music_run";      // the music while running

    // ---- Motion values (from the configuration's InputSystem at creation) ----
    float motionForceX = 0;   // sideways gain
    float speedMotion = 0;    // forward speed, units per second
    float speedRotation = 0;  // steering blend rate per second
    float turnLimit = 0;      // bound on the y component of the steering target rotation

    // ---- Steering state ----
    float mouseInputX = 0;         // steering reference, pointer x in pixels
    float mouseInputY = 0;         // steering reference, pointer y in pixels
    float rotationLimit = 0;       // vertical component of the look direction (nothing sets it)
    float previousTurnXAngle = 0;  // steering value at the last accepted turn
    float currentTurnXAngle = 0;   // steering value of this frame
    bool isPressed = false;        // the finger is held and pressPos is valid
    Vector2 pressPos{0, 0};        // pointer position the sideways motion is measured from

    // ---- Recorded at set-up ----
    Vector3 cameraPosition{0, 0, 0};        // world position of the rig before the first frame
    Quaternion cameraRotation{1, 0, 0, 0};  // world rotation of the rig before the first frame
    Ref<RectTransform> rectTransform;       // the plate image's rectangle
    Vector2 sizeForOneDigit{0, 0};          // plate size for numbers below 10
    Vector2 sizeForTwoDigit{0, 0};          // ... below 100
    Vector2 sizeForThreeDigit{0, 0};        // ... below 1000
    Vector2 sizeForFourDigit{0, 0};         // ... 1000 and more

    // ---- Operations other parts call ----
    void ResetPlayer();                          // number 2, row 0 look, back to the start, standing
    void ResetCamera();                          // the rig back to its recorded pose, in one step
    void ActivateControlsAfterTime(float time);  // controls come back after `time` seconds
    void IncreasePlayersValue();                 // doubles the number (up to 2048) and repaints
    void CalculatePowerIndex();                  // powerIndex from playerValue (other values keep it)
    void ScaleImage();                           // plate size by the number of digits
    void Scale();                                // growth tween of a merge

    // One sideways step of objectToMove from the finger's travel since pressPos (updated by
    // DependsOnFingerMotion). Step = clamp(s * motionForce * frame time, +-velocityLimitX) with
    // s = travel * 1000 / screen width * sensetiveInput; its height and z stay.
    void MoveHorizontal(GameObject& objectToMove, float motionForce, Vector2& pressPos, ForceApplyType forceApplyType,
                        MotionType motionType, float velocityLimitX, float sensetiveInput);

    // ---- Contacts ----
    void HandleEnemy(Collider& enemy);           // settles an "EnemyHit" volume: punch, merge or knock-down
    Routine RemoveEnemy(Ref<GameObject> enemy);  // pays for a punched enemy once the runner passed it
    Routine ActivateControls(float time);        // waits, then controls on and the attacker count cleared

    // ---- Per-frame steps ----
    void HandleVelocityAndMovement();  // forward run and sideways motion
    void PlayerMotion();               // running flag from the body's forward speed
    void StopRunning();                // flag off, reference at the finger, body still
    void HandleRotation();             // steering, then the x band of -4 to 4
    void RotationToDirection();        // turns the body toward the steering direction

    // ---- Shared look-ups ----
    SkinnedMeshRenderer* BodyRenderer() const;  // first skinned mesh on this object or its children
    void ShowNumber();                          // label, plate colour from the body, plate size

    static constexpr float kBandX = 4;  // the runner's world x stays within +-kBandX

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Reflect(TypeBuilder<PlayerControl>& t);
};

}  // namespace twofold

template <>
struct tf::EnumInfo<twofold::PlayerControl::ForceApplyType> {
    static std::vector<std::pair<std::string, int>> Entries() {
        return {{"PermanentLength", 0}, {"DependsOnSwipe", 1}};
    }
};
template <>
struct tf::EnumInfo<twofold::PlayerControl::MotionType> {
    static std::vector<std::pair<std::string, int>> Entries() {
        return {{"Infinitely", 0}, {"DependsOnFingerMotion", 1}};
    }
};

#pragma once
// MotionLab: the motion lab's driver. It runs one movement scheme of PlayerControlTypes at a time
// with TestMotion's parameter sets, chosen on screen:
//   SelectScheme(0..5)   the physics-body variant of SwipeVertical, SwipeHorizontal, SwipeFree,
//                        MoveHorizontal, MoveVertical, Joystick (on `rb`, each fixed step)
//   SelectScheme(6..11)  the position variant of the same six (on `objectToMove`, each frame)
//   SelectScheme(12)     PlayerControl1 (its own body; ActivateControl)
// A scheme runs only while the finger is held on the scene (a press that began on a button is
// the button's); the body stops when the finger lifts. The follow rig follows the object in use,
// the others are hidden. ToggleForceApplyType / ToggleMotionType switch the move and joystick
// schemes' options, ResetMovers puts everything back where it started.
#include <string>

#include "engine/motion/FollowRig.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerControl1.h"
#include "game/player/TestMotion.h"

namespace twofold {

class MotionLab : public TestMotion {
    TF_OBJECT(MotionLab, TestMotion)
public:
    static constexpr int kSchemes = 6;              // per variant
    static constexpr int kControl1 = 2 * kSchemes;  // the index of PlayerControl1

    // ---- Layout fields ----
    int scheme = 0;                                                  // what runs (see above)
    ForceApplyType forceApplyType = ForceApplyType::DependsOnSwipe;  // of the move and joystick schemes
    MotionType motionType = MotionType::DependsOnFingerMotion;
    Ref<PlayerControl1> control1;  // the stand-alone controller and its body
    Ref<FollowRig> rig;            // follows the object in use
    Ref<Text> label;               // names what runs

    // ---- Buttons ----
    void SelectScheme(int index);  // 0..12, see above; other values are ignored
    void ToggleForceApplyType();
    void ToggleMotionType();
    void ResetMovers();  // every mover back to its start, still

    // ---- Reading ----
    bool BodyVariant() const { return scheme < kSchemes; }
    std::string Describe() const;              // what the label shows
    static const char* SchemeName(int index);  // "SwipeVertical" .. "Joystick", "PlayerControl1"

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    static void Reflect(TypeBuilder<MotionLab>& t);

private:
    bool FingerOnScene() const;  // held, and the press did not begin on the UI
    void RunBodyScheme();
    void RunPositionScheme();
    void Apply();  // shows the mover in use, aims the rig, writes the label

    Vector3 bodyStart_{0, 0, 0};
    Vector3 objectStart_{0, 0, 0};
    Vector3 control1Start_{0, 0, 0};
};

}  // namespace twofold

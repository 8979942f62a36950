#pragma once
// CharacterPoser: the game's characters as chunky toys built from primitives, posed in code.
//
//   const CharacterPose pose = CharacterPoser::Blend(CharacterPoser::PoseOf(ClipFromName("punch"), 0.3f),
//                                                    CharacterPoser::PoseOf(ClipFromName("run"), 0.7f), 0.25f);
//   CharacterPoser::Emit(frame, objectToWorld, colour, CharacterStyle::Runner, pose);
//
// A character stands on its origin, faces +Z with +X on its right, and is about 1.4 units tall at
// scale 1: legs, a round body, arms with fists, a big head with eyes, and a mark of its kind (the
// runner's cap, the enemies' angry brows, the boss' crown, the attackers' headband). Every clip of
// the animator (ProceduralClipNames) is a pose function of the clip's normalised time; blends
// between clips mix the poses' joint values, so a knock-down flows out of a run.
#include <cstdint>
#include <span>
#include <string_view>

#include <glm/glm.hpp>

#include "render/RenderFrame.h"

namespace tf {

// The clips a character can play (the animator's procedural clip names).
enum class CharacterClip : uint8_t {
    Stand,
    Run,
    Punch,
    FallDown,
    Dead,
    Cheer,
    Chicken,
    Idle,
    Victory,
    Hit,
    Spin,
    Open,
    Bounce,
    Count
};

// Which character is drawn (SkinnedMeshRenderer::character).
enum class CharacterStyle : uint8_t {
    Runner,    // the player: a white cap with a coloured visor
    Enemy,     // the track's opponents: angry brows
    Boss,      // the level's last opponent: brows and a golden crown
    Attacker,  // the runner's troop in the boss fight: a white headband
    Unknown,   // a style the poser does not know (the caller draws the plain mesh instead)
};

// Joint values of one pose. Angles in radians; positive pitch leans or swings forward (+Z).
struct CharacterPose {
    // ---- whole body ----
    float lift = 0;      // hop height above the ground
    float yaw = 0;       // turn about the up axis (spins)
    float tipPitch = 0;  // tipping about the feet: forward positive, backward negative (falls)
    float tipRoll = 0;   // tipping sideways about the feet, to the right positive
    float squash = 1;    // height factor (volume kept): below 1 crouches, above 1 stretches
    // ---- body ----
    float hipBob = 0;  // body height over the legs
    float lean = 0;    // body pitch at the hips
    float twist = 0;   // body turn at the hips
    // ---- limbs ----
    float legL = 0, legR = 0;                // leg swing at the hip
    float legSpread = 0;                     // both legs outward
    float armL = 0, armR = 0;                // arm swing at the shoulder (pi/2 points straight ahead)
    float armOutL = 0.12f, armOutR = 0.12f;  // arm raised sideways (pi points straight up)
    float reachL = 1, reachR = 1;            // arm length factor (a punch stretches the arm)
    // ---- head ----
    float headPitch = 0;  // nod down positive
    float headYaw = 0;    // look to the right positive
    float headRoll = 0;
    float eyesOpen = 1;  // 0 = shut (knocked out), above 1 = wide (scared)
};

// A piece worn on the character (a WornArt look) in its colour.
struct WornDraw {
    std::string_view look;
    glm::vec4 colour{1};
};

class CharacterPoser {
public:
    // ---- names ----
    static CharacterClip ClipFromName(std::string_view clip);     // unknown names stand
    static CharacterStyle StyleFromName(std::string_view style);  // "runner", "enemy", "boss", "attacker"
    static bool Loops(CharacterClip clip);                        // run cycles and other repeating clips

    // ---- posing ----
    // The pose of clip at normalised time t (0..1; looping clips repeat each unit). variety (0..1)
    // shifts the small idle motions so a crowd does not move in lockstep.
    static CharacterPose PoseOf(CharacterClip clip, float t, float variety = 0);
    // a mixed toward b by weightB (0 = a, 1 = b), joint by joint.
    static CharacterPose Blend(const CharacterPose& a, const CharacterPose& b, float weightB);

    // ---- drawing ----
    // Adds the character's primitives to frame, placed by objectToWorld (feet at its origin), in
    // colour, plus a soft shadow on the ground under it. Returns the number of meshes added.
    // Worn pieces follow the pose; a hat (or a hood) takes the place of the style's headgear.
    static int Emit(RenderFrame& frame, const glm::mat4& objectToWorld, const glm::vec4& colour, CharacterStyle style,
                    const CharacterPose& pose, float emissive = 0, std::span<const WornDraw> wear = {});
    static int PartCount(CharacterStyle style);  // meshes Emit adds for a style
};

}  // namespace tf

/*
 * Turns a clip name and a time into joint values, and joint values into primitive meshes. PoseOf
 * fills a plain struct, Blend mixes two of them, and Emit multiplies matrices from parent to
 * child: root at the feet, hips, torso, then arms and head. The class keeps no state between
 * calls; a character's place and size come from objectToWorld alone. The same joint matrices are
 * handed to WornArt, so worn pieces follow the body.
 */
#include "render/CharacterPoser.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "render/WornArt.h"

namespace tf {

namespace {

using glm::mat4;
using glm::vec3;
using glm::vec4;

constexpr float kPi = 3.14159265f;
constexpr float kTau = 2 * kPi;

// Proportions at scale 1 (feet at 0, the head's top near 1.4).
constexpr float kHipY = 0.34f;
constexpr float kLegX = 0.13f;
// The leg is as long as the hips are high (0.34), so a straight leg ends exactly on the ground.
constexpr vec3 kLegSize{0.2f, 0.34f, 0.2f};
constexpr vec3 kBodySize{0.52f, 0.56f, 0.44f};
constexpr vec3 kShoulder{0.29f, 0.42f, 0};  // from the hips
constexpr float kArmLength = 0.3f;
constexpr float kArmWidth = 0.14f;
constexpr float kFist = 0.19f;
// Equal to the body's height, so the head pivots on top of the torso. With the sizes here the
// head's top is at 0.34 + 0.56 + 0.22 + 0.26 = 1.38.
constexpr float kNeckY = 0.56f;   // from the hips
constexpr float kHeadUp = 0.22f;  // head centre above the neck
constexpr float kHead = 0.52f;

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
// Smoothstep: the slope is zero at both ends, so motions start and stop softly, and inputs outside
// 0..1 stay at the end values. For example 0.25 gives 0.0625 * 2.5 = 0.156.
float Smooth(float x) {
    x = Clamp01(x);
    return x * x * (3 - 2 * x);
}
// Rounds down, so negative times wrap as well: -0.25 gives 0.75.
float Fract(float x) { return x - std::floor(x); }
// 0 -> 1 between a and b, eased.
float Span(float t, float a, float b) { return Smooth((t - a) / (b - a)); }

// Factors above 1 lighten; the cap keeps each channel at 1 or below, and alpha is left alone.
vec4 Shade(const vec4& c, float k) { return {glm::min(vec3(c) * k, vec3(1)), c.a}; }

mat4 T(const mat4& m, const vec3& v) { return glm::translate(m, v); }
mat4 Rx(const mat4& m, float a) { return a == 0 ? m : glm::rotate(m, a, vec3(1, 0, 0)); }
mat4 Ry(const mat4& m, float a) { return a == 0 ? m : glm::rotate(m, a, vec3(0, 1, 0)); }
mat4 Rz(const mat4& m, float a) { return a == 0 ? m : glm::rotate(m, a, vec3(0, 0, 1)); }
mat4 S(const mat4& m, const vec3& s) { return glm::scale(m, s); }

// A capsule spanning `size` (width, full height, depth) centred at the origin.
mat4 CapsuleOf(const mat4& m, const vec3& size) { return S(m, {size.x, size.y * 0.5f, size.z}); }

const vec4 kEyeColour{0.11f, 0.125f, 0.2f, 1};
const vec4 kWhite{0.96f, 0.97f, 0.99f, 1};
const vec4 kGold{1.0f, 0.78f, 0.16f, 1};

}  // namespace

// ---- names -------------------------------------------------------------------------------------

CharacterClip CharacterPoser::ClipFromName(std::string_view clip) {
    // The index found is cast to the enum, so the names must stand in CharacterClip's order. The
    // assert compares only the counts: two swapped names would still compile.
    static constexpr std::string_view kNames[] = {"stand", "run",     "punch", "fall_down", "dead", "cheer", "chicken",
                                                  "idle",  "victory", "hit",   "spin",      "open", "bounce"};
    static_assert(std::size(kNames) == size_t(CharacterClip::Count));
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (kNames[i] == clip) return CharacterClip(i);
    return CharacterClip::Stand;
}

// The match is exact, case included. Any other name gives Unknown, for which Emit adds nothing.
CharacterStyle CharacterPoser::StyleFromName(std::string_view style) {
    if (style == "runner" || style == "player") return CharacterStyle::Runner;
    if (style == "enemy") return CharacterStyle::Enemy;
    if (style == "boss") return CharacterStyle::Boss;
    if (style == "attacker") return CharacterStyle::Attacker;
    return CharacterStyle::Unknown;
}

// Clips not listed here loop, so a new one-shot clip has to be added to the list or PoseOf will
// wrap it back to its start.
bool CharacterPoser::Loops(CharacterClip clip) {
    switch (clip) {
        case CharacterClip::Punch:
        case CharacterClip::FallDown:
        case CharacterClip::Dead:
        case CharacterClip::Hit:
        case CharacterClip::Open: return false;
        default: return true;
    }
}

// ---- posing ------------------------------------------------------------------------------------

CharacterPose CharacterPoser::PoseOf(CharacterClip clip, float t, float variety) {
    // Starts from the struct's resting values, so each clip below sets only the joints it moves.
    CharacterPose p;
    const bool loops = Loops(clip);
    // A looping clip at 2.3 shows its pose at 0.3; a one-shot clip past 1 holds its last pose.
    t = loops ? Fract(t) : Clamp01(t);
    // One full turn per clip. Sines of whole multiples of it have the same value at 0 and 1, which
    // keeps the loops free of a jump.
    const float ph = kTau * t;
    // Small breathing shared by the calm poses; offset per character.
    const float breath = std::sin(kTau * Fract(t + variety));
    switch (clip) {
        case CharacterClip::Stand:
            p.hipBob = 0.012f * breath;
            p.armOutL = p.armOutR = 0.14f + 0.03f * breath;
            p.headPitch = -0.03f;
            break;
        case CharacterClip::Idle: {
            // Fists up, ready for the runner.
            const float bounce = std::sin(2 * kTau * Fract(t + variety));
            // Shifted down by its own amplitude, so the hips move between -0.04 and 0 and do not
            // rise off the legs.
            p.hipBob = 0.02f * bounce - 0.02f;
            p.lean = 0.08f;
            p.twist = 0.08f * breath;
            p.armL = 1.75f + 0.08f * bounce;
            p.armR = 1.65f - 0.08f * bounce;
            p.armOutL = p.armOutR = 0.3f;
            p.reachL = p.reachR = 0.75f;
            p.legL = 0.18f;
            p.legR = -0.18f;
            p.legSpread = 0.08f;
            p.headPitch = 0.06f;
            break;
        }
        case CharacterClip::Run: {
            const float s = std::sin(ph);
            // Each arm swings against the leg on its side. At t = 0.25, s is 1: the left leg is at
            // 0.8 and the left arm at -0.7, while the right arm is at 1.0.
            p.legL = 0.8f * s;
            p.legR = -0.8f * s;
            p.armL = -0.85f * s + 0.15f;
            p.armR = 0.85f * s + 0.15f;
            p.armOutL = p.armOutR = 0.22f;
            // The absolute cosine gives two bobs per cycle, one for each step: highest (0.05) as
            // the legs pass each other, lowest (-0.02) at full stride.
            p.hipBob = 0.07f * std::abs(std::cos(ph)) - 0.02f;
            p.lean = 0.2f;
            p.twist = -0.12f * s;
            p.headPitch = -0.12f;
            break;
        }
        case CharacterClip::Punch: {
            // Wind up, strike with the right fist, hold, come back to the guard.
            const float wind = Span(t, 0.0f, 0.2f) * (1 - Span(t, 0.2f, 0.4f));
            // Starts at 0.18, before the wind-up ends, so the arm flows from one into the other.
            // It is full from 0.42 to 0.62 and back to 0 at 1, which leaves the guard pose.
            const float strike = Span(t, 0.18f, 0.42f) * (1 - Span(t, 0.62f, 1.0f));
            // Turning the body left brings the right shoulder into the punch.
            p.twist = 0.3f * wind - 0.28f * strike;
            p.lean = 0.08f + 0.15f * strike;
            // At full strike the swing is 1.65 + 0.15 = 1.8 and the lean 0.08 + 0.15 = 0.23; the
            // difference is 1.57, a quarter turn, so the fist goes straight ahead.
            p.armR = 1.65f - 0.9f * wind + 0.15f * strike;  // level with the shoulder despite the lean
            p.armOutR = 0.3f - 0.25f * strike;
            p.reachR = 0.75f + 1.05f * strike;
            p.armL = 1.75f;
            p.armOutL = 0.3f;
            p.reachL = 0.75f;
            p.legL = 0.15f + 0.25f * strike;
            p.legR = -0.15f - 0.25f * strike;
            p.hipBob = -0.04f * strike;
            p.headPitch = 0.05f;
            break;
        }
        case CharacterClip::FallDown:
        case CharacterClip::Dead: {
            // Thrown backwards onto the ground, limbs flung up, then lying still.
            const bool dead = clip == CharacterClip::Dead;
            const float fallEnd = dead ? 0.45f : 0.55f;
            const float k = Span(t, 0.0f, fallEnd);
            // A small rocking after the landing: one sine cycle that fades out over the remaining
            // time. It is 0 at fallEnd and at 1, so it neither jumps in nor leaves the body
            // tilted.
            const float settle = t > fallEnd ? std::sin((t - fallEnd) / (1 - fallEnd) * kPi * 2) * 0.08f *
                                                   (1 - (t - fallEnd) / (1 - fallEnd))
                                             : 0.0f;
            p.tipPitch = -1.5f * k + settle;
            // A hop that ends as the body lands. The last term raises the lying body by 0.22, half
            // the torso's depth, since tipping about the feet would otherwise sink its back into
            // the ground.
            p.lift = 0.2f * std::sin(kPi * Clamp01(t / fallEnd)) * (1 - k) + 0.22f * k;
            p.armOutL = p.armOutR = 0.2f + 1.3f * k;
            p.armL = p.armR = 0.4f + 0.5f * k;
            p.legL = 0.3f + 0.5f * k;
            p.legR = 0.1f + 0.6f * k;
            p.legSpread = 0.2f * k;
            p.headPitch = -0.3f * k;
            // The eyes close in the last 30% of the fall: from 0.385 to 0.55 for FallDown.
            p.eyesOpen = 1 - Span(t, fallEnd * 0.7f, fallEnd);
            if (dead) p.tipRoll = 0.25f * k;
            break;
        }
        case CharacterClip::Cheer: {
            const float wave = std::sin(2 * ph);
            p.armOutL = 2.65f + 0.2f * wave;
            p.armOutR = 2.65f - 0.2f * wave;
            p.reachL = p.reachR = 1.15f;
            p.lift = 0.16f * std::abs(std::sin(ph));
            p.headPitch = -0.2f;
            p.headRoll = 0.1f * wave;
            p.legSpread = 0.1f;
            break;
        }
        case CharacterClip::Chicken: {
            // Scared: crouched, arms flapping, trembling.
            const float flap = std::sin(3 * ph);
            // Nine whole cycles per loop, so the trembling joins up when t wraps; variety shifts
            // its phase between characters.
            const float shiver = std::sin(kTau * Fract(t * 9 + variety));
            p.squash = 0.86f;
            p.lean = -0.15f;
            p.twist = 0.05f * shiver;
            p.armOutL = p.armOutR = 0.75f + 0.45f * flap;
            p.armL = p.armR = -0.35f;
            p.headPitch = 0.22f;
            p.headRoll = 0.05f * shiver;
            p.legSpread = -0.04f;
            p.legL = 0.1f;
            p.legR = 0.1f;
            p.hipBob = -0.05f;
            p.eyesOpen = 1.35f;
            break;
        }
        case CharacterClip::Victory: {
            // Only the first half of the cycle pumps; in the second half the sine is negative and
            // the raised arm holds still.
            const float pump = std::max(0.0f, std::sin(ph));
            p.armOutR = 2.9f - 0.3f * pump;
            p.armR = 0.2f;
            p.reachR = 1.3f;
            p.armOutL = 0.65f;
            p.armL = -0.45f;
            p.lift = 0.12f * pump;
            p.headPitch = -0.18f;
            p.lean = -0.05f;
            break;
        }
        case CharacterClip::Hit: {
            // The whole jolt happens in the first 0.6 of the clip, strongest at 0.3; afterwards k
            // is 0 and the body stands recovered.
            const float k = std::sin(kPi * Clamp01(t / 0.6f));
            p.lean = -0.45f * k;
            p.tipPitch = -0.12f * k;
            p.headPitch = -0.45f * k;
            p.armOutL = p.armOutR = 0.15f + 0.9f * k;
            p.armL = p.armR = 0.5f * k;
            p.squash = 1 - 0.08f * k;
            p.eyesOpen = 1 - 0.8f * k;
            break;
        }
        case CharacterClip::Spin:
            // Goes from 0 to a full turn, so the end of the loop faces the same way as its start.
            p.yaw = ph;
            p.armOutL = p.armOutR = 1.45f;
            p.lift = 0.05f * (1 - std::cos(2 * ph));
            p.headPitch = -0.1f;
            break;
        case CharacterClip::Open: {
            // Reach forward, then throw both arms up.
            const float reach = Span(t, 0.0f, 0.4f) * (1 - Span(t, 0.5f, 0.8f));
            const float joy = Span(t, 0.5f, 0.8f);
            p.lean = 0.3f * reach - 0.08f * joy;
            p.armL = p.armR = 1.3f * reach + 0.4f * joy;
            p.armOutL = p.armOutR = 0.2f + 2.2f * joy;
            p.headPitch = 0.15f * reach - 0.25f * joy;
            // One hop in the second half. The clamp keeps it at 0 before t = 0.5, and the sine
            // brings the feet back down at 1.
            p.lift = 0.12f * joy * std::abs(std::sin(kPi * Clamp01((t - 0.5f) / 0.5f)));
            p.eyesOpen = 1 + 0.3f * joy;
            break;
        }
        case CharacterClip::Bounce: {
            p.lift = 0.35f * std::sin(kPi * t);
            // The sine is -1 at the ground and 1 at the top of the hop: the body is flattened to 1
            // - 0.14 * 1.4 = 0.804 at t = 0 and stretched to 1.14 at t = 0.5.
            p.squash = 1 + 0.14f * std::sin(ph - kPi * 0.5f) * (t < 0.15f || t > 0.85f ? 1.4f : 1.0f);
            p.armOutL = p.armOutR = 0.4f + 0.6f * std::sin(kPi * t);
            p.legL = p.legR = 0.15f * std::sin(kPi * t);
            break;
        }
        case CharacterClip::Count: break;
    }
    return p;
}

// The weight is clamped, so a blend never goes past either pose. Each field of CharacterPose needs
// its line here: one left out would fall back to its resting value during blends.
CharacterPose CharacterPoser::Blend(const CharacterPose& a, const CharacterPose& b, float w) {
    w = Clamp01(w);
    auto mix = [w](float x, float y) { return x + (y - x) * w; };
    CharacterPose p;
    p.lift = mix(a.lift, b.lift);
    p.yaw = mix(a.yaw, b.yaw);
    p.tipPitch = mix(a.tipPitch, b.tipPitch);
    p.tipRoll = mix(a.tipRoll, b.tipRoll);
    p.squash = mix(a.squash, b.squash);
    p.hipBob = mix(a.hipBob, b.hipBob);
    p.lean = mix(a.lean, b.lean);
    p.twist = mix(a.twist, b.twist);
    p.legL = mix(a.legL, b.legL);
    p.legR = mix(a.legR, b.legR);
    p.legSpread = mix(a.legSpread, b.legSpread);
    p.armL = mix(a.armL, b.armL);
    p.armR = mix(a.armR, b.armR);
    p.armOutL = mix(a.armOutL, b.armOutL);
    p.armOutR = mix(a.armOutR, b.armOutR);
    p.reachL = mix(a.reachL, b.reachL);
    p.reachR = mix(a.reachR, b.reachR);
    p.headPitch = mix(a.headPitch, b.headPitch);
    p.headYaw = mix(a.headYaw, b.headYaw);
    p.headRoll = mix(a.headRoll, b.headRoll);
    p.eyesOpen = mix(a.eyesOpen, b.eyesOpen);
    return p;
}

// ---- drawing -----------------------------------------------------------------------------------

int CharacterPoser::PartCount(CharacterStyle style) {
    // Two legs, one body, two arms, two fists, one head and two eyes. The Boss adds two brows and
    // five crown pieces. Worn pieces are not counted, and a hat removes the style's own, so with
    // wear only Emit's return value is exact.
    constexpr int kBase = 10;  // legs, body, arms, fists, head, eyes
    switch (style) {
        case CharacterStyle::Runner: return kBase + 2;
        case CharacterStyle::Enemy: return kBase + 2;
        case CharacterStyle::Boss: return kBase + 2 + 5;
        case CharacterStyle::Attacker: return kBase + 1;
        case CharacterStyle::Unknown: return 0;
    }
    return 0;
}

int CharacterPoser::Emit(RenderFrame& frame, const mat4& objectToWorld, const vec4& colour, CharacterStyle style,
                         const CharacterPose& p, float emissive, std::span<const WornDraw> wear) {
    // Leaves before anything is added, so an unknown style gets no shadow either.
    if (style == CharacterStyle::Unknown) return 0;
    const size_t before = frame.meshes.size();
    auto add = [&](MeshKind kind, const mat4& m, const vec4& c) { frame.AddMesh(kind, m, c).emissive = emissive; };
    const vec4 body = colour;
    const vec4 dark = Shade(colour, 0.72f);
    const vec4 light = Shade(colour, 1.1f);

    // Whole body: hop, spin, tip over about the feet, squash keeping the volume.
    const float squash = std::max(p.squash, 0.2f);
    // Height times width squared stays 1: a squash of 0.64 gives a width of 1.25. The floor of 0.2
    // above keeps the root and the division away from zero.
    const float wide = 1 / std::sqrt(squash);
    mat4 root = T(objectToWorld, {0, p.lift, 0});
    root = Ry(root, p.yaw);
    // The tilt is applied inside the yaw, so a character falls backwards relative to the way it
    // faces. The roll is negated because a positive turn about Z would tip it to the left.
    root = Rz(Rx(root, p.tipPitch), -p.tipRoll);
    const vec3 middle(root * vec4(0, 0.6f, 0, 1));  // where the shadow goes (under a lying body too)
    // Scaled after the rotations and about the feet, so they stay planted and every part below
    // inherits the squash.
    root = S(root, {wide, squash, wide});

    BodyJoints joints;
    joints.headSize = kHead;
    joints.bodySize = kBodySize;
    joints.legLength = kLegSize.y;
    joints.armWidth = kArmWidth;

    // Legs hang from the hips.
    const mat4 hips = T(root, {0, kHipY + p.hipBob, 0});
    for (int side = -1; side <= 1; side += 2) {
        const float swing = side < 0 ? p.legL : p.legR;
        // Legs follow only half of a downward bob and none of an upward one: raised hips must not
        // lift the feet. A bob of -0.05 lowers the legs by 0.025.
        mat4 leg = T(root, {side * kLegX, kHipY + std::min(p.hipBob, 0.0f) * 0.5f, 0});
        // A positive turn about X would move a hanging limb backwards, hence the minus; side
        // mirrors the spread so that both legs go outward.
        leg = Rx(Rz(leg, side * p.legSpread), -swing);
        joints.legs[side < 0 ? 0 : 1] = leg;
        // Moved down by half its length, so the capsule hangs from the hip by its top and swings
        // about that end.
        add(MeshKind::Capsule, CapsuleOf(T(leg, {0, -kLegSize.y * 0.5f, 0}), kLegSize), dark);
    }

    // Body, leaning and turning at the hips.
    const mat4 torso = Ry(Rx(hips, p.lean), p.twist);
    add(MeshKind::Capsule, CapsuleOf(T(torso, {0, kBodySize.y * 0.5f, 0}), kBodySize), body);

    // Arms from the shoulders: swing forward, then raise sideways; fists at the ends.
    for (int side = -1; side <= 1; side += 2) {
        const float swing = side < 0 ? p.armL : p.armR;
        const float out = side < 0 ? p.armOutL : p.armOutR;
        // The floor keeps the arm from shrinking to nothing or turning inside out.
        const float reach = std::max(side < 0 ? p.reachL : p.reachR, 0.3f);
        mat4 arm = T(torso, {side * kShoulder.x, kShoulder.y, 0});
        arm = Rx(Rz(arm, side * out), -swing);
        joints.arms[side < 0 ? 0 : 1] = arm;
        const float length = kArmLength * reach;
        // Longer than the arm by one width, so the round caps sink into shoulder and fist and
        // leave no gap: 0.44 for a reach of 1.
        add(MeshKind::Capsule, CapsuleOf(T(arm, {0, -length * 0.5f, 0}), {kArmWidth, length + kArmWidth, kArmWidth}),
            body);
        add(MeshKind::Sphere, S(T(arm, {0, -length - kFist * 0.25f, 0}), vec3(kFist)), light);
    }

    // Head on the neck, with eyes on its front.
    mat4 head = T(torso, {0, kNeckY, 0});
    head = Rz(Ry(Rx(head, p.headPitch), p.headYaw), -p.headRoll);
    // Raised after the rotations, so the head swings about the neck and not about its own centre.
    head = T(head, {0, kHeadUp, 0});
    add(MeshKind::Sphere, S(head, vec3(kHead)), body);
    // A shut eye keeps 12% of its height and shows as a thin line. Only wide eyes grow in width
    // too: 1.35 gives 0.162 high and 0.12 wide.
    const float eyeHeight = 0.12f * std::clamp(p.eyesOpen, 0.12f, 1.5f);
    const float eyeWidth = 0.09f * (p.eyesOpen > 1 ? p.eyesOpen : 1.0f);
    for (int side = -1; side <= 1; side += 2)
        add(MeshKind::Sphere, S(T(head, {side * 0.1f, 0.04f, 0.218f}), {eyeWidth, eyeHeight, 0.06f}), kEyeColour);

    joints.torso = torso;
    joints.head = head;
    bool hatted = false;
    for (const WornDraw& w : wear) {
        const WornSlot slot = WornArt::SlotOf(w.look);
        // The ninja suit counts as headgear whatever its slot, since the style's own would clash
        // with it.
        hatted = hatted || slot == WornSlot::Head || w.look == "ninja_suit";
    }

    // Unknown serves here as "no headgear": under a hat the enemies lose their brows and the boss
    // the crown as well.
    switch (hatted ? CharacterStyle::Unknown : style) {
        case CharacterStyle::Runner:
            // A white cap with a visor in the runner's colour.
            add(MeshKind::Sphere, S(T(head, {0, 0.15f, -0.01f}), {0.55f, 0.32f, 0.55f}), kWhite);
            add(MeshKind::RoundedBox, S(Rx(T(head, {0, 0.11f, 0.25f}), 0.18f), {0.32f, 0.045f, 0.2f}), dark);
            break;
        case CharacterStyle::Enemy:
        case CharacterStyle::Boss:
            // Angry brows: inner ends low.
            for (int side = -1; side <= 1; side += 2)
                add(MeshKind::Box, S(Rz(T(head, {side * 0.1f, 0.135f, 0.215f}), side * 0.38f), {0.15f, 0.04f, 0.05f}),
                    kEyeColour);
            if (style == CharacterStyle::Boss) {
                add(MeshKind::Cylinder, S(T(head, {0, 0.245f, 0}), {0.36f, 0.05f, 0.36f}), kGold);
                for (int k = 0; k < 4; ++k) {
                    // The four spikes stand at 45, 135, 225 and 315 degrees, so two of them show
                    // side by side from the front.
                    const float a = float(k) * kPi * 0.5f + kPi * 0.25f;
                    add(MeshKind::Cone,
                        S(T(head, {0.13f * std::sin(a), 0.35f, 0.13f * std::cos(a)}), {0.11f, 0.16f, 0.11f}), kGold);
                }
            }
            break;
        case CharacterStyle::Attacker:
            add(MeshKind::Cylinder, S(T(head, {0, 0.1f, 0}), {0.545f, 0.04f, 0.545f}), kWhite);
            break;
        case CharacterStyle::Unknown: break;
    }

    for (const WornDraw& w : wear) WornArt::Emit(frame, w.look, joints, w.colour, emissive);

    // A soft shadow under the feet, wider when the character lies on the ground.
    const vec3 feet(objectToWorld[3]);
    // Taken from the X axis alone, which assumes the same scale on all axes.
    const float scale = glm::length(vec3(objectToWorld[0]));
    // 0 upright, 1 at the falls' full tilt of 1.5. The radius below then goes from 0.42 to 0.77
    // times the scale.
    const float lying = std::min(std::abs(p.tipPitch), 1.5f) / 1.5f;
    BlobShadow& shadow = frame.shadows.emplace_back();
    // Under the tipped body's middle but at the feet's height, so a hop or a fall leaves the
    // shadow on the ground.
    shadow.position = {middle.x, feet.y, middle.z};
    shadow.radius = scale * (0.42f + 0.35f * lying);
    // Fades with the hop, down to half at a lift of 0.5 (0.18), and no further.
    shadow.opacity = 0.36f * (1 - 0.5f * std::min(p.lift * 2, 1.0f));
    return int(frame.meshes.size() - before);
}

}  // namespace tf

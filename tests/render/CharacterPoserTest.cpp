// Characters from primitives: every clip must read at a glance (a punch reaches forward, a
// knock-down lies on the ground, a cheer raises the fists), blends must pass between poses, and
// the parts must follow the object's placement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/motion/detail/ProceduralClips.h"
#include "render/CharacterPoser.h"

namespace tf {
namespace {

// Where the parts of one emitted character are, found by their shapes (not by emission order).
struct Body {
    // Keeps the last sphere wider than 0.4 that Of meets, and stays at the origin if there is
    // none.
    glm::vec3 head{0};
    // In emission order, so which index is the left or the right hand is not known here; the
    // checks use both or take a minimum or maximum.
    std::vector<glm::vec3> fists;
    // Both start beyond any real height, so the first part replaces them.
    float top = -1e9f, bottom = 1e9f;  // of every part's centre
    float maxForward = -1e9f;          // largest z of a fist
    int meshes = 0;

    // Poses the clip at time t, emits it in the Enemy style into a fresh frame and sorts the
    // resulting meshes by shape and size. With the default identity placement the positions are in
    // the character's own space, where +z is forward.
    static Body Of(CharacterClip clip, float t, const glm::mat4& place = glm::mat4(1)) {
        RenderFrame frame;
        Body b;
        b.meshes = CharacterPoser::Emit(frame, place, {0.8f, 0.2f, 0.2f, 1}, CharacterStyle::Enemy,
                                        CharacterPoser::PoseOf(clip, t));
        for (const MeshInstance& m : frame.meshes) {
            // The fourth column of a model matrix is its translation, which is the part's centre.
            const glm::vec3 p(m.model[3]);
            b.top = std::max(b.top, p.y);
            b.bottom = std::min(b.bottom, p.y);
            if (m.mesh != MeshKind::Sphere) continue;
            // The length of the first column is the scale along x. The sphere mesh is 1 across, so
            // this is the part's diameter, including any scale in the placement.
            const float size = glm::length(glm::vec3(m.model[0]));
            // Spheres from 0.25 to 0.4 across, and those of 0.15 or less, count neither as head
            // nor as fist. Changing a part's size in the poser across one of these limits makes it
            // vanish from these checks.
            if (size > 0.4f) b.head = p;
            else if (size > 0.15f && size < 0.25f) b.fists.push_back(p);
        }
        for (const glm::vec3& f : b.fists) b.maxForward = std::max(b.maxForward, f.z);
        return b;
    }
    // Reads two fists without checking that they were found, so a caller must first assert that
    // fists.size() is 2.
    float HighestFist() const { return std::max(fists[0].y, fists[1].y); }
    float LowestFist() const { return std::min(fists[0].y, fists[1].y); }
};

TEST(CharacterPoser, EveryClipOfTheAnimatorIsKnownByName) {
    for (std::string_view name : ProceduralClipNames()) {
        const CharacterClip clip = CharacterPoser::ClipFromName(name);
        // An unknown name also yields Stand, so Stand is accepted only for the name "stand"
        // itself; for any other name it means the clip is missing from the lookup.
        EXPECT_TRUE(clip != CharacterClip::Stand || name == "stand") << name << " falls back to standing";
    }
    EXPECT_EQ(CharacterPoser::ClipFromName("moonwalk"), CharacterClip::Stand);
    EXPECT_EQ(CharacterPoser::StyleFromName("boss"), CharacterStyle::Boss);
    EXPECT_EQ(CharacterPoser::StyleFromName("dragon"), CharacterStyle::Unknown);
}

TEST(CharacterPoser, EachClipReadsAtAGlance) {
    const Body stand = Body::Of(CharacterClip::Stand, 0.5f);
    // An assert rather than an expect, because the fist helpers below would index past the end of
    // a shorter vector.
    ASSERT_EQ(stand.fists.size(), 2u);
    ASSERT_EQ(stand.meshes, CharacterPoser::PartCount(CharacterStyle::Enemy));
    EXPECT_NEAR(stand.head.y, 1.12f, 0.06f) << "an upright character about 1.4 tall";
    EXPECT_LT(stand.HighestFist(), 0.7f) << "arms hang at rest";

    struct Case {
        const char* what;
        CharacterClip clip;
        float t;
        // A plain function pointer: the lambdas must not capture, so the standing pose is passed
        // in for checks that compare against it.
        bool (*holds)(const Body& b, const Body& stand);
    };
    const Case cases[] = {
        {"a punch throws a fist well ahead of the body", CharacterClip::Punch, 0.42f,
         [](const Body& b, const Body&) { return b.maxForward > 0.55f; }},
        {"a guard holds both fists up in front of the chest", CharacterClip::Idle, 0.3f,
         [](const Body& b, const Body&) {
             // The standing pose has its highest fist below 0.7, so requiring the lowest one above
             // 0.7 cannot be met by arms left hanging.
             return b.LowestFist() > 0.7f && std::min(b.fists[0].z, b.fists[1].z) > 0.15f;
         }},
        {"a knock-down ends lying on the ground", CharacterClip::FallDown, 1.0f,
         [](const Body& b, const Body&) { return b.top < 0.7f && b.head.z < -0.6f; }},
        {"a dead character lies still", CharacterClip::Dead, 1.0f,
         [](const Body& b, const Body&) { return b.top < 0.7f; }},
        {"a cheer raises both fists up by the head", CharacterClip::Cheer, 0.25f,
         [](const Body& b, const Body&) { return b.LowestFist() > b.head.y - 0.1f; }},
        {"victory raises one fist only", CharacterClip::Victory, 0.0f,
         [](const Body& b, const Body&) { return b.HighestFist() > b.head.y && b.LowestFist() < 0.9f; }},
        {"the scared chicken crouches", CharacterClip::Chicken, 0.1f,
         [](const Body& b, const Body& s) { return b.head.y < s.head.y - 0.1f; }},
        {"a hit throws the head back", CharacterClip::Hit, 0.3f,
         [](const Body& b, const Body&) { return b.head.z < -0.2f; }},
        {"a spin turns the body a quarter at a quarter", CharacterClip::Spin, 0.25f,
         [](const Body& b, const Body&) { return std::abs(b.fists[0].x - b.fists[1].x) < 0.3f; }},
        {"a bounce leaves the ground", CharacterClip::Bounce, 0.5f,
         [](const Body& b, const Body& s) { return b.bottom > s.bottom + 0.25f; }},
        {"opening ends with both arms up", CharacterClip::Open, 1.0f,
         [](const Body& b, const Body&) { return b.LowestFist() > b.head.y - 0.15f; }},
    };
    for (const Case& c : cases) {
        const Body b = Body::Of(c.clip, c.t);
        // Ends the whole test at the first clip without two fists; the later cases would not run.
        ASSERT_EQ(b.fists.size(), 2u) << c.what;
        EXPECT_TRUE(c.holds(b, stand)) << c.what << " (head " << b.head.y << "," << b.head.z << "; fists "
                                       << b.fists[0].y << "/" << b.fists[1].y << "; forward " << b.maxForward
                                       << "; top " << b.top << ")";
    }

    // A run swings the legs: the two feet are apart front to back at a quarter cycle.
    RenderFrame frame;
    // Unlike Body::Of, this check depends on emission order: the first two meshes must be the left
    // and right leg parts. Emitting another part ahead of them would make it compare the wrong
    // pieces.
    CharacterPoser::Emit(frame, glm::mat4(1), {1, 1, 1, 1}, CharacterStyle::Enemy,
                         CharacterPoser::PoseOf(CharacterClip::Run, 0.25f));
    EXPECT_GT(std::abs(frame.meshes[0].model[3].z - frame.meshes[1].model[3].z), 0.15f) << "legs apart";
}

TEST(CharacterPoser, BlendsPassBetweenPosesAndLoopsRepeat) {
    const CharacterPose stand = CharacterPoser::PoseOf(CharacterClip::Stand, 0.2f);
    const CharacterPose fall = CharacterPoser::PoseOf(CharacterClip::FallDown, 1.0f);
    const CharacterPose half = CharacterPoser::Blend(stand, fall, 0.5f);
    // At weight 0.5 a linear blend is the plain mean of the two values; weights 0 and 2 below must
    // give exactly the first and the second pose.
    EXPECT_FLOAT_EQ(half.tipPitch, (stand.tipPitch + fall.tipPitch) / 2);
    EXPECT_FLOAT_EQ(CharacterPoser::Blend(stand, fall, 0).tipPitch, stand.tipPitch);
    EXPECT_FLOAT_EQ(CharacterPoser::Blend(stand, fall, 2).tipPitch, fall.tipPitch) << "weights beyond 1 are held";

    // Looping clips repeat every unit of time; the others hold their last pose.
    EXPECT_FLOAT_EQ(CharacterPoser::PoseOf(CharacterClip::Run, 1.3f).legL,
                    CharacterPoser::PoseOf(CharacterClip::Run, 0.3f).legL);
    // Time 3 is past the end of a clip that does not loop, so it must give the same pose as time
    // 1.
    EXPECT_FLOAT_EQ(CharacterPoser::PoseOf(CharacterClip::Dead, 3).tipPitch,
                    CharacterPoser::PoseOf(CharacterClip::Dead, 1).tipPitch);
}

TEST(CharacterPoser, PartsFollowThePlacementAndCastOneShadow) {
    // The matrices act from right to left: scale by 2, turn half round about y, then move. A head
    // at (0, 1.12, 0) becomes (0, 2.24, 0) and lands at (5, 2.24, 20).
    const glm::mat4 place = glm::scale(
        glm::rotate(glm::translate(glm::mat4(1), {5, 0, 20}), glm::radians(180.0f), {0, 1, 0}), glm::vec3(2));
    const Body big = Body::Of(CharacterClip::Punch, 0.42f, place);
    EXPECT_NEAR(big.head.x, 5, 0.3f);
    EXPECT_NEAR(big.head.y, 2 * 1.12f, 0.35f) << "scaled twice as tall";
    EXPECT_LT(big.maxForward, 20) << "turned round: the punch goes toward -z";

    RenderFrame frame;
    // Walks the enum by number, which needs its values to run without gaps from 0 with Unknown
    // last. Unknown is included on purpose: it too must emit as many meshes as PartCount says, but
    // no shadow.
    for (int s = 0; s <= int(CharacterStyle::Unknown); ++s) {
        frame.Clear();
        const int added = CharacterPoser::Emit(frame, place, {1, 1, 1, 1}, CharacterStyle(s),
                                               CharacterPoser::PoseOf(CharacterClip::Run, 0.1f));
        EXPECT_EQ(added, CharacterPoser::PartCount(CharacterStyle(s))) << "style " << s;
        EXPECT_EQ(int(frame.meshes.size()), added);
        EXPECT_EQ(frame.shadows.size(), s == int(CharacterStyle::Unknown) ? 0u : 1u);
        // A division by zero or a normalised zero vector in the poser would show up here as an
        // infinity or NaN.
        for (const MeshInstance& m : frame.meshes)
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r) ASSERT_TRUE(std::isfinite(m.model[c][r]));
    }
}

}  // namespace
}  // namespace tf

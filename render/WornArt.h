#pragma once
// WornArt: the pieces a character can wear, built from the renderer's primitives on the posed
// body, and the same pieces framed alone for their pictures ("worn:<look>" sprites).
//
//   WornArt::Emit(frame, "wizard_hat", joints, colour);  // on a posed body (CharacterPoser)
//   WornArt::EmitIcon(frame, "wizard_hat", colour);      // alone, about the origin, for a picture
//
// Looks: cap, cowboy_hat, crown, gem_crown, wizard_hat (on the head: they replace the style's own
// headgear); shirt, lightning_shirt, golden_armor, ninja_suit (the torso, the arms' tops); cape,
// heart_cape (on the back, from the shoulders); sprint_shoes, rocket_boots (the feet); fire_trail,
// rainbow_trail, star_trail (pictures only: a trail is drawn by the Trail behind the character).
#include <span>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/graphics/ArtNames.h"
#include "render/RenderFrame.h"

namespace tf {

// Where a look sits on the body.
enum class WornSlot : uint8_t { Head, Torso, Back, Feet, Trail, None };

// The posed body the pieces follow, as CharacterPoser builds it (world matrices, unscaled joints).
struct BodyJoints {
    glm::mat4 head{1};    // centre of the head sphere (diameter headSize)
    glm::mat4 torso{1};   // the hips, +Y up the body
    glm::mat4 legs[2]{};  // the hip joints, the legs hanging along -Y (left, right)
    glm::mat4 arms[2]{};  // the shoulders, the arms hanging along -Y (left, right)
    float headSize = 0.52f;
    glm::vec3 bodySize{0.52f, 0.56f, 0.44f};
    float legLength = 0.34f;
    float armWidth = 0.14f;
};

class WornArt {
public:
    static std::span<const std::string_view> Looks();  // every look, in picture order
    static WornSlot SlotOf(std::string_view look);     // None for an unknown look
    static constexpr std::string_view kIconPrefix = art::kWornIconPrefix;

    // Adds the look's meshes on the body; returns the number added (0 for an unknown look).
    static int Emit(RenderFrame& frame, std::string_view look, const BodyJoints& body, const glm::vec4& colour,
                    float emissive = 0);
    // The look alone on a standing body at the origin, for its picture; returns meshes added.
    static int EmitIcon(RenderFrame& frame, std::string_view look, const glm::vec4& colour);
    // A standing body at the origin (feet at 0), as the pictures use it.
    static BodyJoints StandingBody();
    // The colour a look is drawn in for its picture (the item's own colour).
    static glm::vec4 IconColour(std::string_view look);
};

}  // namespace tf

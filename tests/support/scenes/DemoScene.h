#pragma once
// DemoScene: a finished-looking runner frame built from primitives, for screenshots, tests and the
// renderer benchmark (a boss fight with a hundred characters when asked).
#include "render/RenderFrame.h"

namespace tf {

// What to put in the demo frame.
struct DemoOptions {
    int crowd = 12;                  // the player's characters (blue, running away from the camera)
    int enemies = 9;                 // the opponents (red, facing the camera)
    bool platePerCharacter = false;  // a number plate over every character, not one per group
    int confetti = 120;
    float time = 0.6f;  // seconds: animation phase of legs, coins and confetti
    glm::ivec2 viewport{540, 960};
    bool ui = true;  // the screen UI (level bar, coin counter, tutorial hand)
};

class DemoScene {
public:
    // Clears frame and fills it (no allocation once the frame's lists have grown).
    static void Build(RenderFrame& frame, const DemoOptions& options = {});

    // One chunky character (8 primitives) standing at feet, turned by yaw radians, in colour.
    static void AddCharacter(RenderFrame& frame, const glm::vec3& feet, float yaw, const glm::vec4& colour,
                             float runPhase, float scale = 1);
    // A rounded plate with a number, floating at anchor.
    static void AddPlate(RenderFrame& frame, const glm::vec3& anchor, int value, const glm::vec4& colour,
                         float worldPerPixel = 0.01f);
};

}  // namespace tf

// The renderer drawing real frames into an offscreen GLES3 context, checked pixel by pixel.
// Skipped, with the reason, where no offscreen context can be made.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_transform.hpp>

#include "OffscreenFixture.h"
#include "render/GlesRenderer.h"
#include "render/Screenshot.h"
#include "render/Window.h"
#include "scenes/DemoScene.h"

namespace tf {
namespace {

glm::mat4 Place(glm::vec3 p, glm::vec3 s = glm::vec3(1)) { return glm::scale(glm::translate(glm::mat4(1), p), s); }

class Offscreen : public OffscreenFixture {
protected:
    void SetUp() override {
        OffscreenFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        frame_.camera.LookAt({0, 2, -6}, {0, 1, 10});
        EnvironmentDesc& env = frame_.environment;
        env.skyTop = {0.1f, 0.3f, 0.9f, 1};
        env.skyHorizon = {0.7f, 0.85f, 1.0f, 1};
        env.fogColour = env.skyHorizon;
        env.fogStart = 500;
        env.fogEnd = 900;
        env.sunDisc = false;
    }
    // Draws the frame and reads it back (rows from the top).
    void Draw() {
        Renderer().Render(frame_);
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        pixels_ = OffscreenWindow().ReadPixels();
    }
    static float Distance(glm::vec3 a, glm::vec3 b) { return glm::length(a - b); }
    void AddGround() { frame_.AddMesh(MeshKind::Plane, Place({0, 0, 20}, {200, 1, 200}), {0.3f, 0.7f, 0.3f, 1}); }
};

TEST_F(Offscreen, SmallFrameShowsSkyGroundBoxesUiAndText) {
    AddGround();
    for (int i = 0; i < 3; ++i)
        frame_.AddMesh(MeshKind::Box, Place({-2.0f + 2.0f * i, 0.5f, 6}), {0.9f, 0.2f, 0.2f, 1});
    frame_.ui.Rect({20, 20}, {100, 60}, {0.8f, 0.1f, 0.6f, 1}, {.radius = 12});
    frame_.ui.Rect({20, 700}, {220, 70}, {0.1f, 0.1f, 0.2f, 1}, {.radius = 8});
    frame_.ui.Text("Hello 42", {20, 700}, {220, 70}, 40, {1, 1, 1, 1});
    Draw();

    int distinct = 0;
    const glm::vec3 first = At(0, 0);
    for (int y = 0; y < size_.y; y += 7)
        for (int x = 0; x < size_.x; x += 7) distinct += Distance(At(x, y), first) > 0.05f;
    EXPECT_GT(distinct, 200) << "the picture is blank";

    EXPECT_LT(Distance(At(size_.x / 2, size_.y - 2), glm::vec3(0.1f, 0.3f, 0.9f)), 0.12f) << "sky top colour";
    EXPECT_LT(Distance(At(70, 50), glm::vec3(0.8f, 0.1f, 0.6f)), 0.02f) << "UI rect colour";
    const glm::vec3 box = AtWorld({0, 0.5f, 5.5f});
    EXPECT_GT(box.r, box.g + 0.3f) << "a red box in the middle";
    const glm::vec3 ground = AtWorld({0, 0, 2});
    EXPECT_GT(ground.g, ground.r + 0.2f) << "green ground in front of the boxes";

    int white = 0, dark = 0;
    for (int y = 705; y < 765; ++y) {
        for (int x = 25; x < 235; ++x) {
            const glm::vec3 c = At(x, y);
            white += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
            dark += Distance(c, glm::vec3(0.1f, 0.1f, 0.2f)) < 0.03f;
        }
    }
    EXPECT_GT(white, 400) << "text pixels";
    EXPECT_GT(dark, 4000) << "the panel behind the text";
    // Rounded corner: the very corner pixel of the magenta rect shows what lies behind.
    EXPECT_GT(Distance(At(20, 20), glm::vec3(0.8f, 0.1f, 0.6f)), 0.2f);
}

TEST_F(Offscreen, RepeatedMeshesShareOneDrawCall) {
    auto drawBoxes = [&](int n) {
        frame_.Clear();
        for (int i = 0; i < n; ++i)
            frame_.AddMesh(MeshKind::Box,
                           Place({float(i % 10) * 0.4f - 2, 0.5f, 8.0f + float(i / 10)}, glm::vec3(0.3f)),
                           {1, 1, 1, 1});
        Draw();
        return Renderer().Stats();
    };
    const RenderStats few = drawBoxes(5);
    const RenderStats many = drawBoxes(60);
    EXPECT_EQ(few.drawCalls, many.drawCalls);
    EXPECT_EQ(many.meshInstances, 60);
    EXPECT_EQ(many.triangles - few.triangles, 55 * 12);
}

TEST_F(Offscreen, SpheresSmallOnTheScreenAreDrawnWithFewerTriangles) {
    auto trianglesAt = [&](float z, float size) {
        frame_.Clear();
        frame_.AddMesh(MeshKind::Sphere, Place({0, 1, z}, glm::vec3(size)), {0.9f, 0.1f, 0.1f, 1});
        Draw();
        EXPECT_EQ(Renderer().Stats().meshInstances, 1);
        EXPECT_GT(AtWorld({0, 1, z - size * 0.5f}).r, 0.5f) << "the sphere at " << z << " is drawn";
        return Renderer().Stats().triangles;
    };
    const int near = trianglesAt(4, 1), far = trianglesAt(60, 1), farButLarge = trianglesAt(60, 12);
    EXPECT_LT(far * 4, near) << "a far sphere, a few pixels across, needs no full detail";
    EXPECT_EQ(farButLarge, near) << "what is large on the screen keeps its detail, however far";
}

TEST_F(Offscreen, WorstCaseFrameStaysUnderTheDrawCallBudget) {
    DemoScene::Build(frame_,
                     {.crowd = 50, .enemies = 50, .platePerCharacter = true, .confetti = 300, .viewport = size_});
    Draw();
    const RenderStats& s = Renderer().Stats();
    EXPECT_GE(s.meshInstances, 700);
    EXPECT_LT(s.drawCalls, 40);
    EXPECT_EQ(s.missingSprites, 0);
}

TEST_F(Offscreen, MirroredMeshesStillShowTheirOutside) {
    frame_.AddMesh(MeshKind::Sphere, Place({-1.2f, 1, 4}, {1, 1, 1}), {0.9f, 0.1f, 0.1f, 1});
    frame_.AddMesh(MeshKind::Sphere, Place({1.2f, 1, 4}, {-1, 1, 1}), {0.9f, 0.1f, 0.1f, 1});
    Draw();
    const glm::vec3 plain = AtWorld({-1.2f, 1, 3.5f}), mirrored = AtWorld({1.2f, 1, 3.5f});
    // Red well above blue proves a sphere was hit, so two equal samples of sky cannot pass the
    // comparison below. A negative scale reverses the triangle winding, which culling has to allow
    // for.
    EXPECT_GT(plain.r, plain.b + 0.3f);
    EXPECT_LT(Distance(plain, mirrored), 0.08f) << "a mirrored sphere must shade like its twin";
}

TEST_F(Offscreen, FlaggedMeshesCastABlobShadow) {
    auto groundUnderBox = [&](uint32_t flags) {
        frame_.Clear();
        AddGround();
        frame_.AddMesh(MeshKind::Box, Place({0, 1.5f, 4}, glm::vec3(0.6f)), {1, 1, 1, 1}, flags);
        frame_.camera.LookAt({0, 4, -4}, {0, 0, 4});
        Draw();
        return AtWorld({0, 0, 4});
    };
    const glm::vec3 lit = groundUnderBox(0), shaded = groundUnderBox(MeshCastShadow);
    EXPECT_LT(shaded.g, lit.g - 0.1f);
    EXPECT_EQ(Renderer().Stats().shadows, 1);
}

TEST_F(Offscreen, FogPullsDistantMeshesToTheFogColour) {
    auto boxColour = [&](float fogStart, float fogEnd) {
        frame_.Clear();
        frame_.environment.fogColour = {0.9f, 0.6f, 0.1f, 1};
        frame_.environment.fogStart = fogStart;
        frame_.environment.fogEnd = fogEnd;
        frame_.AddMesh(MeshKind::Box, Place({0, 1, 20}, glm::vec3(4)), {0.2f, 0.2f, 0.9f, 1});
        Draw();
        return AtWorld({0, 1, 18});
    };
    EXPECT_GT(Distance(boxColour(500, 900), glm::vec3(0.9f, 0.6f, 0.1f)), 0.5f);
    // The front face is 24 units from the camera, well past a fog end of 5, so nothing of the
    // box's blue is left.
    EXPECT_LT(Distance(boxColour(0, 5), glm::vec3(0.9f, 0.6f, 0.1f)), 0.03f);
}

TEST_F(Offscreen, WorldPlatesHideBehindWallsOnlyWhenOccludable) {
    auto plateSeen = [&](bool occludable) {
        frame_.Clear();
        frame_.AddMesh(MeshKind::Box, Place({0, 1.5f, 5}, {4, 3, 0.2f}), {0.2f, 0.2f, 0.2f, 1});
        // At 0.02 world units per pixel the 100 by 60 plate is 2 by 1.2 units, small enough for
        // the 4 by 3 wall to hide it completely.
        frame_.BeginWorldItem({0, 1.5f, 9}, 0.02f, occludable);
        frame_.worldUi.Rect({-50, -30}, {100, 60}, {1, 0.9f, 0, 1}, {.radius = 10});
        frame_.EndWorldItem();
        Draw();
        return AtWorld({0, 1.5f, 9});
    };
    EXPECT_LT(Distance(plateSeen(true), glm::vec3(0.2f)), 0.25f);
    EXPECT_LT(Distance(plateSeen(false), glm::vec3(1, 0.9f, 0)), 0.05f);
}

TEST_F(Offscreen, ClipRectanglesCutUiAndSpritesDraw) {
    frame_.ui.PushClip({0, 0}, {100, 100});
    frame_.ui.Rect({0, 0}, {float(size_.x), float(size_.y)}, {1, 0, 1, 1});
    frame_.ui.PopClip();
    frame_.ui.Sprite("coin", {150, 150}, {100, 100});
    frame_.ui.Sprite("no_such_picture", {0, 300}, {50, 50});
    Draw();
    EXPECT_LT(Distance(At(50, 50), glm::vec3(1, 0, 1)), 0.02f);
    EXPECT_GT(Distance(At(150, 50), glm::vec3(1, 0, 1)), 0.3f);
    const glm::vec3 coin = At(200, 200);
    EXPECT_GT(coin.r, 0.8f);
    EXPECT_GT(coin.r, coin.b + 0.4f) << "gold in the middle of the coin";
    EXPECT_EQ(Renderer().Stats().missingSprites, 1);
}

TEST_F(Offscreen, DemoFrameIsWrittenAsPng) {
    DemoScene::Build(frame_, {.viewport = size_});
    Draw();
    std::string error;
    const char* path = "/tmp/render_demo.png";
    // Without removing an older file, one left by an earlier run could pass for this one's output.
    std::remove(path);
    ASSERT_TRUE(Screenshot::WritePng(path, size_.x, size_.y, pixels_, &error)) << error;
    FILE* f = std::fopen(path, "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(sig[1], 'P');
    EXPECT_EQ(sig[2], 'N');
    EXPECT_FALSE(Screenshot::WritePng("/nonexistent-folder/x.png", size_.x, size_.y, pixels_, &error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

}  // namespace
}  // namespace tf

// The sample level extracted from a real World and drawn offscreen: what the player would see.
// Skipped, with the reason, where no offscreen context can be made.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "OffscreenFixture.h"
#include "engine/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "render/GlesRenderer.h"
#include "render/SceneRenderer.h"
#include "render/Screenshot.h"
#include "render/Window.h"
#include "scenes/SampleScene.h"

namespace tf {
namespace {

class SceneOffscreen : public OffscreenFixture {
protected:
    void SetUp() override {
        OffscreenFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Screen::width = size_.x;
        Screen::height = size_.y;
        RegisterEngineTypes();
        world_ = std::make_unique<World>();
        InstallEngineSystems(*world_);
    }
    void TearDown() override {
        if (world_) world_->Shutdown();
        world_.reset();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world_->Tick(1 / 60.f);
    }
    void Draw(const char* png = nullptr) {
        scene_.Extract(*world_, frame_, size_);
        RenderAndRead();
        if (png) {
            std::string error;
            EXPECT_TRUE(Screenshot::WritePng(png, size_.x, size_.y, pixels_, &error)) << error;
        }
    }

    std::unique_ptr<World> world_;
    SceneRenderer scene_;
};

TEST_F(SceneOffscreen, SampleLevelShowsSkyTrackRunnerPlateAndUi) {
    SampleScene::Build(*world_, {.confetti = 80});
    // Twenty steps of 1/60 s, a third of a second, before the picture is taken.
    Run(20);
    Draw("/tmp/scene_sample.png");

    const glm::vec3 sky = At(size_.x / 2, size_.y - 200);
    EXPECT_GT(sky.b, sky.r + 0.2f) << "blue sky above the track";
    const glm::vec3 road = AtWorld({1.8f, 0, 8});
    EXPECT_GT(road.r, 0.8f) << "light road tiles";
    EXPECT_GT(road.g, 0.8f);
    // The runner (the green of an 8) seen from behind.
    const glm::vec3 body = AtWorld({0.3f, 0.62f, 2.5f});
    EXPECT_GT(body.g, 0.6f) << "the runner's green body";
    EXPECT_GT(body.g, body.b + 0.25f);
    EXPECT_GT(scene_.Stats().characters, 5);
    EXPECT_GT(scene_.Stats().worldItems, 5);
}

TEST_F(SceneOffscreen, RadialFillsDrawOnlyTheirSlice) {
    // A quarter from the top, clockwise: the top-right quarter of a square and of a round picture.
    frame_.Clear();
    frame_.camera.viewport = size_;
    frame_.environment.fogStart = 500;
    frame_.environment.fogEnd = 900;
    RectStyle quarter;
    quarter.radial = {0.25f, 90, true};
    frame_.ui.Rect({70, 100}, {200, 200}, {1, 0, 0, 1}, quarter);
    frame_.ui.Sprite("circle", {270, 500}, {200, 200}, {0, 0, 1, 1}, 0, {0.25f, 90, true});
    RenderAndRead();
    auto red = [&](int x, int y) { return At(x, y).r > 0.9f && At(x, y).g < 0.1f; };
    EXPECT_TRUE(red(220, 250)) << "top right of the square";
    EXPECT_FALSE(red(120, 250)) << "top left";
    EXPECT_FALSE(red(120, 150)) << "bottom left";
    EXPECT_FALSE(red(220, 150)) << "bottom right";
    auto blue = [&](int x, int y) { return At(x, y).b > 0.8f && At(x, y).r < 0.2f; };
    EXPECT_TRUE(blue(410, 640)) << "top right of the disc";
    EXPECT_FALSE(blue(330, 640)) << "top left of the disc";
    EXPECT_FALSE(blue(410, 560)) << "bottom right of the disc";
}

}  // namespace
}  // namespace tf

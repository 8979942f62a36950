// One offscreen GLES3 window and renderer shared by the cases of a suite, with pixel readers.
// Skipped, with the reason, where no offscreen context can be made.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "render/GlesRenderer.h"
#include "render/Window.h"

namespace tf {

class OffscreenFixture : public testing::Test {
protected:
    static constexpr int kW = 540, kH = 960;  // the default portrait window

    // Opening a context costs a few frames' time, so a suite opens it once. The renderer goes
    // before the window, whose context it needs to free its objects.
    static void SetUpTestSuite() {
        context_ = std::make_unique<Context>();
        context_->window =
            Window::Open({.width = kW, .height = kH, .mode = WindowMode::Offscreen}, &context_->skipReason);
        if (!context_->window) return;
        context_->renderer = std::make_unique<GlesRenderer>();
        context_->renderer->Init({}, &context_->initError);
    }
    static void TearDownTestSuite() {
        if (context_) context_->renderer.reset();
        context_.reset();
    }
    void SetUp() override {
        ASSERT_TRUE(context_);
        if (!context_->window) GTEST_SKIP() << "no offscreen GLES3 context here: " << context_->skipReason;
        ASSERT_TRUE(Renderer().Ready()) << context_->initError;
        size_ = context_->window->DrawableSize();
        frame_.Clear();
        frame_.camera.viewport = size_;
    }

    static GlesRenderer& Renderer() { return *context_->renderer; }
    static Window& OffscreenWindow() { return *context_->window; }

    // Draws frame_ and reads it back (rows from the top).
    void RenderAndRead() {
        Renderer().Render(frame_);
        pixels_ = OffscreenWindow().ReadPixels();
    }
    // Colour at a pixel in screen coordinates (origin bottom left), 0..1.
    glm::vec3 At(int x, int y) const {
        const uint8_t* p = &pixels_[(size_t(size_.y - 1 - y) * size_.x + x) * 4];
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
    // Colour where a world point lands with frame_'s camera.
    glm::vec3 AtWorld(glm::vec3 p) const {
        const glm::vec4 c = frame_.camera.ViewProjection() * glm::vec4(p, 1);
        const glm::vec2 s = (glm::vec2(c) / c.w * 0.5f + 0.5f) * glm::vec2(size_);
        return At(int(s.x), int(s.y));
    }

    glm::ivec2 size_{0};
    RenderFrame frame_;
    std::vector<uint8_t> pixels_;

private:
    struct Context {
        std::unique_ptr<Window> window;
        std::unique_ptr<GlesRenderer> renderer;
        std::string skipReason;
        std::string initError;
    };
    static inline std::unique_ptr<Context> context_;
};

}  // namespace tf

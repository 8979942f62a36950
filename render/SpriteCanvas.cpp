/*
 * Works out a paint's colour at a point and turns finished float pixels into bytes: Fill asks At
 * for each pixel it covers, and ToRgba8 runs after the painting.
 */
#include "render/SpriteCanvas.h"

namespace tf {

glm::vec4 Paint::At(glm::vec2 p) const {
    switch (kind) {
        case Kind::Solid: return from;
        case Kind::Linear: {
            const glm::vec2 d = p1 - p0;
            // Dividing by the squared length makes t run 0 to 1 from p0 to p1; the floor avoids
            // 0/0 when they coincide.
            const float t = glm::clamp(glm::dot(p - p0, d) / std::max(glm::dot(d, d), 1e-12f), 0.0f, 1.0f);
            return glm::mix(from, to, t);
        }
        case Kind::Radial: {
            const float t = glm::clamp(glm::length(p - p0) / std::max(p1.x, 1e-6f), 0.0f, 1.0f);
            return glm::mix(from, to, t);
        }
    }
    return from;
}

SpriteCanvas::SpriteCanvas(int width, int height)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height), glm::vec4(0)) {}

void SpriteCanvas::ToRgba8(uint8_t* out, int strideBytes) const {
    for (int y = 0; y < height_; ++y) {
        uint8_t* row = out + size_t(y) * strideBytes;
        for (int x = 0; x < width_; ++x) {
            const glm::vec4 c = glm::clamp(pixels_[size_t(y) * width_ + x], glm::vec4(0), glm::vec4(1));
            // Adding 0.5 rounds to nearest, so 0.5 becomes 128.
            for (int k = 0; k < 4; ++k) row[x * 4 + k] = uint8_t(c[k] * 255.0f + 0.5f);
        }
    }
}

}  // namespace tf

#pragma once
// SpriteAtlas: every SpriteArt picture rasterised once into one RGBA image, found by name, and
// empty cells named "worn:<look>" that the renderer paints from the worn looks' meshes. A picture
// takes one square cell, or a few side by side in a row (SpriteArt::CellsWide).
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace tf {

class SpriteAtlas {
public:
    static constexpr int kCell = 256;  // pixels per picture (mipmaps serve smaller sizes)
    static constexpr int kColumns = 8;

    void Build();                                         // draws every picture (a fraction of a second, once)
    int Find(std::string_view name) const;                // index of a picture, or -1
    glm::vec4 Uv(int index) const;                        // (u0, v0, u1, v1); v0 is the picture's top row
    glm::ivec4 Cell(int index) const;                     // x, y (from the top row), width, height in pixels
    int FirstWornIcon() const { return firstWornIcon_; }  // cells from here on are worn looks
    int Count() const { return int(names_.size()); }
    std::string_view Name(int index) const { return names_[size_t(index)]; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }  // premultiplied RGBA8, top row first

private:
    std::vector<std::string_view> names_;
    std::vector<glm::ivec4> cells_;  // per picture, as Cell() returns it
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    int firstWornIcon_ = 0;
};

}  // namespace tf

#pragma once
// SpriteAtlas: every SpriteArt picture rasterised once into one RGBA image, found by name, and
// empty cells named "worn:<look>" that the renderer paints from the worn looks' meshes. A picture
// takes one square cell, or a few side by side in a row (SpriteArt::CellsWide).
//
// Drawing the pictures takes a good part of a slow phone's start, and its result is the same each
// launch, so a build can draw it once into a file (Save) that the program loads instead (Prepare).
// The file carries the drawing code's key (a hash of the picture code's sources, made by the
// build) and a checksum: a file from other drawing code, or a damaged one, is refused and the
// pictures are drawn as without it.
//
//   atlas.Save("sprites.atlas", &error);              // at build time
//   atlas.Prepare("sprites.atlas", &why);             // at start: loaded, or drawn (why says why)
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace tf {

class SpriteAtlas {
public:
    static constexpr int kCell = 256;  // pixels per picture (mipmaps serve smaller sizes)
    static constexpr int kColumns = 8;

    void Build();  // draws every picture (a fraction of a second, once)
    // The prepared atlas in path when it is this drawing code's and whole, else Build(). true:
    // loaded; false: drawn, and why (if given) says what was wrong with the file.
    bool Prepare(const std::string& path, std::string* why = nullptr);
    // Reads a prepared atlas; false (and the atlas left empty) when it is missing, made by other
    // drawing code or damaged, with the reason in why.
    bool Load(std::span<const uint8_t> file, std::string* why = nullptr);
    bool LoadFile(const std::string& path, std::string* why = nullptr);
    // The built atlas as a file for Load (key: the drawing code's, unless a test says otherwise).
    std::vector<uint8_t> Serialize(uint64_t key = DrawingKey()) const;
    bool Save(const std::string& path, std::string* error = nullptr) const;
    // The hash of the picture code's sources this program was built from.
    static uint64_t DrawingKey();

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
    void Layout();  // names, cells and size, no pixels
    void Clear();

    std::vector<std::string_view> names_;
    std::vector<glm::ivec4> cells_;  // per picture, as Cell() returns it
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    int firstWornIcon_ = 0;
};

}  // namespace tf

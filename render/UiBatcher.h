#pragma once
// UiBatcher: turns UI draw lists into quads for the UI shader, batched by clip rectangle.
//
// Every UI element becomes one quad (a glyph is one quad, its shadow another). Shapes carry their
// half size, corner radius and outline so the shader can draw them from a distance function;
// sprites and glyphs carry texture coordinates into the sprite atlas and the glyph cache.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "render/RenderFrame.h"

namespace tf {

class GlyphCache;
class SpriteAtlas;

// Vertex of the UI shader.
struct UiVertex {
    glm::vec3 position;  // screen pixels; z is the depth in clip space (world UI)
    glm::vec2 uv;        // shapes: pixels from the centre; sprites and glyphs: texture coordinates
    glm::vec4 shape;     // shapes: half size, radius, outline; glyphs: px per field unit, outline, softness
    uint32_t colour;     // RGBA8, straight alpha
    uint32_t outline;    // RGBA8 outline colour
    glm::vec2 mode;      // x: 0 shape, 1 sprite, 2 glyph; y: edge softness of shapes in pixels
};

// A run of quads drawn with one draw call.
struct UiBatch {
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
    bool clipped = false;
    glm::ivec4 clip{0};  // x, y, width, height in pixels (bottom-left origin)
    bool depthTest = false;
};

// Where a draw list lands on screen: screen = origin + local * scale.
struct UiPlacement {
    glm::vec2 origin{0};
    float scale = 1;
    float depth = 0;  // clip-space depth given to every vertex
    float fog = 0;    // 0..1, how far colours are pulled toward fogColour
    glm::vec3 fogColour{1};
};

class UiBatcher {
public:
    static constexpr int kMaxClipDepth = 16;

    UiBatcher(GlyphCache& glyphs, const SpriteAtlas& sprites) : glyphs_(glyphs), sprites_(sprites) {}

    void Begin();                    // clears everything from the last frame
    void BeginPass(bool depthTest);  // starts a new batch (world UI or screen UI)
    // Adds count commands of list from first on, placed by place.
    void Add(const UiDrawList& list, uint32_t first, uint32_t count, const UiPlacement& place);
    // Width and height in pixels of a text at a font size (lines split at '\n').
    glm::vec2 MeasureText(std::string_view text, float fontSize);

    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    const std::vector<UiBatch>& Batches() const { return batches_; }
    int QuadCount() const { return int(vertices_.size() / 4); }
    int MissingSprites() const { return missingSprites_; }

private:
    struct Colours {
        uint32_t bottom, top, outline;
    };
    void AddShape(const UiCommand& c, const UiPlacement& p, bool circle);
    void AddSprite(const UiCommand& c, std::string_view name, const UiPlacement& p);
    void AddText(const UiCommand& c, std::string_view text, const UiPlacement& p);
    // text broken at spaces into lines no wider than width at px, into wrapped_.
    std::string_view Wrap(std::string_view text, float px, float width);
    void EmitGlyphs(const UiCommand& c, std::string_view text, const UiPlacement& p, int bucket, float scale,
                    glm::vec2 shift, uint32_t colour, uint32_t outline, float outlineWidth, float softness);
    void Quad(const glm::vec2 corners[4], float depth, const glm::vec2 uvs[4], const glm::vec4& shape,
              uint32_t colourBottom, uint32_t colourTop, uint32_t outline, glm::vec2 mode);
    // Maps a point of a quad's own space (pixels from its centre) to its texture coordinates.
    struct UvMap {
        bool atlas = false;  // false: shapes take the point itself
        glm::vec4 rect{0};   // atlas: u0, v0 (top), u1, v1 (bottom)
        glm::vec2 half{1};   // the picture's half size in pixels
        glm::vec2 At(glm::vec2 local) const;
    };
    // Only the radial slice of a quad of half size `half`, as triangles fanning from its centre.
    void Slice(const UiCommand& c, const UiPlacement& p, glm::vec2 centre, glm::vec2 half, float cs, float sn,
               const UvMap& uv, const glm::vec4& shape, uint32_t outline, glm::vec2 mode);
    void SetClip(bool clipped, const glm::ivec4& clip);
    uint32_t Pack(const glm::vec4& c, const UiPlacement& p) const;

    GlyphCache& glyphs_;
    const SpriteAtlas& sprites_;
    std::vector<UiVertex> vertices_;
    std::vector<UiBatch> batches_;
    glm::ivec4 clipStack_[kMaxClipDepth];
    int clipDepth_ = 0;
    bool depthTest_ = false;
    int missingSprites_ = 0;
    std::string wrapped_;  // scratch for wrapped texts, kept between frames
};

}  // namespace tf

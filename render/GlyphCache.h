#pragma once
// GlyphCache: text glyphs rasterised by SDL_ttf on first use, kept as signed distance fields in one
// texture, so text stays sharp at any size and gets outlines and shadows for free.
//
// Glyphs are cached per size bucket (16 to 192 px, at most half again apart); a text is drawn
// from the bucket at or just above its size, so every size is rasterised close to how it shows.
// Distances are stored so that 0.5 is the glyph's edge and 0 or 1 lie Spread() pixels outside or
// inside it at the bucket's size.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

struct _TTF_Font;

namespace tf {

// One cached glyph, measured in its bucket's pixels with +Y up from the pen on the baseline.
struct Glyph {
    float advance = 0;
    glm::vec2 offset{0};  // bottom-left of the bitmap relative to the pen
    glm::vec2 size{0};    // bitmap size (padding for the distance field included)
    glm::vec4 uv{0};      // (u0, v0, u1, v1); v0 is the bitmap's top row
    bool hasBitmap = false;
};

class GlyphCache {
public:
    static constexpr int kBuckets = 8;
    static constexpr int kAtlasSize = 2048;

    GlyphCache() = default;
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // Opens the font at every bucket size; error names the file and SDL_ttf's reason.
    bool Open(const std::string& fontPath, std::string* error);
    // Creates the texture (needs a current GL context).
    void CreateTexture();

    int BucketFor(float pixelSize, float outlineWidth) const;  // best bucket for a text
    float BucketSize(int bucket) const { return float(kBucketSizes[size_t(bucket)]); }
    float Spread(int bucket) const { return BucketSize(bucket) * 0.125f; }
    float Ascent(int bucket) const { return metrics_[size_t(bucket)].ascent; }
    float Descent(int bucket) const { return metrics_[size_t(bucket)].descent; }  // negative
    float LineSkip(int bucket) const { return metrics_[size_t(bucket)].lineSkip; }
    float CapHeight(int bucket) const { return metrics_[size_t(bucket)].capHeight; }

    // The glyph for a code point, rasterised now if it is new (a missing one becomes '?').
    const Glyph& Get(int bucket, uint32_t codepoint);
    float Kerning(int bucket, uint32_t previous, uint32_t codepoint) const;

    void BeginFrame();  // starts over if the atlas filled up during the last frame
    void Upload();      // sends glyphs added since the last call to the texture
    GLuint Texture() const { return texture_; }
    int TakeNewGlyphCount();  // glyphs rasterised since the last call
    const std::vector<uint8_t>& AtlasPixels() const { return pixels_; }

private:
    static constexpr std::array<int, kBuckets> kBucketSizes{16, 24, 32, 48, 64, 96, 128, 192};
    struct Metrics {
        float ascent = 0, descent = 0, lineSkip = 0, capHeight = 0;
    };
    Glyph Rasterise(int bucket, uint32_t codepoint);
    bool Reserve(int w, int h, int* x, int* y);  // shelf packing in the atlas
    void Reset();

    std::array<_TTF_Font*, kBuckets> fonts_{};
    std::array<Metrics, kBuckets> metrics_{};
    std::array<std::array<Glyph, 128>, kBuckets> ascii_{};
    std::array<std::array<bool, 128>, kBuckets> asciiReady_{};
    std::array<std::unordered_map<uint32_t, Glyph>, kBuckets> others_;
    std::vector<uint8_t> pixels_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    int dirtyY0_ = kAtlasSize, dirtyY1_ = 0;
    bool full_ = false;
    bool resetPending_ = false;
    int newGlyphs_ = 0;
    GLuint texture_ = 0;
    bool ttfStarted_ = false;
    // Scratch buffers for the distance transform, kept between glyphs.
    std::vector<float> inside_, outside_, f_, d_, z_;
    std::vector<int> v_;
};

}  // namespace tf

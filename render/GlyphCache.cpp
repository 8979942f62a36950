/*
 * Turns code points into distance-field bitmaps packed into one CPU-side atlas, and copies the
 * changed rows to a GL texture. Open loads the fonts and allocates the pixels, and CreateTexture
 * must come after it because it uploads those pixels. Get returns a cached glyph or has Rasterise
 * draw one, which claims room through Reserve and widens the band of dirty rows that Upload later
 * sends. When room runs out, a flag makes the next BeginFrame empty everything, so places handed
 * out earlier stay valid until then.
 */
#include "render/GlyphCache.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL_ttf.h>

#include "engine/core/Log.h"

namespace tf {

namespace {

// Stands for "no seed here". Its square root is 1e10, which stays finite and clamps cleanly when
// Rasterise turns distances into bytes.
constexpr float kFar = 1e20f;

// One-dimensional squared distance transform (Felzenszwalb and Huttenlocher), in place over f.
void Edt1D(float* f, int n, int stride, float* d, float* z, int* v) {
    // Builds the lower envelope of the parabolas (x - q)^2 + f[q]: v holds their positions, and
    // parabola v[k] is lowest between z[k] and z[k + 1]. With f = {kFar, 0, kFar} the result is
    // {1, 0, 1}. z needs n + 1 entries, d and v need n.
    int k = 0;
    v[0] = 0;
    z[0] = -kFar;
    z[1] = kFar;
    for (int q = 1; q < n; ++q) {
        const float fq = f[q * stride];
        float s = ((fq + float(q * q)) - (f[v[k] * stride] + float(v[k] * v[k]))) / float(2 * q - 2 * v[k]);
        // The new parabola hides the last one entirely, so that one is dropped. k can't fall below
        // 0: values lie between 0 and about kFar and the divisor is at least 2, so s stays near or
        // above -5e19, over z[0].
        while (s <= z[k]) {
            --k;
            s = ((fq + float(q * q)) - (f[v[k] * stride] + float(v[k] * v[k]))) / float(2 * q - 2 * v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = kFar;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < float(q)) ++k;
        d[q] = float((q - v[k]) * (q - v[k])) + f[v[k] * stride];
    }
    // Results go through d because the loop above still reads f at positions it has already
    // passed.
    for (int q = 0; q < n; ++q) f[q * stride] = d[q];
}

// Columns first, then rows over the column results: the row pass adds dx^2 to a stored dy^2, which
// gives the exact squared distance in two dimensions.
void Edt2D(float* grid, int w, int h, float* d, float* z, int* v) {
    for (int x = 0; x < w; ++x) Edt1D(grid + x, h, w, d, z, v);
    for (int y = 0; y < h; ++y) Edt1D(grid + y * w, w, 1, d, z, v);
}

}  // namespace

GlyphCache::~GlyphCache() {
    // Fonts close before TTF_Quit. After a failed Open some entries are still null, and those
    // opened earlier are released here.
    for (TTF_Font* f : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
    // The texture goes with the GL context; deleting it here would need that context current.
}

bool GlyphCache::Open(const std::string& fontPath, std::string* error) {
    if (TTF_Init() != 0) {
        if (error) *error = std::string("render: SDL_ttf does not start: ") + TTF_GetError();
        return false;
    }
    // Set before the fonts open, so that a failure below still leads to TTF_Quit in the
    // destructor.
    ttfStarted_ = true;
    for (int b = 0; b < kBuckets; ++b) {
        fonts_[size_t(b)] = TTF_OpenFont(fontPath.c_str(), kBucketSizes[size_t(b)]);
        if (!fonts_[size_t(b)]) {
            if (error) *error = "render: font " + fontPath + " does not open: " + TTF_GetError();
            return false;
        }
        TTF_SetFontHinting(fonts_[size_t(b)], TTF_HINTING_LIGHT);
        TTF_SetFontKerning(fonts_[size_t(b)], 1);
        Metrics& m = metrics_[size_t(b)];
        m.ascent = float(TTF_FontAscent(fonts_[size_t(b)]));
        m.descent = float(TTF_FontDescent(fonts_[size_t(b)]));
        m.lineSkip = float(TTF_FontLineSkip(fonts_[size_t(b)]));
        int minx, maxx, miny, maxy, adv;
        // The top of 'H' above the baseline serves as the capital height; a font that can't report
        // it gets 70% of its ascent.
        m.capHeight = TTF_GlyphMetrics32(fonts_[size_t(b)], 'H', &minx, &maxx, &miny, &maxy, &adv) == 0
                          ? float(maxy)
                          : m.ascent * 0.7f;
    }
    pixels_.assign(size_t(kAtlasSize) * kAtlasSize, 0);
    return true;
}

void GlyphCache::CreateTexture() {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // An empty band: the upload above already carried every pixel, including glyphs rasterised
    // before the texture existed.
    dirtyY0_ = kAtlasSize;
    dirtyY1_ = 0;
}

int GlyphCache::BucketFor(float pixelSize, float outlineWidth) const {
    for (int b = 0; b < kBuckets; ++b) {
        const float scale = pixelSize / BucketSize(b);
        // Prefer drawing a bucket smaller than it is, and keep room in the field for the outline.
        if (scale <= 1.1f && Spread(b) * scale >= outlineWidth + 1.5f) return b;
    }
    // Also reached by text too large for every bucket, above about 211 px (192 * 1.1), which is
    // then magnified.
    return kBuckets - 1;
}

void GlyphCache::Reset() {
    for (auto& r : asciiReady_) r.fill(false);
    for (auto& m : others_) m.clear();
    std::fill(pixels_.begin(), pixels_.end(), 0);
    shelfX_ = shelfY_ = shelfH_ = 0;
    full_ = false;
    // The whole atlas counts as changed, so the next Upload also wipes old glyphs from the
    // texture.
    dirtyY0_ = 0;
    dirtyY1_ = kAtlasSize;
}

void GlyphCache::BeginFrame() {
    if (!resetPending_) return;
    resetPending_ = false;
    Log::Warning("render: glyph atlas full; starting it over");
    Reset();
}

bool GlyphCache::Reserve(int w, int h, int* x, int* y) {
    if (w > kAtlasSize || h > kAtlasSize) return false;
    // Starts a new shelf below the tallest glyph of this one. At shelfX_ = 2000 a glyph 60 wide
    // would end at 2060, past 2048, so it moves down. The extra 1 here and below leaves an empty
    // texel between neighbours, which keeps linear filtering from mixing them.
    if (shelfX_ + w > kAtlasSize) {
        shelfY_ += shelfH_ + 1;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (shelfY_ + h > kAtlasSize) return false;
    *x = shelfX_;
    *y = shelfY_;
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

const Glyph& GlyphCache::Get(int bucket, uint32_t codepoint) {
    const size_t b = size_t(bucket);
    if (codepoint < 128) {
        if (!asciiReady_[b][codepoint]) {
            ascii_[b][codepoint] = Rasterise(bucket, codepoint);
            // With the atlas full the glyph isn't marked ready, so it is tried again on later
            // calls, while the caller still gets its advance and the text keeps its layout.
            asciiReady_[b][codepoint] = !full_;
        }
        return ascii_[b][codepoint];
    }
    auto it = others_[b].find(codepoint);
    if (it != others_[b].end()) return it->second;
    Glyph g = Rasterise(bucket, codepoint);
    if (full_) {
        // Not cached either. The reference points at one shared object that the next such call
        // overwrites, so it must be used or copied before then.
        static Glyph blank;
        blank = g;
        return blank;
    }
    return others_[b].emplace(codepoint, g).first->second;
}

float GlyphCache::Kerning(int bucket, uint32_t previous, uint32_t codepoint) const {
    return float(TTF_GetFontKerningSizeGlyphs32(fonts_[size_t(bucket)], previous, codepoint));
}

// Counts only glyphs that received a bitmap; spaces and failed reservations don't add to it.
int GlyphCache::TakeNewGlyphCount() {
    const int n = newGlyphs_;
    newGlyphs_ = 0;
    return n;
}

Glyph GlyphCache::Rasterise(int bucket, uint32_t codepoint) {
    TTF_Font* font = fonts_[size_t(bucket)];
    Glyph g;
    if (!font) return g;
    // Only the local value changes, so Get caches the '?' picture under the code point that was
    // asked for.
    if (!TTF_GlyphIsProvided32(font, codepoint)) codepoint = '?';
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &adv);
    g.advance = float(adv);
    if (codepoint == ' ' || codepoint == '\t' || maxx <= minx) return g;

    SDL_Surface* raw = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!raw) return g;
    // A known 32-bit layout puts alpha in the top byte, which alphaAt relies on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return g;
    SDL_LockSurface(s);
    auto alphaAt = [&](int x, int y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch;
        return float(reinterpret_cast<const uint32_t*>(row)[x] >> 24) / 255.0f;
    };
    // The ink's box within the surface (SDL_ttf pads glyph surfaces to the line height).
    int x0 = s->w, x1 = -1, y0 = s->h, y1 = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (alphaAt(x, y) > 0)
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    if (x1 < 0) {
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        return g;
    }
    // Wide enough for the field to reach 0 before the bitmap ends. In the 24 px bucket the spread
    // is 3 and pad is 4: the outermost pixels are at least 3.5 from the edge, beyond the spread.
    const int pad = int(std::ceil(Spread(bucket))) + 1;
    const int w = (x1 - x0 + 1) + 2 * pad, h = (y1 - y0 + 1) + 2 * pad;
    int ax = 0, ay = 0;
    if (!Reserve(w, h, &ax, &ay)) {
        full_ = true;
        resetPending_ = true;
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        return g;
    }

    // Signed distance: squared transforms from the inside and the outside, refined at the
    // antialiased edge by the coverage itself.
    const size_t n = size_t(w) * h;
    inside_.assign(n, 0);
    outside_.assign(n, 0);
    std::vector<float> cover(n, 0.0f);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The padding can reach past the surface, where coverage counts as 0.
            const int sx = x - pad + x0, sy = y - pad + y0;
            const float a = (sx >= 0 && sy >= 0 && sx < s->w && sy < s->h) ? alphaAt(sx, sy) : 0.0f;
            cover[size_t(y) * w + x] = a;
            outside_[size_t(y) * w + x] = a >= 0.5f ? 0 : kFar;  // distance to ink, for pixels outside
            inside_[size_t(y) * w + x] = a >= 0.5f ? kFar : 0;   // distance to background, for ink
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    const int longest = std::max(w, h);
    d_.resize(size_t(longest));
    z_.resize(size_t(longest) + 1);
    v_.resize(size_t(longest));
    Edt2D(outside_.data(), w, h, d_.data(), z_.data(), v_.data());
    Edt2D(inside_.data(), w, h, d_.data(), z_.data(), v_.data());
    const float spread = Spread(bucket);
    for (int y = 0; y < h; ++y) {
        uint8_t* dst = pixels_.data() + size_t(ay + y) * kAtlasSize + ax;
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            const float a = cover[i];
            float dist;  // pixels, positive outside
            // A partly covered pixel gives the edge's place directly: coverage 0.75 means 0.25
            // inside. Elsewhere the transform measures between pixel centres and the edge lies
            // about halfway, hence the 0.5.
            if (a > 0.0f && a < 1.0f) dist = 0.5f - a;
            else if (a >= 1.0f) dist = -(std::sqrt(inside_[i]) - 0.5f);
            else dist = std::sqrt(outside_[i]) - 0.5f;
            // For a spread of 3, distance 0 is stored as 128, 3 outside as 0 and 3 inside as 255.
            const float t = std::clamp(0.5f - dist / (2 * spread), 0.0f, 1.0f);
            dst[x] = uint8_t(t * 255.0f + 0.5f);
        }
    }
    dirtyY0_ = std::min(dirtyY0_, ay);
    dirtyY1_ = std::max(dirtyY1_, ay + h);

    // The surface's top row is the font's ascent above the baseline.
    const float ascent = Ascent(bucket);
    g.hasBitmap = true;
    g.size = glm::vec2(float(w), float(h));
    // Goes from the ascent down to the bitmap's top row, then down its height to the bottom. With
    // ascent 20, y0 5, pad 4 and h 30 the bottom lies at 20 - 1 - 30 = -11.
    g.offset = glm::vec2(float(minx - pad), ascent - float(y0 - pad) - float(h));
    g.uv = glm::vec4(float(ax) / kAtlasSize, float(ay) / kAtlasSize, float(ax + w) / kAtlasSize,
                     float(ay + h) / kAtlasSize);
    ++newGlyphs_;
    return g;
}

// Sends one band of full-width rows covering all changes, so the source needs no row length
// setting. Call it after the frame's Get calls and before drawing, or new glyphs show stale
// texels.
void GlyphCache::Upload() {
    if (!texture_ || dirtyY1_ <= dirtyY0_) return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyY0_, kAtlasSize, dirtyY1_ - dirtyY0_, GL_RED, GL_UNSIGNED_BYTE,
                    pixels_.data() + size_t(dirtyY0_) * kAtlasSize);
    dirtyY0_ = kAtlasSize;
    dirtyY1_ = 0;
}

}  // namespace tf

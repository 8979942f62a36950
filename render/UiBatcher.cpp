/*
 * Turns UI draw commands into quads, grouped in batches that share one clip and depth-test state.
 * Begin empties the output, BeginPass opens a batch, and Add walks a range of commands, placing
 * shapes, sprites and text by the placement's origin and scale, with y growing upwards. These end
 * in Quad or Slice, which append to vertices_ and raise the last batch's quadCount. A batch finds
 * its first quad as vertices_.size() / 4, so vertices must be appended in fours. Text is wrapped,
 * measured and shrunk to fit before its glyphs are emitted.
 */
#include "render/UiBatcher.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "render/GlyphCache.h"
#include "render/SpriteAtlas.h"

namespace tf {

namespace {

// Decodes one UTF-8 code point at text[i], advancing i; bad bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
    const auto b0 = uint8_t(text[i++]);
    if (b0 < 0x80) return b0;
    int extra = 0;
    uint32_t cp = 0;
    // The lead byte's high bits tell how many bytes follow, and its low bits start the value: C3
    // A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    if ((b0 & 0xE0) == 0xC0) extra = 1, cp = b0 & 0x1F;
    else if ((b0 & 0xF0) == 0xE0) extra = 2, cp = b0 & 0x0F;
    else if ((b0 & 0xF8) == 0xF0) extra = 3, cp = b0 & 0x07;
    else return 0xFFFD;
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not consumed, so it is decoded afresh on the next
        // call: C3 41 reads as U+FFFD and then 'A'.
        if (i >= text.size() || (uint8_t(text[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (uint8_t(text[i++]) & 0x3F);
    }
    return cp;
}

// Turns v counter-clockwise for a positive angle, as y grows upwards. The caller passes the cosine
// and sine so that four corners share one computation.
glm::vec2 Rotate(glm::vec2 v, float cs, float sn) { return {cs * v.x - sn * v.y, sn * v.x + cs * v.y}; }

}  // namespace

void UiBatcher::Begin() {
    vertices_.clear();
    batches_.clear();
    clipDepth_ = 0;
    depthTest_ = false;
    missingSprites_ = 0;
}

void UiBatcher::BeginPass(bool depthTest) {
    depthTest_ = depthTest;
    // Opens a batch even if the one before is still empty, so a batch with no quads can stay in
    // the list.
    batches_.push_back({uint32_t(vertices_.size() / 4), 0, false, {}, depthTest});
}

void UiBatcher::SetClip(bool clipped, const glm::ivec4& clip) {
    // The list must not be empty here; Add sees to that by opening a pass before it handles any
    // command.
    if (batches_.back().quadCount == 0) batches_.pop_back();  // nothing drawn under the old state
    // Going back to the state of the batch before: carry on in it, its quads run on into ours.
    if (!batches_.empty()) {
        const UiBatch& last = batches_.back();
        // A clip that was pushed and popped with nothing drawn in it therefore leaves no trace:
        // its empty batch is dropped and the earlier one carries on. The rectangle matters only
        // when both states are clipped.
        if (last.clipped == clipped && (!clipped || last.clip == clip) && last.depthTest == depthTest_) return;
    }
    batches_.push_back({uint32_t(vertices_.size() / 4), 0, clipped, clip, depthTest_});
}

uint32_t UiBatcher::Pack(const glm::vec4& c, const UiPlacement& p) const {
    glm::vec3 rgb(c);
    // Fog is mixed in before rounding to bytes and leaves alpha alone, so a translucent colour
    // keeps its opacity.
    if (p.fog > 0) rgb = glm::mix(rgb, p.fogColour, p.fog);
    auto q = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    // Red goes in the lowest byte and alpha in the highest.
    return q(rgb.r) | (q(rgb.g) << 8) | (q(rgb.b) << 16) | (q(c.a) << 24);
}

void UiBatcher::Quad(const glm::vec2 corners[4], float depth, const glm::vec2 uvs[4], const glm::vec4& shape,
                     uint32_t colourBottom, uint32_t colourTop, uint32_t outline, glm::vec2 mode) {
    if (batches_.empty()) BeginPass(false);
    // Corners go bottom-left, bottom-right, top-right, top-left.
    for (int k = 0; k < 4; ++k) {
        // The first two corners take the bottom colour and the last two the top one, so
        // interpolation across the quad gives a vertical gradient that turns with the shape.
        vertices_.push_back(
            {glm::vec3(corners[k], depth), uvs[k], shape, k < 2 ? colourBottom : colourTop, outline, mode});
    }
    ++batches_.back().quadCount;
}

void UiBatcher::Add(const UiDrawList& list, uint32_t first, uint32_t count, const UiPlacement& place) {
    if (batches_.empty()) BeginPass(false);
    // Clips already open on entry are kept: a surplus PopClip in this list cannot go below this
    // depth.
    const int clipBase = clipDepth_;
    const uint32_t end = std::min<uint32_t>(first + count, uint32_t(list.commands.size()));
    for (uint32_t i = first; i < end; ++i) {
        const UiCommand& c = list.commands[i];
        switch (c.kind) {
            case UiKind::Rect: AddShape(c, place, false); break;
            case UiKind::Circle: AddShape(c, place, true); break;
            case UiKind::Sprite: AddSprite(c, list.StringOf(c), place); break;
            case UiKind::Text: AddText(c, list.StringOf(c), place); break;
            case UiKind::PushClip: {
                const glm::vec2 lo = place.origin + c.pos * place.scale;
                const glm::vec2 hi = lo + c.size * place.scale;
                // For now r holds two opposite corners, not a corner and a size. Rounding outwards
                // keeps partly covered pixels: x from 10.4 to 20.2 becomes 10 to 21, a width of
                // 11.
                glm::ivec4 r(int(std::floor(lo.x)), int(std::floor(lo.y)), int(std::ceil(hi.x)), int(std::ceil(hi.y)));
                if (clipDepth_ > 0) {  // nested clips intersect
                    const glm::ivec4& o = clipStack_[clipDepth_ - 1];
                    r = {std::max(r.x, o.x), std::max(r.y, o.y), std::min(r.z, o.x + o.z), std::min(r.w, o.y + o.w)};
                }
                // Clips that do not overlap would give a negative size; they become an empty
                // rectangle that still counts as clipped.
                const glm::ivec4 rect(r.x, r.y, std::max(0, r.z - r.x), std::max(0, r.w - r.y));
                if (clipDepth_ < kMaxClipDepth) clipStack_[clipDepth_++] = rect;
                SetClip(true, rect);
                break;
            }
            case UiKind::PopClip:
                if (clipDepth_ > clipBase) {
                    --clipDepth_;
                    if (clipDepth_ > 0) SetClip(true, clipStack_[clipDepth_ - 1]);
                    else SetClip(false, {});
                }
                break;
        }
    }
    if (clipDepth_ != clipBase) {  // a list that forgot its PopClip does not clip what follows
        clipDepth_ = clipBase;
        if (clipDepth_ > 0) SetClip(true, clipStack_[clipDepth_ - 1]);
        else SetClip(false, {});
    }
}

void UiBatcher::AddShape(const UiCommand& c, const UiPlacement& p, bool circle) {
    const float s = p.scale;
    const glm::vec2 half = circle ? glm::vec2(c.radius * s) : c.size * 0.5f * s;
    if (half.x <= 0 || half.y <= 0) return;
    const glm::vec2 centre = p.origin + (circle ? c.pos : c.pos + c.size * 0.5f) * s;
    // The corner radius is held to the shorter half side, so a 100 by 20 box with radius 50 gets
    // 10 and becomes a pill. A circle is the same rounded box with its radius equal to both
    // halves.
    const float radius = std::min(circle ? half.x : c.radius * s, std::min(half.x, half.y));
    // At least one pixel of softness is kept, so a sharp shape still has an antialiased edge.
    const float soft = std::max(c.softness * s, 1.0f);
    const glm::vec2 grow = half + glm::vec2(soft + 1);  // room for the antialiased edge and blur
    const float a = glm::radians(c.rotation), cs = std::cos(a), sn = std::sin(a);
    const glm::vec2 local[4] = {{-grow.x, -grow.y}, {grow.x, -grow.y}, {grow.x, grow.y}, {-grow.x, grow.y}};
    glm::vec2 corners[4];
    for (int k = 0; k < 4; ++k) corners[k] = centre + Rotate(local[k], cs, sn);
    // The half extents exclude the margin added in grow. The quad's uvs carry pixel offsets from
    // the centre, which together with these values describe the outline. The first mode value
    // tells the kinds apart: 0 for shapes, 1 for sprites, 2 for glyphs.
    const glm::vec4 shape(half, radius, c.outlineWidth * s);
    if (c.radial.amount < 1) {
        Slice(c, p, centre, grow, cs, sn, UvMap{}, shape, Pack(c.outlineColour, p), {0, soft});
        return;
    }
    Quad(corners, p.depth, local, shape, Pack(c.colour, p), Pack(c.colourTop, p), Pack(c.outlineColour, p), {0, soft});
}

glm::vec2 UiBatcher::UvMap::At(glm::vec2 local) const {
    if (!atlas) return local;
    const glm::vec2 f = (local + half) / (2.0f * half);  // 0..1 from the bottom left
    // The vertical direction flips here: f.y = 0 is the bottom edge and takes rect.w, because the
    // atlas has its top row at the smaller v.
    return {rect.x + f.x * (rect.z - rect.x), rect.w + f.y * (rect.y - rect.w)};
}

void UiBatcher::Slice(const UiCommand& c, const UiPlacement& p, glm::vec2 centre, glm::vec2 half, float cs, float sn,
                      const UvMap& uv, const glm::vec4& shape, uint32_t outline, glm::vec2 mode) {
    const float amount = std::min(c.radial.amount, 1.0f);
    if (amount <= 0 || half.x <= 0 || half.y <= 0) return;
    // Vertices are appended below without going through Quad, so the open batch has to be ensured
    // here as well.
    if (batches_.empty()) BeginPass(false);
    // The slice runs from the start angle round by amount turns; it is cut at the rectangle's
    // corners too, so each triangle's outer edge lies along one side of the rectangle.
    const float start = glm::radians(c.radial.startDegrees);
    // Angles start at the positive x axis and grow counter-clockwise, so a clockwise slice has a
    // negative sweep.
    const float sweep = glm::radians(360.0f * amount) * (c.radial.clockwise ? -1.0f : 1.0f);
    // This is the direction of the top right corner, and the other three are its mirror images. A
    // square gives 45, 135, 225 and 315 degrees.
    const float corner = std::atan2(half.y, half.x);
    const float corners[4] = {corner, glm::pi<float>() - corner, glm::pi<float>() + corner,
                              glm::two_pi<float>() - corner};
    float cuts[24];  // at most one cut per corner within a turn, plus the ends
    int n = 0;
    cuts[n++] = 0;
    for (int turn = -2; turn <= 2; ++turn)
        for (float k : corners) {
            // Trying several turns finds the corners for start angles up to a full turn either
            // way. In a square, a clockwise quarter from 90 degrees has a sweep of -90; the 45
            // degree corner is at -45, so f = 0.5 and the slice becomes two triangles.
            const float a = k + float(turn) * glm::two_pi<float>() - start;  // relative to the start
            const float f = a / sweep;
            // Corners at or very near the ends are left out, since the ends are cuts already. The
            // limit of 22 leaves room for the closing cut.
            if (f > 1e-4f && f < 1 - 1e-4f && n < 22) cuts[n++] = f;
        }
    cuts[n++] = 1;
    // Corners were found in turn order, not slice order, and the triangles below need neighbouring
    // cuts side by side.
    std::sort(cuts, cuts + n);
    auto edge = [&](float f) {
        const float a = start + sweep * f;
        const glm::vec2 d(std::cos(a), std::sin(a));
        // The ray from the centre stops at whichever side it meets first; 1e9 stands for a side it
        // runs parallel to. With half = (20, 10) at 45 degrees the distances are 28.3 and 14.1, so
        // the point is (10, 10).
        const float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f,
                                 std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f);
        return d * t;
    };
    auto vertex = [&](glm::vec2 local) {
        // The gradient is worked out from each vertex's height, since fan vertices do not sit on
        // the rectangle's corners alone. The centre gets an even mix of both colours.
        const glm::vec4 colour =
            glm::mix(c.colour, c.colourTop, std::clamp((local.y + half.y) / (2 * half.y), 0.0f, 1.0f));
        vertices_.push_back(
            {glm::vec3(centre + Rotate(local, cs, sn), p.depth), uv.At(local), shape, Pack(colour, p), outline, mode});
    };
    for (int i = 0; i + 1 < n; ++i) {
        // Two cuts that coincide would add a triangle with no area.
        if (cuts[i + 1] - cuts[i] < 1e-5f) continue;
        const glm::vec2 a = edge(cuts[i]), b = edge(cuts[i + 1]);
        // A triangle as a quad whose last corner repeats: the fan's centre, then the outer edge.
        vertex({0, 0});
        vertex(a);
        vertex(b);
        vertex(b);
        ++batches_.back().quadCount;
    }
}

void UiBatcher::AddSprite(const UiCommand& c, std::string_view name, const UiPlacement& p) {
    // Find compares names one after another, so the cost of a sprite command grows with the number
    // of pictures in the atlas.
    const int index = sprites_.Find(name);
    if (index < 0) {
        ++missingSprites_;
        return;
    }
    const glm::vec4 uv = sprites_.Uv(index);
    const glm::vec2 half = c.size * 0.5f * p.scale;
    const glm::vec2 centre = p.origin + (c.pos + c.size * 0.5f) * p.scale;
    const float a = glm::radians(c.rotation), cs = std::cos(a), sn = std::sin(a);
    const glm::vec2 local[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    glm::vec2 corners[4];
    for (int k = 0; k < 4; ++k) corners[k] = centre + Rotate(local[k], cs, sn);
    // The bottom corners take uv.w, the larger v, as in UvMap::At, so the picture stands upright.
    const glm::vec2 uvs[4] = {{uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}, {uv.x, uv.y}};
    const uint32_t col = Pack(c.colour, p);
    if (c.radial.amount < 1) {
        Slice(c, p, centre, half, cs, sn, UvMap{true, uv, half}, glm::vec4(0), 0, {1, 0});
        return;
    }
    Quad(corners, p.depth, uvs, glm::vec4(0), col, col, 0, {1, 0});
}

glm::vec2 UiBatcher::MeasureText(std::string_view text, float fontSize) {
    const int bucket = glyphs_.BucketFor(fontSize, 0);
    // Glyph metrics are in the bucket's pixels, and s brings them to the wanted size: a bucket of
    // size 32 used for 16 pixel text gives 0.5.
    const float s = fontSize / glyphs_.BucketSize(bucket);
    float width = 0, line = 0;
    int lines = 1;
    uint32_t prev = 0;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            width = std::max(width, line);
            line = 0;
            prev = 0;
            ++lines;
            continue;
        }
        // A prev of 0 marks the start of a line, where there is no pair to kern. EmitGlyphs adds
        // up widths in the same way, which keeps the measured and the drawn text in step.
        if (prev) line += glyphs_.Kerning(bucket, prev, cp) * s;
        line += glyphs_.Get(bucket, cp).advance * s;
        prev = cp;
    }
    width = std::max(width, line);
    return {width,
            (glyphs_.Ascent(bucket) - glyphs_.Descent(bucket) + float(lines - 1) * glyphs_.LineSkip(bucket)) * s};
}

std::string_view UiBatcher::Wrap(std::string_view text, float px, float width) {
    const int bucket = glyphs_.BucketFor(px, 0);
    const float s = px / glyphs_.BucketSize(bucket);
    // The result is a view of this shared buffer, so the next call to Wrap overwrites it.
    wrapped_.clear();
    float line = 0;        // width of the current line so far
    size_t lineStart = 0;  // in wrapped_
    size_t lastSpace = std::string::npos;
    float atSpace = 0;  // line width up to the last space
    uint32_t prev = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t from = i;
        const uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            wrapped_.push_back('\n');
            lineStart = wrapped_.size();
            lastSpace = std::string::npos;
            line = 0;
            prev = 0;
            continue;
        }
        const float advance = (prev ? glyphs_.Kerning(bucket, prev, cp) * s : 0) + glyphs_.Get(bucket, cp).advance * s;
        if (cp == ' ') {
            lastSpace = wrapped_.size();
            // The space is remembered by its place in wrapped_ and by the width before it, so that
            // it can later be turned into a line break without moving any text.
            atSpace = line;
        } else if (line + advance > width && lastSpace != std::string::npos && lastSpace > lineStart) {
            // The word that crosses the edge starts the next line.
            wrapped_[lastSpace] = '\n';
            lineStart = lastSpace + 1;
            // What remains is the part of the word already moved down: a line of 80 with its last
            // space at 50 and a space 5 wide leaves 25. A word with no space before it on its line
            // is not split and runs past the width.
            line -= atSpace + glyphs_.Get(bucket, ' ').advance * s;
            lastSpace = std::string::npos;
        }
        // The original bytes are copied, not encoded again, so malformed ones pass through
        // unchanged.
        wrapped_.append(text.substr(from, i - from));
        line += advance;
        prev = cp;
    }
    return wrapped_;
}

void UiBatcher::AddText(const UiCommand& c, std::string_view text, const UiPlacement& p) {
    if (text.empty() || c.fontSize <= 0) return;
    float px = c.fontSize * p.scale;
    if (px < 2) return;  // too small to read: skip the glyph work
    const glm::vec2 lo = p.origin + c.pos * p.scale, size = c.size * p.scale;
    std::string_view body = text;
    glm::vec2 extent(0);
    // Measuring is skipped when nothing depends on it; extent then stays zero and must not be
    // relied on.
    if (c.fit != TextFit::Overflow || c.keepInside.z > c.keepInside.x) {
        if (c.fit == TextFit::Wrap && size.x > 0) body = Wrap(text, px, size.x);
        extent = MeasureText(body, px);
    }
    if (c.fit != TextFit::Overflow && size.x > 0 && size.y > 0) {
        // A line may reach a little above and below its box; more than that shrinks it.
        const float room = size.y * 1.2f;
        // Text of 200 in a box of 100 halves px in one step. The tries are limited because
        // rewrapping changes the extent unpredictably; with the 0.85 floor, eight of them can
        // still bring wrapped text down to about 0.27 of its size.
        for (int tries = 0; tries < 8 && (extent.x > size.x + 0.5f || extent.y > room + 0.5f); ++tries) {
            float k = std::min(size.x / std::max(extent.x, 1e-3f), room / std::max(extent.y, 1e-3f));
            if (c.fit == TextFit::Wrap) k = std::max(k, 0.85f);  // rewrapping at a smaller size may fit more per line
            // The cap of 0.99 makes each try shrink the text at least a little.
            px *= std::min(k, 0.99f);
            // Wrapping starts from the original text, not from body, so breaks made for the larger
            // size do not linger.
            if (c.fit == TextFit::Wrap) body = Wrap(text, px, size.x);
            extent = MeasureText(body, px);
        }
    }
    if (c.keepInside.z > c.keepInside.x) {
        // Shrink about the point the alignment holds still, until the block stays within bounds.
        const float ax = c.alignX == TextAlign::Start ? lo.x
                         : c.alignX == TextAlign::End ? lo.x + size.x
                                                      : lo.x + size.x * 0.5f;
        const float left = c.alignX == TextAlign::Start ? lo.x
                           : c.alignX == TextAlign::End ? lo.x + size.x - extent.x
                                                        : lo.x + (size.x - extent.x) * 0.5f;
        const float right = left + extent.x;
        float k = 1;
        // k is the room on this side divided by what the text takes up: with ax = 100, left = 20
        // and a bound of 40 it is 60 / 80 = 0.75, which puts the left edge at 40. If the fixed
        // point itself is beyond the bound, no shrinking could help and the side is ignored.
        if (left < c.keepInside.x && ax > c.keepInside.x) k = std::min(k, (ax - c.keepInside.x) / (ax - left));
        if (right > c.keepInside.z && ax < c.keepInside.z) k = std::min(k, (c.keepInside.z - ax) / (right - ax));
        // Only px changes here, so wrapped text keeps the line breaks it has.
        if (k < 1) px *= std::max(k, 0.05f);
    }
    if (px < 2) return;
    // The outline shrinks along with the text: 24 pixel text reduced to 18 turns a 4 pixel outline
    // into 3.
    const float outline = c.outlineColour.a > 0 ? c.outlineWidth * p.scale * (px / (c.fontSize * p.scale)) : 0;
    const int bucket = glyphs_.BucketFor(px, outline);
    const float scale = px / glyphs_.BucketSize(bucket);
    if (c.shadowColour.a > 0) {
        const uint32_t sc = Pack(c.shadowColour, p);
        // The shadow goes first so that the text covers it. Fill and outline share its colour,
        // giving one silhouette as wide as the outlined text, and its softness grows with size: 3
        // for 50 pixel text.
        EmitGlyphs(c, body, p, bucket, scale, c.shadowOffset * p.scale, sc, sc, outline, std::max(1.5f, 0.06f * px));
    }
    EmitGlyphs(c, body, p, bucket, scale, {0, 0}, Pack(c.colour, p), Pack(c.outlineColour, p), outline, 1);
}

void UiBatcher::EmitGlyphs(const UiCommand& c, std::string_view text, const UiPlacement& p, int bucket, float scale,
                           glm::vec2 shift, uint32_t colour, uint32_t outline, float outlineWidth, float softness) {
    // Line widths first, for alignment (up to 32 lines are aligned; more share the last width).
    constexpr int kMaxLines = 32;
    float widths[kMaxLines] = {};
    int lines = 1;
    {
        float line = 0;
        uint32_t prev = 0;
        for (size_t i = 0; i < text.size();) {
            const uint32_t cp = NextCodepoint(text, i);
            if (cp == '\n') {
                // lines counts from 1 and already includes the current line, hence the - 1 for its
                // index.
                widths[std::min(lines, kMaxLines) - 1] = line;
                line = 0;
                prev = 0;
                ++lines;
                continue;
            }
            if (prev) line += glyphs_.Kerning(bucket, prev, cp) * scale;
            line += glyphs_.Get(bucket, cp).advance * scale;
            prev = cp;
        }
        widths[std::min(lines, kMaxLines) - 1] = line;
    }
    const glm::vec2 lo = p.origin + c.pos * p.scale + shift;
    const glm::vec2 size = c.size * p.scale;
    const float skip = glyphs_.LineSkip(bucket) * scale;
    const float cap = glyphs_.CapHeight(bucket) * scale;
    float baseline;  // of the first line
    switch (c.alignY) {
        case TextAlign::End: baseline = lo.y + size.y - glyphs_.Ascent(bucket) * scale; break;
        // The first line is raised by the lines below it, so that the last one rests on the bottom
        // of the box.
        case TextAlign::Start: baseline = lo.y - glyphs_.Descent(bucket) * scale + float(lines - 1) * skip; break;
        // Centring goes by capital height, not by ascent and descent. In a box 40 high with
        // capitals of 20, one line gets its baseline at 10 and its capitals reach 30.
        default: baseline = lo.y + size.y * 0.5f + (cap + float(lines - 1) * skip) * 0.5f - cap; break;
    }
    // One field unit (0..1) spans 2 * spread bucket pixels.
    const glm::vec4 shape(2 * glyphs_.Spread(bucket) * scale, outlineWidth, softness, 0);
    int line = 0;
    auto lineStart = [&](int l) {
        const float w = widths[std::min(l, kMaxLines - 1)];
        switch (c.alignX) {
            case TextAlign::Start: return lo.x;
            case TextAlign::End: return lo.x + size.x - w;
            default: return lo.x + (size.x - w) * 0.5f;
        }
    };
    glm::vec2 pen(lineStart(0), baseline);
    uint32_t prev = 0;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            ++line;
            pen = {lineStart(line), baseline - float(line) * skip};
            prev = 0;
            continue;
        }
        if (prev) pen.x += glyphs_.Kerning(bucket, prev, cp) * scale;
        const Glyph& g = glyphs_.Get(bucket, cp);
        // A glyph without a bitmap adds no quad but still moves the pen on.
        if (g.hasBitmap) {
            // The offset leads from the pen on the baseline to the bitmap's lower left corner.
            const glm::vec2 a = pen + g.offset * scale, b = a + g.size * scale;
            const glm::vec2 corners[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
            const glm::vec2 uvs[4] = {{g.uv.x, g.uv.w}, {g.uv.z, g.uv.w}, {g.uv.z, g.uv.y}, {g.uv.x, g.uv.y}};
            Quad(corners, p.depth, uvs, shape, colour, colour, outline, {2, 0});
        }
        pen.x += g.advance * scale;
        prev = cp;
    }
}

}  // namespace tf

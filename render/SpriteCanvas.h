#pragma once
// SpriteCanvas: a small vector painter on the CPU, used once at start to draw the game's pictures.
//
// Shapes are signed distance functions in picture space: (0, 0) top left, (1, 1) bottom right,
// negative inside. Fills are antialiased from the distance, so edges are clean at any canvas size.
// Pixels are kept as premultiplied RGBA floats and composited "over" in painting order.
//
//   SpriteCanvas c(256);
//   c.Fill(Sdf::Circle({0.5f, 0.5f}, 0.4f), Paint::Vertical({1, 0.9f, 0.3f, 1}, {1, 0.7f, 0, 1}, 0.1f, 0.9f));
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace tf {

// What a shape is filled with.
struct Paint {
    enum class Kind : uint8_t { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    glm::vec4 from{1}, to{1};  // straight-alpha colours
    glm::vec2 p0{0}, p1{0};    // linear: from p0 to p1; radial: centre p0, radius p1.x

    static Paint Solid(const glm::vec4& c) { return {Kind::Solid, c, c, {}, {}}; }
    // Top-to-bottom gradient between two heights of the picture.
    static Paint Vertical(const glm::vec4& top, const glm::vec4& bottom, float y0, float y1) {
        return {Kind::Linear, top, bottom, {0, y0}, {0, y1}};
    }
    static Paint Linear(const glm::vec4& a, const glm::vec4& b, glm::vec2 p0, glm::vec2 p1) {
        return {Kind::Linear, a, b, p0, p1};
    }
    static Paint Radial(const glm::vec4& inner, const glm::vec4& outer, glm::vec2 centre, float radius) {
        return {Kind::Radial, inner, outer, centre, {radius, 0}};
    }
    glm::vec4 At(glm::vec2 p) const;
};

// Box of a shape in picture space, to keep fills to the pixels they can touch.
struct Bounds {
    glm::vec2 min{0}, max{1};
    Bounds Grow(float d) const { return {min - d, max + d}; }
    Bounds Shift(glm::vec2 d) const { return {min + d, max + d}; }
    static Bounds Union(const Bounds& a, const Bounds& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }
};

// A shape: its distance function and bounds. Built by the Sdf helpers and combined freely.
template <class F>
struct Shape {
    F sdf;
    Bounds bounds;
    float operator()(glm::vec2 p) const { return sdf(p); }
};
template <class F>
Shape<F> MakeShape(F f, Bounds b) {
    return Shape<F>{f, b};
}

class SpriteCanvas {
public:
    explicit SpriteCanvas(int size) : SpriteCanvas(size, size) {}
    // A wider picture: x still runs 0..1 across it, and distances are measured in its height.
    SpriteCanvas(int width, int height);

    int Size() const { return height_; }
    int Width() const { return width_; }
    // Fills a shape; blur widens the edge (in picture units) for soft shadows and glows.
    template <class S>
    void Fill(const S& shape, const Paint& paint, float blur = 0, float opacity = 1);
    // Fills the band within halfWidth of the shape's edge (an outline straddling it).
    template <class S>
    void Stroke(const S& shape, float halfWidth, const Paint& paint);
    // Premultiplied RGBA8, rows from the top.
    void ToRgba8(uint8_t* out, int strideBytes) const;
    glm::vec4 Pixel(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }

private:
    int width_, height_;
    std::vector<glm::vec4> pixels_;
};

// Distance functions of the usual shapes (all in picture units).
namespace Sdf {

inline auto Circle(glm::vec2 c, float r) {
    return MakeShape([=](glm::vec2 p) { return glm::length(p - c) - r; }, Bounds{c - r, c + r});
}

// Ellipse (an approximation good enough for antialiasing), rotated by angle radians.
inline auto Ellipse(glm::vec2 c, glm::vec2 radii, float angle = 0) {
    const float cs = std::cos(angle), sn = std::sin(angle);
    const float k = std::max(radii.x, radii.y);
    return MakeShape(
        [=](glm::vec2 p) {
            glm::vec2 d = p - c;
            d = {cs * d.x + sn * d.y, -sn * d.x + cs * d.y};
            const glm::vec2 q = d / radii;
            const float l = glm::length(q);
            if (l < 1e-6f) return -std::min(radii.x, radii.y);
            const glm::vec2 grad = q / (radii * l);  // gradient of |q|, for a first-order distance
            return (l - 1) / glm::length(grad);
        },
        Bounds{c - k, c + k});
}

// Rectangle centred at c with half extents h and corner radius r, rotated by angle radians.
inline auto RoundRect(glm::vec2 c, glm::vec2 h, float r, float angle = 0) {
    const float cs = std::cos(angle), sn = std::sin(angle);
    const float k = glm::length(h);
    return MakeShape(
        [=](glm::vec2 p) {
            glm::vec2 d = p - c;
            d = {cs * d.x + sn * d.y, -sn * d.x + cs * d.y};
            const glm::vec2 q = glm::abs(d) - h + r;
            return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
        },
        Bounds{c - k, c + k});
}

// A thick line between a and b with round ends.
inline auto Segment(glm::vec2 a, glm::vec2 b, float halfWidth) {
    return MakeShape(
        [=](glm::vec2 p) {
            const glm::vec2 pa = p - a, ba = b - a;
            const float t = glm::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-12f), 0.0f, 1.0f);
            return glm::length(pa - ba * t) - halfWidth;
        },
        Bounds{glm::min(a, b) - halfWidth, glm::max(a, b) + halfWidth});
}

// A closed polygon (any winding, may be concave), corners rounded by round.
struct PolygonSdf {
    std::vector<glm::vec2> pts;
    float round = 0;
    float operator()(glm::vec2 p) const {
        float d = 1e9f;
        bool inside = false;
        const size_t n = pts.size();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const glm::vec2 a = pts[j], b = pts[i];
            const glm::vec2 e = b - a, w = p - a;
            const float t = glm::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-12f), 0.0f, 1.0f);
            const glm::vec2 q = w - e * t;
            d = std::min(d, glm::dot(q, q));
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * e.x / e.y) inside = !inside;
        }
        return (inside ? -std::sqrt(d) : std::sqrt(d)) - round;
    }
};
inline auto Polygon(std::vector<glm::vec2> pts, float round = 0) {
    Bounds b{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (glm::vec2 p : pts) b = {glm::min(b.min, p), glm::max(b.max, p)};
    return Shape<PolygonSdf>{PolygonSdf{std::move(pts), round}, b.Grow(round)};
}

// A star with n points between the inner and outer radius, first point straight up.
inline auto Star(glm::vec2 c, float outer, float inner, int n = 5, float round = 0, float angle = 0) {
    std::vector<glm::vec2> pts;
    for (int i = 0; i < 2 * n; ++i) {
        const float a = angle + 3.14159265f * float(i) / float(n);
        const float r = (i % 2 == 0) ? outer : inner;
        pts.push_back(c + glm::vec2(std::sin(a), -std::cos(a)) * r);
    }
    return Polygon(std::move(pts), round);
}

// Boolean and shaping operations.
template <class A, class B>
auto Union(const A& a, const B& b) {
    return MakeShape([=](glm::vec2 p) { return std::min(a(p), b(p)); }, Bounds::Union(a.bounds, b.bounds));
}
template <class A, class B>
auto Intersect(const A& a, const B& b) {
    return MakeShape([=](glm::vec2 p) { return std::max(a(p), b(p)); },
                     Bounds{glm::max(a.bounds.min, b.bounds.min), glm::min(a.bounds.max, b.bounds.max)});
}
template <class A, class B>
auto Subtract(const A& a, const B& b) {
    return MakeShape([=](glm::vec2 p) { return std::max(a(p), -b(p)); }, a.bounds);
}
// Grows (d > 0) or shrinks the shape.
template <class A>
auto Offset(const A& a, float d) {
    return MakeShape([=](glm::vec2 p) { return a(p) - d; }, a.bounds.Grow(std::max(d, 0.0f)));
}
// The same shape moved by d.
template <class A>
auto Move(const A& a, glm::vec2 d) {
    return MakeShape([=](glm::vec2 p) { return a(p - d); }, a.bounds.Shift(d));
}
// The same shape turned by angle radians about the point c.
template <class A>
auto Rotate(const A& a, glm::vec2 c, float angle) {
    const float cs = std::cos(angle), sn = std::sin(angle);
    const glm::vec2 lo = a.bounds.min - c, hi = a.bounds.max - c;
    const float r = std::max(glm::length(glm::max(glm::abs(lo), glm::abs(hi))), 1e-6f);
    return MakeShape(
        [=](glm::vec2 p) {
            const glm::vec2 d = p - c;
            return a(c + glm::vec2(cs * d.x + sn * d.y, -sn * d.x + cs * d.y));
        },
        Bounds{c - r, c + r});
}
// A ring: the band of width 2*halfWidth around the shape's edge.
template <class A>
auto Outline(const A& a, float halfWidth) {
    return MakeShape([=](glm::vec2 p) { return std::abs(a(p)) - halfWidth; }, a.bounds.Grow(halfWidth));
}

}  // namespace Sdf

// ---- template bodies ----------------------------------------------------------------------------

template <class S>
void SpriteCanvas::Fill(const S& shape, const Paint& paint, float blur, float opacity) {
    const float px = float(height_), pxX = float(width_);  // pixels per picture unit, down and across
    const float blurPx = std::max(blur * px, 1.0f);
    const Bounds b = shape.bounds.Grow(blur + 2.0f / px);
    const int x0 = std::max(0, int(std::floor(b.min.x * pxX))), x1 = std::min(width_, int(std::ceil(b.max.x * pxX)));
    const int y0 = std::max(0, int(std::floor(b.min.y * px))), y1 = std::min(height_, int(std::ceil(b.max.y * px)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const glm::vec2 p((float(x) + 0.5f) / pxX, (float(y) + 0.5f) / px);
            const float d = shape(p) * px;
            const float cover = std::clamp(0.5f - d / blurPx, 0.0f, 1.0f);
            if (cover <= 0) continue;
            glm::vec4 c = paint.At(p);
            const float a = c.a * cover * opacity;
            glm::vec4& dst = pixels_[size_t(y) * width_ + x];
            dst = glm::vec4(glm::vec3(c) * a, a) + dst * (1 - a);
        }
    }
}

template <class S>
void SpriteCanvas::Stroke(const S& shape, float halfWidth, const Paint& paint) {
    Fill(Sdf::Outline(shape, halfWidth), paint);
}

}  // namespace tf

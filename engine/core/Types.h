#pragma once
// Small value types shared by every module: colours, sprites, materials.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace tf {

template <class T>
class RecordBuilder;

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

// Linear RGBA in 0..1. Layouts write [r, g, b] / [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA".
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static Color Lerp(const Color& a, const Color& b, float t);
};

// A picture by name: a procedural sprite the renderer draws ("coin", "key", "hand", ...).
struct Sprite {
    std::string name;
    bool operator==(const Sprite&) const = default;
    explicit operator bool() const { return !name.empty(); }
};

// The look of a mesh: a colour (the renderer lights it).
struct Material {
    Color color;
    float emission = 0;  // 0 = lit normally, 1 = glows at full colour
    bool operator==(const Material&) const = default;
    static void Reflect(RecordBuilder<Material>& r);
};

}  // namespace tf

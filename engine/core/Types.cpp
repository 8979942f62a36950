/*
 * Blends colours channel by channel, holding t within 0 to 1, and registers a material's two
 * fields by name for reflection.
 */
#include "engine/core/Types.h"

#include "engine/core/Reflection.h"

namespace tf {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void Material::Reflect(RecordBuilder<Material>& r) {
    r.Field("color", &Material::color).Field("emission", &Material::emission);
}

}  // namespace tf

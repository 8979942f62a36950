/*
 * Exposes a light's fields to layouts, checks them, and keeps the light in the world's
 * GraphicsSystem list while it is enabled. Without a system, enabling does nothing and
 * InstallGraphicsSystems picks the light up later.
 */
#include "engine/graphics/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/graphics/GraphicsSystem.h"

namespace tf {

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field("lightType", &Light::type)  // "type" names the component in layouts
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range);
}

std::string Light::Validate() const {
    // Negated comparisons also reject NaN, which `intensity < 0` would let through.
    if (!(intensity >= 0)) return "intensity must not be negative";
    if (!(range > 0)) return "range must be positive";
    return "";
}

void Light::OnEnable() {
    if (auto* s = gameObject().world().GetSystem<GraphicsSystem>()) s->Add(this);
}

void Light::OnDisable() {
    if (auto* s = gameObject().world().GetSystem<GraphicsSystem>()) s->Remove(this);
}

}  // namespace tf

/*
 * Finds the scene's look as a component in the current world instead of keeping a global.
 * Current() tries Find() first and creates an object with a default component only when that gives
 * nullptr. Validate() reports the first rule broken.
 */
#include "engine/graphics/RenderSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace tf {

void RenderSettings::Reflect(TypeBuilder<RenderSettings>& t) {
    t.Field("skyTop", &RenderSettings::skyTop)
        .Field("skyBottom", &RenderSettings::skyBottom)
        .Field("fog", &RenderSettings::fog)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogStart", &RenderSettings::fogStart)
        .Field("fogEnd", &RenderSettings::fogEnd)
        .Field("ambientColor", &RenderSettings::ambientColor)
        .Field("sunDirection", &RenderSettings::sunDirection)
        .Field("sunColor", &RenderSettings::sunColor)
        .Field("sunIntensity", &RenderSettings::sunIntensity);
}

std::string RenderSettings::Validate() const {
    // The checks are negated comparisons because NaN fails every comparison and so is rejected as
    // well.
    if (!(fogStart >= 0)) return "fogStart must not be negative";
    if (!(fogEnd > fogStart)) return "fogEnd must be beyond fogStart";
    // Compares the squared length, so a vector shorter than about 1e-6 counts as zero and cannot
    // be normalised reliably.
    if (!(glm::dot(sunDirection, sunDirection) > 1e-12f)) return "sunDirection must not be zero";
    if (!(sunIntensity >= 0)) return "sunIntensity must not be negative";
    return "";
}

RenderSettings* RenderSettings::Find() {
    World* world = World::CurrentOrNull();
    return world ? static_cast<RenderSettings*>(world->FindObjectOfType(TypeOf<RenderSettings>())) : nullptr;
}

RenderSettings& RenderSettings::Current() {
    if (RenderSettings* found = Find()) return *found;
    return *World::Current().CreateObject("RenderSettings")->AddComponent<RenderSettings>();
}

}  // namespace tf

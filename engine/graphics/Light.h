#pragma once
// Light: a light source the renderer adds to the scene's sun and ambient light.
//
// A point light shines from its object's position and fades to nothing at `range`; a directional
// light shines along its object's forward (+z) everywhere.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace tf {

enum class LightType { Point, Directional };

template <>
struct EnumInfo<LightType> {
    static std::vector<std::pair<std::string, int>> Entries() {
        return {{"point", int(LightType::Point)}, {"directional", int(LightType::Directional)}};
    }
};

class Light : public Behaviour {
    TF_OBJECT(Light, Behaviour)
public:
    // ---- Layout fields ----
    LightType type = LightType::Point;  // "lightType" in layouts
    Color color = Color::White();
    float intensity = 1;  // brightness factor, 0 or more
    float range = 10;     // point lights: distance at which the light is gone

    std::string Validate() const;  // "" when intensity and range make sense

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Light>& t);
};

}  // namespace tf

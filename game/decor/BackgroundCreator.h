#pragma once
// BackgroundCreator: fills an area with a grid of randomly scaled copies of a template object
// (scenery beside the track). Row i (along z, i < arraySizeX) and column k (along x,
// k < arraySizeY) hold one copy at startPoint + (k, 0, i) * DistanceBetweenObjects, under Parent,
// with the template's world rotation and the local scale GetRandomScale(). A fractional size
// counts up to the next whole number (2.5 gives three rows); zero or less gives none.
//
// GetRandomScale: per axis the base scale, or the base less its variation (each axis draws -1 or
// 0 from the shared Random), so copies are at the base size or smaller.
//
// Regenerate() (bindable) rebuilds the grid; the copies of earlier runs go at once (hidden now,
// freed at the end of the frame). generateOnStart builds it before the first frame.
#include <string>
#include <vector>

#include "game/core/Common.h"

namespace twofold {

class BackgroundCreator : public Behaviour {
    TF_OBJECT(BackgroundCreator, Behaviour)
public:
    // ---- Layout fields ----
    float DistanceBetweenObjects = 1;           // grid spacing along x and z
    Ref<GameObject> Parent;                     // parent of the copies (none: the scene root)
    Ref<GameObject> Object;                     // the template (a prefab asset or a scene object)
    float scaleX = 1, randomizationScaleX = 0;  // base scale and random variation, x
    float scaleY = 1, randomizationScaleY = 0;  // ... y
    float scaleZ = 1, randomizationScaleZ = 0;  // ... z
    float arraySizeX = 0;                       // rows (along z)
    float arraySizeY = 0;                       // columns (along x)
    Vector3 startPoint{0, 0, 0};                // world position of the first copy
    bool generateOnStart = false;               // Regenerate() before the first frame

    // ---- State ----
    std::vector<Ref<GameObject>> objs;  // the copies made so far

    // ---- Operations ----
    void Regenerate();               // rebuilds the grid
    Vector3 GetRandomScale() const;  // the scale of one copy

    std::string Validate() const;  // "" when the spacing and scales make sense

    void Start() override;

    static void Reflect(TypeBuilder<BackgroundCreator>& t);
};

}  // namespace twofold

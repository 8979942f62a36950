/*
 * Builds a grid of scaled copies of a template and remembers them in objs, which is how the next
 * build finds the copies it has to remove. Start runs the build only when generateOnStart is set;
 * otherwise it waits for a call to Regenerate. Validate holds the limits that keep the grid loops
 * and the scales within range.
 */
#include "game/decor/BackgroundCreator.h"

#include <cmath>

#include "engine/core/Random.h"

namespace twofold {

void BackgroundCreator::Start() {
    if (generateOnStart) Regenerate();
}

void BackgroundCreator::Regenerate() {
    // The old copies leave the scene now (the engine frees objects at the end of the frame), so a
    // rebuild never shows both grids at once.
    for (Ref<GameObject>& old : objs) {
        // A copy may have been destroyed elsewhere since the last build; its reference then gives
        // null and is skipped.
        if (GameObject* o = old.Get()) {
            o->SetActive(false);
            Destroy(o);
        }
    }
    // Emptied before the loops, so objs ends up holding the new grid alone.
    objs.clear();

    const GameObject& original = *Object;
    Transform* parent = Parent ? &Parent->transform() : nullptr;
    const Quaternion rotation = original.transform().rotation();
    for (int i = 0; float(i) < arraySizeX; ++i) {
        for (int k = 0; float(k) < arraySizeY; ++k) {
            // With startPoint at the origin and a spacing of 2, row 1 and column 3 give (6, 0, 2).
            Vector3 position = startPoint + Vector3(float(k), 0, float(i)) * DistanceBetweenObjects;
            GameObject* copy = Instantiate(original, position, rotation, parent);
            // Replaces the copy's own local scale; a scaled parent still multiplies it.
            copy->transform().SetLocalScale(GetRandomScale());
            // Set as a world position, so the parent's own transform does not move the copy off
            // its grid point.
            copy->transform().SetPosition(position);
            objs.push_back(copy);
        }
    }
}

// The axes are drawn separately, so a copy can shrink on one and not on another: a scaleX of 2
// with a variation of 0.5 gives 2 or 1.5. Three draws are taken from the shared Random even when
// the variations are 0.
Vector3 BackgroundCreator::GetRandomScale() const {
    // Range(-1, 1) draws the integers -1 and 0.
    float rx = float(Random::Range(-1, 1));
    float ry = float(Random::Range(-1, 1));
    float rz = float(Random::Range(-1, 1));
    return {scaleX + randomizationScaleX * rx, scaleY + randomizationScaleY * ry, scaleZ + randomizationScaleZ * rz};
}

std::string BackgroundCreator::Validate() const {
    if (!std::isfinite(DistanceBetweenObjects)) return "DistanceBetweenObjects must be a number";
    // The finite test is needed beside the limit because a NaN compares false with 10000 and would
    // pass. The limit applies to each size, not to their product.
    if (!std::isfinite(arraySizeX) || !std::isfinite(arraySizeY) || arraySizeX > 10000 || arraySizeY > 10000)
        return "arraySizeX and arraySizeY must be numbers up to 10000";
    // The largest reduction is the whole variation, so base 1 with variation 1 passes, at scale 0,
    // and variation 1.5 is refused.
    if (scaleX - randomizationScaleX < 0 || scaleY - randomizationScaleY < 0 || scaleZ - randomizationScaleZ < 0)
        return "a scale less its randomization goes below 0 (copies would turn inside out)";
    return "";
}

void BackgroundCreator::Reflect(TypeBuilder<BackgroundCreator>& t) {
    t.Field("DistanceBetweenObjects", &BackgroundCreator::DistanceBetweenObjects)
        .Field("Parent", &BackgroundCreator::Parent)
        .Field("Object", &BackgroundCreator::Object)
        .Field("scaleX", &BackgroundCreator::scaleX)
        .Field("randomizationScaleX", &BackgroundCreator::randomizationScaleX)
        .Field("scaleY", &BackgroundCreator::scaleY)
        .Field("randomizationScaleY", &BackgroundCreator::randomizationScaleY)
        .Field("scaleZ", &BackgroundCreator::scaleZ)
        .Field("randomizationScaleZ", &BackgroundCreator::randomizationScaleZ)
        .Field("arraySizeX", &BackgroundCreator::arraySizeX)
        .Field("arraySizeY", &BackgroundCreator::arraySizeY)
        .Field("startPoint", &BackgroundCreator::startPoint)
        .Field("generateOnStart", &BackgroundCreator::generateOnStart)
        .Field("objs", &BackgroundCreator::objs)
        .Method("Regenerate", &BackgroundCreator::Regenerate);
}

}  // namespace twofold

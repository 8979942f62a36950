#pragma once
// HideDistant: shows an object (typically an enemy's number plate) only while the main camera is
// nearer than distanceToAppear, and at set-up narrows the plate's background to the number's digit
// count. The first check uses the component's own distance; later ones the configuration's.
#include "engine/ui/Text.h"
#include "game/core/Common.h"

namespace twofold {

class HideDistant : public Behaviour {
    TF_OBJECT(HideDistant, Behaviour)
public:
    // ---- Layout fields ----
    Ref<Transform> mainCamTransform;  // the main camera's transform (found at set-up)
    bool visible = true;              // objRenderer is shown now
    float distanceToAppear = 40;      // show distance (the configuration's after the first check)
    Ref<GameObject> objRenderer;      // the object shown and hidden (a number plate)
    float distance = 0;               // camera distance at the last check

    // ---- Operations ----
    void DisappearChecker();  // one show/hide check (strict: at exactly the distance it hides)

    void Start() override;
    void Update() override;

    static void Reflect(TypeBuilder<HideDistant>& t);

private:
    Ref<Text> label_;  // the plate's text, found at set-up
};

}  // namespace twofold

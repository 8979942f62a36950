#pragma once
// CanvasGroup: fades and locks a whole branch of UI at once.
//
// Every graphic at or below the group's object is drawn with its alpha multiplied by the group's
// (groups nest by multiplying); with interactable off, buttons and sliders below do not react;
// with blocksRaycasts off, graphics below do not take the pointer at all. A disabled group has no
// effect.
#include <string>

#include "engine/core/Component.h"

namespace tf {

class CanvasGroup : public Behaviour {
    TF_OBJECT(CanvasGroup, Behaviour)
public:
    // ---- Layout fields ----
    float alpha = 1;             // 0..1, multiplies the alpha of everything below
    bool interactable = true;    // selectables below react to the pointer
    bool blocksRaycasts = true;  // graphics below take the pointer

    std::string Validate() const;  // "" when alpha is within 0..1

    static void Reflect(TypeBuilder<CanvasGroup>& t);
};

}  // namespace tf

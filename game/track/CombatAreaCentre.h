#pragma once
// CombatAreaCentre: marks the point of the arena where the boss fight takes place (its object's
// world position). No fields, no behaviour; one per level, reached as Singleton<CombatAreaCentre>.
#include "game/core/Common.h"

namespace twofold {

class CombatAreaCentre : public Behaviour {
    TF_OBJECT(CombatAreaCentre, Behaviour)
public:
    static void Reflect(TypeBuilder<CombatAreaCentre>&) {}
};

}  // namespace twofold

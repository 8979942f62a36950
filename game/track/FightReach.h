#pragma once
// FightReach: where an attacker and the boss can meet. Both walk on the ground to the arena centre
// and the fight is decided by their capsule colliders touching there, so a fighter's collider has
// to take in some point of its upright axis from its feet (the object's origin) up to kFootBand
// above them. A collider moved away from its fighter (a centre thousands of units up, under the
// ground, far to a side) never meets the other one, and the fight could never be decided.
#include <string>

#include "engine/core/GameObject.h"

namespace twofold {

struct FightReach {
    static constexpr float kFootBand = 1;  // units above the feet where fighters must be solid

    // "" when the object's CapsuleCollider takes in a point of its axis from 0 to kFootBand above
    // its origin; otherwise a line for the designer naming the collider's fields. who: "an
    // attacker", "the boss".
    static std::string Problem(const tf::GameObject& fighter, const char* who);
};

}  // namespace twofold

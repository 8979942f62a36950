/*
 * Finds a row by comparing the number with 2 << k: 16 matches at k = 3.
 */
#include "game/core/Power.h"

namespace twofold {

int PowerIndexOf(int number, int currentIndex) {
    for (int k = 0; k < kPowerRows; ++k)
        if (number == (2 << k)) return k;
    return currentIndex;
}

}  // namespace twofold

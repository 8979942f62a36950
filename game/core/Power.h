#pragma once
// Power: one row of the power table. Row k belongs to the number 2^(k+1): row 0 to 2, row 10 to 2048.
#include "game/core/Common.h"

namespace twofold {

struct Power {
    static constexpr const char* kTypeName = "Power";

    int powerValue = 0;      // this row's number (only row 0's is read, for the runner's start)
    Material powerMaterial;  // the look of a character with this number; its colour tints the plates

    static void Reflect(RecordBuilder<Power>& r) {
        r.Field("powerValue", &Power::powerValue).Field("powerMaterial", &Power::powerMaterial);
    }
};

// The power table's size: the numbers 2, 4, ..., 2048.
inline constexpr int kPowerRows = 11;

// The power index rule: 2 -> 0, 4 -> 1, ..., 2048 -> 10. Any other number (0, 1, 3, 4096, a negative
// one) gives currentIndex back unchanged.   powerIndex = PowerIndexOf(playerValue, powerIndex);
int PowerIndexOf(int number, int currentIndex);

}  // namespace twofold

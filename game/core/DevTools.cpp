#include "game/core/DevTools.h"

#ifndef TWOFOLD_DEV_TOOLS
#define TWOFOLD_DEV_TOOLS 1
#endif

namespace twofold::DevTools {

namespace {
bool gEnabled = TWOFOLD_DEV_TOOLS != 0;
}

bool Enabled() { return gEnabled; }
void SetEnabled(bool on) { gEnabled = on; }
bool BuildDefault() { return TWOFOLD_DEV_TOOLS != 0; }

}  // namespace twofold::DevTools

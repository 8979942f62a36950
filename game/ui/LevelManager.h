#pragma once
// LevelManager lives with the game core; this name is kept for code that includes it from here.
#include "game/core/LevelManager.h"

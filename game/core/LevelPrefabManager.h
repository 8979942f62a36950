#pragma once
// LevelPrefabManager: the scene's level builder. A restart and a fresh start build alike.
#include "game/core/LevelPrefabManagerBase.h"

namespace twofold {

class LevelPrefabManager : public LevelPrefabManagerBase {
    TF_OBJECT(LevelPrefabManager, LevelPrefabManagerBase)
public:
    void CreateLevel(bool isRestart) override;  // builds as a fresh start, whatever the flag
};

}  // namespace twofold

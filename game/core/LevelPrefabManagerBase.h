#pragma once
// LevelPrefabManagerBase: builds the level object, one at a time: the previous copy is destroyed
// before the next is made from the configuration's current template.
#include "game/core/Common.h"
#include "game/core/LevelPrefab.h"

namespace twofold {

class LevelPrefabManagerBase : public Behaviour {
    TF_OBJECT(LevelPrefabManagerBase, Behaviour)
public:
    Ref<LevelPrefab> CurrentLevelPrefab;  // the level object now in the scene; empty at first

    // Destroys the current level object and builds a copy of GetCurrentLevelPrefab() at the
    // template's own pose, at the top of the scene. The flag makes no difference here.
    virtual void CreateLevel(bool isRestart);

    static void Reflect(TypeBuilder<LevelPrefabManagerBase>& t) {
        t.Field("CurrentLevelPrefab", &LevelPrefabManagerBase::CurrentLevelPrefab)
            .Method("CreateLevel", &LevelPrefabManagerBase::CreateLevel);
    }
};

}  // namespace twofold

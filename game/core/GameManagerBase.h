#pragma once
// GameManagerBase: the level events every game manager answers. The scene's manager is reached as
// InstanceOf<GameManagerBase>() (Singleton<GameManagerBase>). These base versions only log.
#include <string>

#include "game/core/Common.h"

namespace twofold {

class GameManagerBase : public Singleton<GameManagerBase> {
    TF_OBJECT(GameManagerBase, Behaviour)
public:
    // ---- Level events ----
    virtual void LevelCompleted();              // logs "LevelCompleted"
    virtual void LevelStarted(bool isRestart);  // logs "LevelStarted"
    virtual void ResetLevel();                  // logs "LevelResetted"
    virtual void GameOver();                    // logs "GameOver"

    // ---- Helpers ----
    void WriteLogs(const std::string& text);  // the line "GameManager - " + text
    // Builds the replay order: LevelPrefabs split in halves (floor(N/2) first), each half shuffled
    // with one clock-seeded generator, then the first half followed by the second. Bonus levels
    // stay at their places in the list.
    void SortGameConfigLevelList();

    static void Reflect(TypeBuilder<GameManagerBase>& t) {
        t.Method("LevelCompleted", &GameManagerBase::LevelCompleted)
            .Method("LevelStarted", &GameManagerBase::LevelStarted)
            .Method("ResetLevel", &GameManagerBase::ResetLevel)
            .Method("GameOver", &GameManagerBase::GameOver);
    }
};

}  // namespace twofold

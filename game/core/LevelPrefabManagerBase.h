#pragma once
// LevelPrefabManagerBase: builds the level object, one at a time: the previous copy is destroyed
// before the next is made from the configuration's current template.
//
// A build can be held back (HoldNextBuild): the old level then stays in the scene, as it is, and
// the new one is built under an inactive holder, so nothing of it wakes or shows until
// RevealHeldLevel swaps the two (the win does this once the screen is fully black).
#include "game/core/Common.h"
#include "game/core/LevelPrefab.h"

namespace twofold {

class LevelPrefabManagerBase : public Behaviour {
    TF_OBJECT(LevelPrefabManagerBase, Behaviour)
public:
    Ref<LevelPrefab> CurrentLevelPrefab;  // the level object now built (held back or in the scene); empty at first

    // Destroys the current level object and builds a copy of GetCurrentLevelPrefab() at the
    // template's own pose, at the top of the scene. The flag makes no difference here.
    virtual void CreateLevel(bool isRestart);
    // A few frames after each build, the template of the level that follows it is made (the next
    // in the list, or in the replay order), so no single frame both builds a template and copies one.
    // On a cycle's last level the templates of the list's first half are made, one every few
    // frames: the next cycle's shuffle starts with one of them.
    void Update() override;
    static constexpr int kPrepareAfterFrames = 3;

    // ---- Held builds ----
    void HoldNextBuild(bool hold = true);  // the next CreateLevel keeps the old level and hides the new one
    void RevealHeldLevel();  // the old level goes, the held one joins the scene; nothing when none is held
    bool HasHeldLevel() const;

    static void Reflect(TypeBuilder<LevelPrefabManagerBase>& t) {
        t.Field("CurrentLevelPrefab", &LevelPrefabManagerBase::CurrentLevelPrefab)
            .Method("CreateLevel", &LevelPrefabManagerBase::CreateLevel)
            .Method("RevealHeldLevel", &LevelPrefabManagerBase::RevealHeldLevel);
    }

private:
    bool holdNext_ = false;
    int prepareIn_ = 0;         // frames until the next template is made; 0: nothing to make
    Ref<GameObject> retiring_;  // the level still on screen while its successor is held
    Ref<GameObject> holder_;    // inactive parent of a held level
};

}  // namespace twofold

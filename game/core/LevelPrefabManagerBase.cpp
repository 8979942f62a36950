#include "game/core/LevelPrefabManagerBase.h"

#include "engine/core/Assets.h"
#include "game/core/GameConfig.h"
#include "game/core/StorageManager.h"

namespace twofold {

void LevelPrefabManagerBase::CreateLevel(bool) {
    const bool hold = holdNext_;
    holdNext_ = false;
    RevealHeldLevel();  // a build never stacks on a held one
    LevelPrefab* current = CurrentLevelPrefab.Get();
    const LevelSystem& levels = GameConfig::Get().Levels;
    LevelPrefab* level = levels.GetCurrentLevelPrefab();
    if (!level && levels.CurrentLevelEntry()) {
        // A level file that cannot be built (its problems are logged) must not leave the player
        // at an empty track: another level is played in its place.
        level = levels.StandInForCurrent();
        Log::Error("LevelPrefabManager - " + levels.CurrentLevelEntry().asset + " cannot be built; " +
                   (level ? "another level is played in its place" : "no level can be built"));
    }
    if (hold && current && level) {
        retiring_ = &current->gameObject();
    } else if (current) {
        Destroy(&current->gameObject());
    }
    if (!level) return;  // an empty entry: no level object; the reference keeps naming the old one
    Transform* parent = nullptr;
    if (hold) {
        if (!holder_) {
            holder_ = World::Current().CreateObject("HeldLevel");
            holder_->SetActive(false);
        }
        parent = &holder_->transform();
    }
    const Transform& pose = level->transform();
    GameObject* copy = Instantiate(level->gameObject(), pose.position(), pose.rotation(), parent);
    CurrentLevelPrefab = copy->GetComponent<LevelPrefab>();
    prepareIn_ = kPrepareAfterFrames;
}

void LevelPrefabManagerBase::Update() {
    if (prepareIn_ == 0 || --prepareIn_ > 1) return;
    // The template the next level will most likely be built from, made now rather than in the
    // frame that builds that level (a frame that already copies one level). After the last level
    // of a cycle the next one comes from a new shuffle of the list's first half, so those are
    // made, one every few frames. The file is read and parsed a frame before its template is made,
    // so neither frame does both.
    const LevelSystem& levels = GameConfig::Get().Levels;
    const bool replay = !levels.NewSortLevelPrefabs.empty();
    const auto& order = replay ? levels.NewSortLevelPrefabs : levels.LevelPrefabs;
    const size_t next =
        size_t(replay ? InstanceOf<StorageManager>().CurrentLevelSortIndex() : levels.CurrentLevelPrefabIndex) + 1;
    const TemplateRef<LevelPrefab>* t = next < order.size() ? &order[next] : nullptr;
    const bool firstHalf = !t;
    for (size_t i = 0; !t && i < levels.LevelPrefabs.size() / 2; ++i) {
        const TemplateRef<LevelPrefab>& candidate = levels.LevelPrefabs[i];
        if (!candidate.IfBuilt() && !candidate.HasFailed()) t = &candidate;  // not built, nor unbuildable
    }
    if (!t) {
        prepareIn_ = 0;
        return;
    }
    if (prepareIn_ == 1) {
        if (!t->IfBuilt() && !t->asset.empty()) Assets::ReadPrefabAhead(t->asset);
        return;
    }
    (void)t->Get();
    if (firstHalf) prepareIn_ = kPrepareAfterFrames;  // one made: the next a few frames later
}

void LevelPrefabManagerBase::HoldNextBuild(bool hold) { holdNext_ = hold; }

bool LevelPrefabManagerBase::HasHeldLevel() const {
    return bool(retiring_) || (holder_ && holder_->transform().childCount() > 0);
}

void LevelPrefabManagerBase::RevealHeldLevel() {
    if (retiring_) Destroy(retiring_.Get());
    retiring_ = nullptr;
    if (!holder_) return;
    while (holder_->transform().childCount() > 0) holder_->transform().GetChild(0)->SetParent(nullptr);
}

}  // namespace twofold

#include "game/ui/RunHud.h"

#include <algorithm>
#include <cstdio>

#include "game/core/LevelPrefab.h"
#include "game/core/LevelPrefabManagerBase.h"
#include "game/player/PlayerControl.h"
#include "game/track/Attacker.h"
#include "game/track/Boss.h"
#include "game/track/LevelControl.h"

namespace twofold {

float RunHud::ProgressAlong(float startZ, float goalZ, float z) {
    if (!(goalZ > startZ)) return z >= goalZ ? 1.f : 0.f;
    return std::clamp((z - startZ) / (goalZ - startZ), 0.f, 1.f);
}

void RunHud::Start() {
    Show(progress.Get(), false);
    Show(troop.Get(), false);
}

void RunHud::Show(GameObject* part, bool on) {
    if (part && part->activeSelf() != on) part->SetActive(on);
}

namespace {
// The first collider on a goal volume in the tree (self, then depth first, inactive ones too),
// found without collecting every collider of the level.
Collider* FindGoal(const GameObject& o) {
    const bool goal = o.CompareTag("StartBossCollider") || o.CompareTag("Finish") || o.CompareTag("BonusFinish");
    if (goal)
        for (auto& c : o.components())
            if (c->Type().IsA(TypeOf<Collider>())) return static_cast<Collider*>(c.get());
    for (Transform* child : o.transform().children())
        if (Collider* c = FindGoal(child->gameObject())) return c;
    return nullptr;
}
}  // namespace

void RunHud::FollowLevel(LevelPrefab* level) {
    if (level == level_.Get() && (goal_ || !level)) return;
    level_ = level;
    goal_ = nullptr;
    boss_ = nullptr;
    if (!level) return;
    boss_ = level->gameObject().GetComponentInChildren<Boss>(true);
    // The arena's start volume on a boss level, the finish line on a bonus level (found once: a
    // level searched again every frame costs a walk over all its objects).
    goal_ = FindGoal(level->gameObject());
}

void RunHud::LateUpdate() {
    if (!runner_) runner_ = FindObjectOfType<PlayerControl>();
    auto* levels = FindObjectOfType<LevelPrefabManagerBase>();
    FollowLevel(levels ? levels->CurrentLevelPrefab.Get() : nullptr);
    PlayerControl* runner = runner_.Get();
    LevelPrefab* level = level_.Get();

    // The fight: attackers counted and the boss still standing.
    // A level may place its boss after it is built: looked for again now and then while missing.
    // A bonus level has none.
    if (level && !boss_ && Time::frameCount % 30 == 0 && !level->GetComponent<LevelControl>())
        boss_ = level->gameObject().GetComponentInChildren<Boss>(true);
    Boss* boss = boss_.Get();
    const int attackers = Attacker::attackersAmount;
    const bool fighting = boss && boss->health > 0 && attackers > 0 && runner && !runner->isPlayerRun;
    Show(troop.Get(), fighting);
    if (fighting && troopCount && attackers != troopShown_) {
        troopShown_ = attackers;
        char text[64];
        std::snprintf(text, sizeof text, troopFormat.c_str(), attackers);
        troopCount->text = text;
    }

    // The run: the way from the start to the goal.
    const bool running = runner && runner->isPlayerRun && goal_;
    Show(progress.Get(), running && !fighting);
    if (!running) return;
    const Transform* parent = runner->transform().parent();
    const float startZ = parent ? parent->position().z : 0.f;
    shown_ = ProgressAlong(startZ, goal_->transform().position().z, runner->transform().position().z);
    if (progressFill) progressFill->fillAmount = shown_;
}

std::string RunHud::Validate() const {
    if (!progress || !progressFill) return "progress and progressFill are not set (the run's bar)";
    if (!troop || !troopCount) return "troop and troopCount are not set (the troop's count)";
    const size_t at = troopFormat.find('%');
    if (at == std::string::npos || troopFormat.compare(at, 2, "%d") != 0 ||
        troopFormat.find('%', at + 2) != std::string::npos)
        return "troopFormat '" + troopFormat + "' needs exactly one %d";
    return "";
}

void RunHud::Reflect(TypeBuilder<RunHud>& t) {
    t.Field("progress", &RunHud::progress)
        .Field("progressFill", &RunHud::progressFill)
        .Field("troop", &RunHud::troop)
        .Field("troopCount", &RunHud::troopCount)
        .Field("troopFormat", &RunHud::troopFormat);
}

}  // namespace twofold

#pragma once
// RunHud: the numbers of a run at the top of the screen, beside the level and coin counters.
//
// While the runner runs, a thin bar fills with its way from the start to the boss arena (the
// volume tagged "StartBossCollider"), or to the finish line ("Finish") on a bonus level. Once the
// troop has formed it gives way to the troop's count, the attackers not yet spent on the boss,
// counting down as they hit; it goes when the fight is over. It only reads the game's state (the
// runner, the level object, the attackers' count, the boss's health) and never changes it.
//
//   {"type": "RunHud", "progress": {"ref": "Safe/Progress"}, "progressFill": {"ref": "Safe/Progress/Fill"},
//    "troop": {"ref": "Safe/Troop"}, "troopCount": {"ref": "Safe/Troop/Count"}}
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"

namespace twofold {

class Boss;
class LevelPrefab;
class PlayerControl;

class RunHud : public Behaviour {
    TF_OBJECT(RunHud, Behaviour)
public:
    // ---- Layout fields ----
    Ref<GameObject> progress;              // the bar, shown while the runner runs
    Ref<Image> progressFill;               // a filled image: its fill is the share of the way run
    Ref<GameObject> troop;                 // the troop's count, shown during the fight
    Ref<Text> troopCount;                  // its number
    std::string troopFormat = "Troop %d";  // the count's text (one %d)

    // ---- What it shows (tests) ----
    float Progress() const { return shown_; }                        // 0..1 of the way to the arena or the finish
    static float ProgressAlong(float startZ, float goalZ, float z);  // z's share of start..goal, held to 0..1

    std::string Validate() const;  // "" when its parts are set and the format has one %d

    void Start() override;
    void LateUpdate() override;

    static void Reflect(TypeBuilder<RunHud>& t);

private:
    void FollowLevel(LevelPrefab* level);
    static void Show(GameObject* part, bool on);

    Ref<PlayerControl> runner_;
    Ref<LevelPrefab> level_;  // the level object whose goal was found
    Ref<Collider> goal_;      // its arena's or finish line's volume
    Ref<Boss> boss_;          // its boss (none on a bonus level)
    float shown_ = 0;
    int troopShown_ = -1;
};

}  // namespace twofold

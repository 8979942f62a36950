#pragma once
// RunnerWorld: the game test world with the runner's scene around an empty track: the core
// managers (no game manager, so no level is built), the level manager, the level coins, the result
// screens, the black fade, the main camera and the follow rig, and the runner from
// prefabs/runner.json. Tests place enemies, spikes, the boss and the arena where they need them.
//
//   class PunchTest : public RunnerWorld {};
//   TEST_F(PunchTest, Pays) {
//       PlayerControl& r = BuildScene();
//       PlaceEnemy(4, {0, 0, 6});
//       StartRunning();
//       RunFor(1.f);
//   }
#include <string>

#include "GameTestWorld.h"
#include "engine/core/Assets.h"
#include "engine/motion/Camera.h"
#include "engine/motion/FollowRig.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/tween/TweenModule.h"
#include "game/core/LevelManager.h"
#include "game/core/StorageManager.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerControl.h"
#include "game/track/Attacker.h"
#include "game/track/EnemyControl.h"
#include "game/track/Money.h"
#include "game/ui/LvlUI.h"
#include "game/ui/UIManager.h"

namespace twofold {

class RunnerWorld : public GameTestWorld {
protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        RegisterPhysicsTypes();
        Attacker::attackersAmount = 0;
    }
    void InstallSystems(World& w) override {
        GameTestWorld::InstallSystems(w);
        InstallPhysicsSystems(w);
        InstallTweenSystems(w);
    }

    // An instance of a prefab where its layout puts it (its Awake has run; Start runs next frame).
    GameObject* Spawn(const std::string& prefab) {
        try {
            return world().Instantiate(*Assets::LoadPrefab(prefab));
        } catch (const AssetError& e) {
            std::string all;
            for (auto& p : e.problems()) all += "\n  " + p;
            throw std::runtime_error(prefab + " does not load:" + all);
        }
    }
    // The same, moved to a world position.
    GameObject* Place(const std::string& prefab, const Vector3& position) {
        GameObject* go = Spawn(prefab);
        go->transform().SetPosition(position);
        return go;
    }

    // An enemy of `value` standing at `position`.
    EnemyControl& PlaceEnemy(int value, const Vector3& position) {
        auto* enemy = Place("prefabs/enemy.json", position)->GetComponent<EnemyControl>();
        enemy->enemyValue = value;
        return *enemy;
    }

    // Everything but a level; the runner stands at the origin behind its first-start tutorial.
    PlayerControl& BuildScene() {
        AddCoreManagers(false);
        world().CreateObject("LevelManager")->AddComponent<LevelManager>();
        world().CreateObject("Money")->AddComponent<Money>();
        GameObject* confetti = Spawn("screens/confetti.json");
        Spawn("screens/level_ui.json")->GetComponent<LvlUI>()->confetti = confetti->GetComponent<ParticleEffect>();
        GameObject* fade = Spawn("screens/black_fade.json");
        Spawn("screens/menu_holder.json")->GetComponent<UIManager>()->blackBackgroundCanvas = fade;
        Spawn("prefabs/main_camera.json");
        rig_ = Spawn("prefabs/camera_rig.json")->GetComponent<FollowRig>();
        PlayerControl* r = Spawn("prefabs/runner.json")->GetComponent<PlayerControl>();
        r->camera = rig_;
        rig_->follow = &r->transform();
        Tick();  // Start: tutorial up, camera pose recorded
        return *r;
    }

    // A solid floor under the track from z = -10 to z = length (its top at y = 0).
    GameObject* AddGround(float length = 200) {
        GameObject* g = world().CreateObject("Ground");
        g->transform().SetPosition({0, -0.5f, length / 2 - 5});
        g->transform().SetLocalScale({30, 1, length + 10});
        g->AddComponent<BoxCollider>();
        return g;
    }

    // Runs frames until done() holds, for at most maxSeconds of game time; returns done().
    template <class F>
    bool RunUntil(F done, float maxSeconds = 10) {
        for (int i = 0; i < int(maxSeconds * 60) && !done(); ++i) Tick();
        return done();
    }

    // The player hides the first-start tutorial: the runner may run.
    void StartRunning() { InstanceOf<LvlUI>().HideTutorial(); }

    PlayerControl& runner() { return InstanceOf<PlayerControl>(); }
    FollowRig& rig() { return *rig_; }
    Animator& runnerAnimator() { return *InstanceOf<PlayerAnimation>().playerAnimator; }
    Money& money() { return InstanceOf<Money>(); }
    bool Lost() { return log().Count(LogLevel::Info, LevelManager::kLoseLine) > 0; }
    bool Won() { return log().Count(LogLevel::Info, LevelManager::kWinLine) > 0; }
    // Errors logged so far (failed steps), joined for a failure message.
    std::string Errors() {
        std::string all;
        for (auto& line : log().Lines())
            if (line.level == LogLevel::Error) all += "\n  " + line.text;
        return all;
    }

private:
    Ref<FollowRig> rig_;
};

}  // namespace twofold

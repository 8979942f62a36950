#include "game/GameModule.h"

#include "engine/core/Assets.h"
#include "engine/core/NameLists.h"
#include "engine/graphics/ArtNames.h"
#include "game/audio/GameSounds.h"
#include "game/core/ABManager.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/ConfigValidator.h"
#include "game/core/GameConfig.h"
#include "game/core/GameConfigVar.h"
#include "game/core/GameManager.h"
#include "game/core/LevelIndex.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelPrefab.h"
#include "game/core/LevelPrefabManager.h"
#include "game/core/StorageManager.h"
#include "game/decor/BackgroundCreator.h"
#include "game/decor/BackgroundManager.h"
#include "game/decor/CubeManager.h"
#include "game/decor/Oscillator.h"
#include "game/decor/Rotate.h"
#include "game/player/CameraControl.h"
#include "game/player/LookAtCamera.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerControl.h"
#include "game/player/PlayerControl1.h"
#include "game/player/PlayerControlTypes.h"
#include "game/player/PlayerRotation.h"
#include "game/player/SplineMotion.h"
#include "game/player/TestMotion.h"
#include "game/rewards/RewardsModule.h"
#include "game/track/Attacker.h"
#include "game/track/AttackerAnimation.h"
#include "game/track/Boss.h"
#include "game/track/BossFight.h"
#include "game/track/BossFightCameraView.h"
#include "game/track/CombatAreaCentre.h"
#include "game/track/EnemyAnimation.h"
#include "game/track/EnemyControl.h"
#include "game/track/Finish.h"
#include "game/track/GravitationModifier.h"
#include "game/track/GravityZone.h"
#include "game/track/HideDistant.h"
#include "game/track/JumpPlatform.h"
#include "game/track/LevelControl.h"
#include "game/track/Money.h"
#include "game/track/ObjectPool.h"
#include "game/track/Pickup.h"
#include "game/track/PlayerResources.h"
#include "game/track/ResourceCollector.h"
#include "game/track/SpikesHit.h"
#include "game/tutorial/Cursor.h"
#include "game/tutorial/FingerDirection.h"
#include "game/tutorial/InfinityTutorial.h"
#include "game/tutorial/MotionLab.h"
#include "game/tutorial/TutorialCursor.h"
#include "game/tutorial/TutorialDirector.h"
#include "game/ui/AudioToggle.h"
#include "game/ui/BackTarget.h"
#include "game/ui/ButtonScaler.h"
#include "game/ui/CanvasEffectManager.h"
#include "game/ui/CoinFlight.h"
#include "game/ui/CoinHud.h"
#include "game/ui/CoinPops.h"
#include "game/ui/CompleteUI.h"
#include "game/ui/DevPanel.h"
#include "game/ui/GameplayUI.h"
#include "game/ui/LvlUI.h"
#include "game/ui/MenuSlide.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/RunHud.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/SliderNumber.h"
#include "game/ui/UILevelCounter.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISmoothBlackout.h"

namespace twofold {

void RegisterGameTypes() {
    // core
    TypeOf<GameManagerBase>();
    TypeOf<GameManager>();
    TypeOf<LevelPrefab>();
    TypeOf<LevelPrefabManagerBase>();
    TypeOf<LevelPrefabManager>();
    TypeOf<LevelManager>();
    TypeOf<StorageManager>();
    TypeOf<ABManager>();
    TypeOf<AnalyticsManager>();
    // player
    TypeOf<PlayerControl>();
    TypeOf<PlayerAnimation>();
    TypeOf<PlayerRotation>();
    TypeOf<PlayerControlTypes>();
    TypeOf<PlayerControl1>();
    TypeOf<TestMotion>();
    TypeOf<SplineMotion>();
    TypeOf<CameraControl>();
    TypeOf<LookAtCamera>();
    // decoration
    TypeOf<BackgroundCreator>();
    TypeOf<BackgroundManager>();
    TypeOf<Rotate>();
    TypeOf<Oscillator>();
    TypeOf<CubeManager>();
    // track
    TypeOf<EnemyControl>();
    TypeOf<EnemyAnimation>();
    TypeOf<BossFight>();
    TypeOf<ObjectPool>();
    TypeOf<Attacker>();
    TypeOf<AttackerAnimation>();
    TypeOf<Boss>();
    TypeOf<BossFightCameraView>();
    TypeOf<CombatAreaCentre>();
    TypeOf<SpikesHit>();
    TypeOf<JumpPlatform>();
    TypeOf<GravitationModifier>();
    TypeOf<GravityZone>();
    TypeOf<HideDistant>();
    TypeOf<Money>();
    TypeOf<Pickup>();
    TypeOf<Finish>();
    TypeOf<LevelControl>();
    TypeOf<ResourceCollector>();
    TypeOf<PlayerResources>();
    // ui
    TypeOf<LvlUI>();
    TypeOf<CanvasEffectManager>();
    TypeOf<UIManager>();
    TypeOf<UILevelCounter>();
    TypeOf<SaveNotice>();
    TypeOf<UISmoothBlackout>();
    TypeOf<ButtonScaler>();
    TypeOf<MenuSlide>();
    TypeOf<AudioToggle>();
    TypeOf<BackTarget>();
    TypeOf<PauseMenu>();
    TypeOf<DevPanel>();
    TypeOf<CoinFlight>();
    TypeOf<CoinHud>();
    TypeOf<CoinPops>();
    TypeOf<RunHud>();
    TypeOf<SliderNumber>();
    TypeOf<GameplayUI>();
    TypeOf<CompleteUI>();
    // rewards
    RegisterRewardsTypes();
    // tutorial
    TypeOf<TutorialCursor>();
    TypeOf<TutorialDirector>();
    TypeOf<Cursor>();
    TypeOf<FingerDirection>();
    TypeOf<InfinityTutorial>();
    TypeOf<MotionLab>();
    Assets::RegisterRecordType(ValueTypeOf<GameConfig>());
    Assets::RegisterRecordType(ValueTypeOf<GameConfigVar>());
    Assets::RegisterRecordType(ValueTypeOf<LevelIndex>());
}

void RegisterGameValidators() {
    static bool once = [] {
        Assets::RegisterValidator([] { return ConfigValidator::CheckAssets(); });
        Assets::RegisterValidator([] { return LevelIndexProblems(); });
        // A layout's sound names are the bank's: a typo is a problem at load, not silence in play.
        NameLists::Set("sound", GameSoundNames());
        // And its pictures and worn looks are the renderer's, which the checker does not link.
        std::vector<std::string> sprites(art::kSprites.begin(), art::kSprites.end());
        for (std::string_view look : art::kLooks)
            sprites.push_back(std::string(art::kWornIconPrefix) + std::string(look));
        NameLists::Set("sprite", std::move(sprites));
        NameLists::Set("look", {art::kLooks.begin(), art::kLooks.end()});
        return true;
    }();
    (void)once;
}

}  // namespace twofold

// The configuration and its accessors: Singleton<T> on the game's managers, SingletonAsset<T>,
// the power index rule, the shipped GameConfig and the rules `twofold --check` applies.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameTestWorld.h"
#include "engine/core/Assets.h"
#include "game/core/ConfigValidator.h"
#include "game/core/GameManager.h"
#include "game/core/LevelPrefabManager.h"
#include "game/core/Power.h"
#include "game/core/StorageManager.h"

namespace twofold {
namespace {

class CoreConfigTest : public GameTestWorld {};

// ---- Singletons ----

TEST_F(CoreConfigTest, AManagerMissingFromTheSceneIsMadeOnceUnderItsName) {
    StorageManager* made = Singleton<StorageManager>::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name, "StorageManager (Singleton)");
    EXPECT_EQ(Singleton<StorageManager>::Instance(), made);
    // The accessor also serves types that do not derive from Singleton.
    LevelPrefabManager* builder = Singleton<LevelPrefabManager>::Instance();
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->gameObject().name, "LevelPrefabManager (Singleton)");
}

TEST_F(CoreConfigTest, TheGameManagerIsTheInstanceOfItsBase) {
    GameObject* game = AddCoreManagers();
    EXPECT_EQ(Singleton<GameManagerBase>::Instance(), game->GetComponent<GameManager>());
}

TEST_F(CoreConfigTest, AfterQuittingTheStorageManagerIsGoneWithOneWarningPerAccess) {
    AddCoreManagers(false);
    world().Shutdown();
    log().Clear();
    EXPECT_EQ(Singleton<StorageManager>::Instance(), nullptr);
    EXPECT_EQ(Singleton<StorageManager>::Instance(), nullptr);
    EXPECT_EQ(
        log().Count(LogLevel::Warning, "[Singleton] Instance 'StorageManager' already destroyed. Returning null."), 2);
    EXPECT_THROW(InstanceOf<StorageManager>(), MissingReference) << "a failed step, not a null pointer";
}

// ---- The configuration asset ----

TEST_F(CoreConfigTest, TheConfigurationIsLoadedOnceAndKeepsRunTimeChanges) {
    GameConfig* config = GameConfig::Instance();
    ASSERT_NE(config, nullptr);
    config->RailsDropSettings.railsDropIndex = 1;
    EXPECT_EQ(GameConfig::Instance(), config);
    EXPECT_EQ(GameConfig::Get().RailsDropSettings.railsDropIndex, 1);
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(CoreConfigTest, TwoConfigurationsUseTheFirstWithOneErrorOnTheFirstAccess) {
    auto root = UseAssetCopy();
    std::string text = Assets::ReadText("resources/GameConfig.json");
    auto at = text.find("\"MoneyPerHit\": 4");
    ASSERT_NE(at, std::string::npos);
    WriteAsset("resources/ZSecondConfig.json", text.replace(at, 16, "\"MoneyPerHit\": 99"));
    GameConfig* config = GameConfig::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->settings.MoneyPerHit, 4) << "the first by path";
    GameConfig::Instance();
    EXPECT_EQ(log().Count(LogLevel::Error, "There are more than 1 object of type GameConfig"), 1);
}

TEST_F(CoreConfigTest, NoConfigurationIsAnErrorAndNothing) {
    auto root = UseAssetCopy();
    std::filesystem::remove(root / "resources/GameConfig.json");
    EXPECT_EQ(GameConfig::Instance(), nullptr);
    EXPECT_EQ(log().Count(LogLevel::Error, "There are no objects of type GameConfig"), 1);
    EXPECT_THROW(GameConfig::Get(), MissingReference);
}

// ---- The power table ----

TEST(PowerIndexOf, PowersOfTwoFrom2To2048MapToTheirRowOthersKeepTheIndex) {
    struct Case {
        int number, previous, expected;
    };
    const Case cases[] = {
        {2, 7, 0}, {4, 7, 1}, {8, 0, 2}, {64, 0, 5},     {1024, 0, 9}, {2048, 0, 10}, {6, 3, 3},
        {0, 4, 4}, {1, 4, 4}, {3, 2, 2}, {4096, 10, 10}, {-2, 1, 1},   {-2048, 6, 6}, {1 << 30, 5, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(PowerIndexOf(c.number, c.previous), c.expected) << "number " << c.number;
}

TEST_F(CoreConfigTest, TheShippedConfigurationHasWhatTheGameReliesOn) {
    GameConfig& c = Config();
    ASSERT_EQ(c.settings.powersList.size(), size_t(kPowerRows));
    std::vector<Color> colours;
    for (int k = 0; k < kPowerRows; ++k) {
        EXPECT_EQ(c.settings.powersList[size_t(k)].powerValue, 2 << k);
        colours.push_back(c.settings.powersList[size_t(k)].powerMaterial.color);
    }
    for (size_t a = 0; a < colours.size(); ++a)
        for (size_t b = a + 1; b < colours.size(); ++b) EXPECT_NE(colours[a], colours[b]) << "rows " << a << ", " << b;
    EXPECT_FALSE(c.Levels.LevelPrefabs.empty());
    for (auto& level : c.Levels.LevelPrefabs) EXPECT_TRUE(level) << "every entry names a template";
    EXPECT_GT(c.InputSystem.speedMotion, 0.1f) << "the runner runs from its first active frame";
    EXPECT_GT(c.InputSystem.motionForceX, 0.f);
    EXPECT_EQ(c.DailyRewardSettings.coinsReward.size(), 7u);
    EXPECT_LE(c.RailsChestRoomSettings.minCoinsReward, c.RailsChestRoomSettings.maxCoinsReward);
}

// ---- What `twofold --check` says ----

TEST_F(CoreConfigTest, TheShippedConfigurationAndVariantsFollowTheRules) {
    auto problems = ConfigValidator::CheckAssets();
    std::string all;
    for (auto& p : problems) all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << all;
}

TEST_F(CoreConfigTest, EachBrokenRuleIsOneClearLine) {
    GameConfig c = Config();
    c.settings.powersList.resize(10);
    c.settings.powersList[3].powerValue = 12;
    c.Levels.LevelPrefabs.resize(3);
    c.Levels.LevelPrefabs.push_back(nullptr);  // 4 entries now
    c.Levels.CurrentLevelPrefabIndex = 5;
    c.Levels.NewSortLevelPrefabs = {c.Levels.LevelPrefabs[0]};
    c.RailsDropSettings.railsDropObjects.clear();
    c.DailyRewardSettings.dayIndex = 7;
    c.RailsChestRoomSettings.imagesForBestReward.resize(1);
    c.RailsChestRoomSettings.orderDropObjectsIndex = 1;
    c.PiggyBankSettings.piggyBankSize = -5;
    c.PiggyBankSettings.coinReward = 0;
    auto lines = ConfigValidator::CheckGameConfig(c, "resources/GameConfig.json");
    std::vector<std::string> expected = {
        "resources/GameConfig.json: settings.powersList: expected 11 rows (2 to 2048), got 10",
        "resources/GameConfig.json: settings.powersList[3].powerValue: expected 16, got 12",
        "resources/GameConfig.json: PiggyBankSettings.piggyBankSize: expected from 1 to 1000000, got -5",
        "resources/GameConfig.json: PiggyBankSettings.coinReward: expected from 1 to 1000000, got 0",
        "resources/GameConfig.json: Levels.LevelPrefabs[3]: empty entry (every entry names a level template)",
        "resources/GameConfig.json: Levels.NewSortLevelPrefabs: expected empty (the replay order is built while the "
        "game runs), got 1 entries",
        "resources/GameConfig.json: Levels.CurrentLevelPrefabIndex: 5 is outside Levels.LevelPrefabs (4 entries, 0 to "
        "3)",
        "resources/GameConfig.json: RailsDropSettings.railsDropIndex: indexes RailsDropSettings.railsDropObjects, "
        "which is empty (it needs at least one entry)",
        "resources/GameConfig.json: RailsChestRoomSettings.orderDropObjectsIndex: 1 is outside "
        "RailsChestRoomSettings.imagesForBestReward (1 entry, 0 to 0)",
        "resources/GameConfig.json: DailyRewardSettings.dayIndex: 7 is outside DailyRewardSettings.coinsReward (7 "
        "entries, 0 to 6)",
    };
    EXPECT_EQ(lines, expected);

    GameConfig none = Config();
    none.Levels.LevelPrefabs.clear();
    EXPECT_EQ(ConfigValidator::CheckGameConfig(none, "f.json"),
              std::vector<std::string>{"f.json: Levels.LevelPrefabs: expected at least one level template"});
}

TEST_F(CoreConfigTest, VariantWeightsAreOnePerVariantAddingUpTo100) {
    struct Case {
        std::vector<int> weights;
        size_t variants;
        std::vector<std::string> expected;
    };
    const std::string at = "scenes/main.json: objects[0].components[0]";
    const Case cases[] = {
        {{30, 70}, 2, {}},
        {{100}, 1, {}},
        {{50, 40}, 2, {at + ".dropChance: the weights add up to 90, expected 100"}},
        {{50, 50, 10},
         2,
         {at + ".dropChance: expected one weight per variant (2 variants), got 3 weights",
          at + ".dropChance: the weights add up to 110, expected 100"}},
        {{120, -20},
         2,
         {at + ".dropChance[0]: expected a weight from 0 to 100, got 120",
          at + ".dropChance[1]: expected a weight from 0 to 100, got -20"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ConfigValidator::CheckWeights(c.weights, c.variants, at), c.expected);
}

TEST_F(CoreConfigTest, TheCheckFindsBrokenVariantsAndWeightsInTheScene) {
    UseAssetCopy();
    std::string scene = Assets::ReadText("scenes/main.json");
    auto w = scene.find("\"dropChance\": [50, 50]");
    ASSERT_NE(w, std::string::npos);
    scene.replace(w, 22, "\"dropChance\": [50, 40]");
    WriteAsset("scenes/main.json", scene);
    std::string variant = Assets::ReadText("resources/variants/VariantB.json");
    auto p = variant.find("\"railsDropIndex\": 0");
    ASSERT_NE(p, std::string::npos);
    variant.replace(p, 19, "\"railsDropIndex\": 4");
    auto o = variant.find("\"OtherVarient\"");
    variant.replace(o, 14, "\"//OtherVarient\"");  // written off: the record is missing
    WriteAsset("resources/variants/VariantB.json", variant);

    auto problems = ConfigValidator::CheckAssets();
    auto has = [&](const std::string& line) {
        return std::find(problems.begin(), problems.end(), line) != problems.end();
    };
    EXPECT_TRUE(
        has("scenes/main.json: objects[0].children[2].components[0].dropChance: the weights add up to 90, "
            "expected 100"));
    EXPECT_TRUE(
        has("resources/variants/VariantB.json: RailsDropSettingsVarient.railsDropIndex: 4 is outside "
            "RailsDropSettingsVarient.railsDropObjects (4 entries, 0 to 3)"));
    EXPECT_TRUE(has("resources/variants/VariantB.json: OtherVarient: missing (a variant writes all six records)"));
    EXPECT_EQ(problems.size(), 3u);
    auto all = Assets::CheckAll();  // what `twofold --check` prints includes the game's rules
    EXPECT_NE(std::find(all.begin(), all.end(), problems.front()), all.end());
}

TEST_F(CoreConfigTest, TheCheckNamesEachSoundALayoutAsksForThatTheBankLacks) {
    UseAssetCopy();
    const std::string spikes = Assets::ReadText("prefabs/spikes.json");
    std::string broken = spikes;
    const std::string at = "\"type\": \"SpikesHit\"";
    broken.replace(broken.find(at), at.size(), at + ", \"hitSound\": \"spikez\", \"knockedSound\": \"knockdown\"");
    WriteAsset("prefabs/spikes.json", broken);
    WriteAsset("prefabs/sound_test.json", R"({"type": "Prefab", "root": {"name": "Panel", "rect": {}, "components": [
        {"type": "SoundEvent", "sound": "win"},
        {"type": "Button", "clickSound": "none", "onClick": [
            {"target": {"ref": ""}, "component": "SoundEvent", "method": "PlaySound", "argument": "coin"},
            {"target": {"ref": ""}, "component": "SoundEvent", "method": "PlaySound", "argument": "coins"}]}],
      "children": [{"name": "Other", "components": [{"type": "Button", "clickSound": "tapp"}]}]}})");

    auto problems = Assets::CheckFiles({"prefabs/spikes.json", "prefabs/sound_test.json"}, false);
    const std::vector<std::string> expected = {
        "prefabs/spikes.json: root.components[0].hitSound: no sound named \"spikez\"",
        "prefabs/sound_test.json: root.children[0].components[0].clickSound: no sound named \"tapp\"",
        "prefabs/sound_test.json: root.components[1]: onClick binding [1]: SoundEvent.PlaySound: no sound named "
        "\"coins\"",
    };
    EXPECT_EQ(problems, expected);
}

// The pictures and worn looks are the renderer's, which the checker never links: a misspelt one
// is named with its file and place, as a sound is.
TEST_F(CoreConfigTest, TheCheckNamesEachPictureAndLookNobodyDraws) {
    UseAssetCopy();
    std::string hat = Assets::ReadText("items/wizard_hat.json");
    hat.replace(hat.find("\"look\": \"wizard_hat\""), 20, "\"look\": \"wizrd_hat\"");
    WriteAsset("items/wizard_hat.json", hat);
    WriteAsset("prefabs/art_test.json", R"({"type": "Prefab", "root": {"name": "Panel", "rect": {}, "components": [
        {"type": "Image", "sprite": "coin"},
        {"type": "ItemLook", "icon": "worn:cape", "look": "", "worth": 1}],
      "children": [{"name": "Icon", "rect": {}, "components": [{"type": "Image", "sprite": "coni"}]},
                   {"name": "Item", "components": [{"type": "ItemLook", "icon": "worn:capee", "look": "cape"}]},
                   {"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "wear": [
                       {"look": "crown"}, {"look": "crwon"}]}]}]}})");

    auto problems = Assets::CheckFiles({"items/wizard_hat.json", "prefabs/art_test.json"}, false);
    const std::vector<std::string> expected = {
        "items/wizard_hat.json: root.components[0].look: no look named \"wizrd_hat\"",
        "prefabs/art_test.json: root.children[0].components[0].sprite: no sprite named \"coni\"",
        "prefabs/art_test.json: root.children[1].components[0].icon: no sprite named \"worn:capee\"",
        "prefabs/art_test.json: root.children[2].components[0].wear[1].look: no look named \"crwon\"",
    };
    EXPECT_EQ(problems, expected);
}

}  // namespace
}  // namespace twofold

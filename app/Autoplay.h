#pragma once
// Autoplay: a bot that plays the game as a finger would.
//
// It only ever touches the screen: before each frame it says where the finger is and whether it
// goes down or up (Touch), and the host feeds that to tf::Input. What it knows it reads off the
// scene the way a player looks at it: the runner's position and number, the enemies ahead whose
// number plates are showing, the spikes and jump pads, and which result screen button has grown.
// It never calls the game's operations and never writes a game value.
//
//   Autoplay bot({.levels = 10});
//   while (!bot.Done()) {
//       Autoplay::Feed(bot.Step(world, dt));   // or hand the Touch to the host's input feed
//       world.Tick(dt);
//   }
//   for (const auto& r : bot.results()) ...
//
// Playing: the finger is held and dragged sideways. The bot reads the obstacles ahead (within
// sightDistance, up to the first enemy whose plate is not showing yet) and AutoplayPlanner picks the
// lane; the runner is steered to where the chosen way crosses the nearest row. The drag's gain
// (runner units per pixel and second of frame time) is learnt from what the runner did on earlier
// frames.
//
// Skill: an expert plays the planner's best way at once. A casual or novice player sees the track
// later (a shorter sight), acts on what it saw a moment ago (its reaction time), weighs the ends of
// the ways with noise and now and then takes a row's lane without reading its numbers. Every draw
// comes from the seed, the level and the attempt, so a run is the same for the same seed. A level
// tried again is played a little better each time (a third less of what the skill lacks).
//
// Results: a level's result is the result screen's button growing from scale 0: the level-complete
// screen's continue button (won) or the level-failed screen's restart button (lost). Only
// LevelManager's Win and Lose open those screens, and the button is what a player waits for. Once
// the button has stopped growing the bot waits reactionSeconds and taps its middle. The first-start
// tutorial is tapped away the same way. No result within stuckSeconds of an attempt: "stuck".
//
// Rewards: on a level-complete screen, before continue, the bot takes what a player is offered
// there (the side buttons are back): a reward whose button shows its
// badge (wheel spin, mystery chest, chest room), and the daily rewards once per launch. In a reward
// screen it taps, a short pause apart, every button that is showing, takes taps and is on top
// (the spin, the chest, a due day, a key chest, Collect), never one that spends coins (Buy),
// refills the chest room's keys (a paid extra in a store game) or wears an item, and
// leaves by the exit button once nothing is left to tap.
//
// Bonus levels (no boss; gems and a finish line) end on the star screen: its next button growing
// is a won bonus result. On a bonus level the bot steers for the nearest gem ahead. Bonus results
// are listed with the others but do not count towards `levels`: ten levels are ten boss levels.
#include <cstdint>
#include <string>
#include <vector>

#include "app/AutoplayPlanner.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace tf {
class Button;
class Collider;
class Component;
class GameObject;
class World;
}  // namespace tf

namespace twofold {
class Boss;
class CompleteUI;
class EnemyControl;
class GravityZone;
class JumpPlatform;
class RewardsMenu;
class LevelPrefab;
class LevelPrefabManagerBase;
class LvlUI;
class Money;
class Pickup;
class PlayerControl;
class StorageManager;
}  // namespace twofold

namespace app {

class Autoplay {
public:
    // ---- Setting up ----
    struct Settings {
        int levels = -1;                // stop after this many level results (-1: never)
        float reactionSeconds = 0.5f;   // a person's pause before tapping a screen's button
        float sightDistance = 50;       // how far ahead of the runner the track is read (units)
        float fingerSpeed = 3;          // fastest drag, screen widths per second
        float stuckSeconds = 600;       // an attempt without a result for this long is stuck
        float afterLastSeconds = 1.2f;  // frames kept running after the last result's button
        bool takeRewards = true;        // take what a result screen offers before continue
        // How well it plays (see Skill): Expert is the planner's best way, seen from afar, at once.
        enum class Skill : uint8_t { Expert, Casual, Novice } skill = Skill::Expert;
        uint64_t seed = 0;  // the draws of a less practised player
    };
    using Skill = Settings::Skill;
    static const char* Name(Skill skill);                           // "expert", "casual", "novice"
    static bool ParseSkill(const std::string& name, Skill& skill);  // false: not a skill's name
    // What a skill changes; Expert is all zero (sight as in Settings).
    struct SkillTraits {
        float sight = 0;          // how far ahead the track is read (0: Settings::sightDistance)
        float reactionDelay = 0;  // seconds between seeing a lane and steering for it
        float endNoise = 0;       // noise on the planner's ends, in doublings
        float blindChance = 0;    // chance per row of taking its lane without reading the numbers
    };
    static SkillTraits TraitsOf(Skill skill);
    Autoplay();  // the default settings
    explicit Autoplay(Settings settings);

    // ---- Each frame ----
    // What the finger does before the coming frame.
    struct Touch {
        enum class Press : uint8_t { Keep, Down, Up };
        bool move = false;          // the pointer goes to (x, y)
        float x = 0, y = 0;         // screen pixels, origin bottom left
        Press press = Press::Keep;  // button 0 goes down or up after the move
    };
    // Looks at the frame just ticked (results, the runner) and decides the coming frame's touch.
    Touch Step(tf::World& world, float dt);
    static void Feed(const Touch& touch);  // hands a touch to tf::Input

    // ---- Results ----
    static constexpr const char* kDefaultTheme = "meadow";  // a level that names no look of its own
    enum class Outcome { Won, Lost, Stuck };
    struct LevelResult {
        int level = 0;  // the level's number as the counter shows it (from 1)
        Outcome outcome = Outcome::Won;
        int coins = 0;                      // coins the level added to the saved coins (0 when lost or stuck)
        int coinsEarned = 0;                // the saved coins' growth from the previous result to this one's continue
        int coinsOwned = 0;                 // the saved coins once the result screen was left (continue or restart)
        float seconds = 0;                  // game time from the attempt's start to its result screen
        float runSeconds = 0;               // ... of it, the time the runner ran under the player's control
        float watchSeconds = 0;             // ... from the first control to the result screen, the rest
        std::string levelName;              // the level template's name ("Level 03")
        int number = 0;                     // the runner's number when it reached the boss (or last ran)
        int bossHealth = 0;                 // the boss's health before the fight
        bool bonus = false;                 // a bonus level (the star screen); number and boss say nothing then
        int pickups = 0;                    // gems taken on a bonus level
        std::string theme = kDefaultTheme;  // the level's look
        int pickupCoins = 0;                // of coins, those of coins picked up (gems on a bonus level)
        // What the saved coins grew by from this result on (its continue, the rewards on its screen),
        // by source as in CoinsBySource.
        std::vector<std::pair<std::string, int>> sources;
    };
    const std::vector<LevelResult>& results() const { return results_; }
    int Wins() const;
    int Losses() const;
    int LevelResults() const;  // results of boss levels: what `levels` counts
    bool Stuck() const { return stuck_; }
    // The run is over: the level count reached (and its last button tapped) or an attempt stuck.
    bool Done() const { return done_; }
    static const char* Name(Outcome outcome);  // "won", "lost", "stuck"
    Skill skill() const { return settings_.skill; }
    // Where the saved coins came from over the run, in the order first seen: "hits" (punched
    // enemies), "pickups" (coins on the track), "bonus level", "piggy bank", "wheel", "chest",
    // "chest room", "daily"; "other" for a change the bot cannot place.
    const std::vector<std::pair<std::string, int>>& CoinsBySource() const { return coinsBySource_; }
    struct ShopPrice {
        std::string item;
        int price = 0;  // what its buy button charges
    };
    const std::vector<ShopPrice>& ShopPrices() const { return shop_; }  // read off the shop once
    int Variant() const { return variant_; }                            // the configuration variant in use (-1: none)
    const std::string& VariantName() const { return variantName_; }     // its asset

    // ---- What the bot sees (tests, debugging) ----
    float TargetX() const { return targetX_; }               // where it steers the runner now
    float GainPerPixel() const { return gain_; }             // learnt runner units per pixel of drag
    int RowsInSight() const { return planner_.RowCount(); }  // rows of obstacles planned over this frame

    // ---- Limits of the planner ----
    static constexpr int kMaxObstacles = AutoplayPlanner::kMaxSeen;  // track objects of one level followed

private:
    // ---- The scene, found once and followed by weak references ----
    struct Scene {
        tf::Ref<twofold::PlayerControl> runner;
        tf::Ref<twofold::LvlUI> screens;
        tf::Ref<twofold::CompleteUI> stars;     // the bonus levels' star screen (optional)
        tf::Ref<twofold::RewardsMenu> rewards;  // the menu's side buttons and reward screens (optional)
        tf::Ref<twofold::Money> money;
        tf::Ref<twofold::StorageManager> storage;
        tf::Ref<twofold::LevelPrefabManagerBase> levels;
        tf::Ref<twofold::LevelPrefab> level;  // the level object whose track is followed
        tf::Ref<twofold::Boss> boss;          // its boss, found with it
    };
    using Kind = AutoplayPlanner::Kind;
    struct Obstacle {
        Kind kind = Kind::Enemy;
        tf::Ref<tf::Collider> volume;          // its trigger volume (the enemy's "EnemyHit")
        tf::Ref<twofold::EnemyControl> enemy;  // enemies only
    };
    enum class Screen : uint8_t { None, Tutorial, Complete, Failed, Stars };

    void FindScene(tf::World& world);
    void FollowLevel();
    Screen ShowingScreen(tf::Button*& button) const;
    Touch HandleScreen(Screen screen, tf::Button& button, float dt);
    void NoteResult(Outcome outcome, bool bonus = false);
    // The rewards offered on a result screen: true (with the touch) while still at it.
    bool TakeRewards(tf::World& world, float dt, Touch& touch);
    bool VisitScreen(tf::World& world, float dt, Touch& touch);
    Touch PressOn(const tf::Component& element);  // the finger down on its middle
    Touch TapOn(const tf::Component& element);    // ... and up the next frame
    bool LevelsDone() const;                      // the `levels` results are in
    void NoteOwned(int owned);                    // the saved coins now, for the last result
    void BeginAttempt();
    Touch Play(tf::World& world, float dt);
    Touch Release();
    void See(float runnerZ);                               // the rows ahead, into the planner
    float Steer(float runnerX, int value, float runnerZ);  // the lane, as the skill plays it
    void LearnGain(float runnerX, bool running);
    bool EndAttemptIfStuck();

    Settings settings_;
    Scene scene_;
    Obstacle obstacles_[kMaxObstacles];
    int obstacleCount_ = 0;
    tf::Ref<tf::Collider> gems_[kMaxObstacles];  // a bonus level's pickups ("Resource")
    int gemCount_ = 0;
    tf::Ref<twofold::GravityZone> zones_[AutoplayPlanner::kMaxZones];  // the level's gravity zones
    int zoneCount_ = 0;
    float padLaunch_ = 0;  // a pad's upward speed (0: none on the level)
    float NearestGemX(float runnerZ, float fallback) const;
    AutoplayPlanner planner_;
    float runnerRadius_ = 0.5f;  // the runner's half width, as it grows with merges
    // ---- Skill ----
    SkillTraits traits_;
    uint64_t Draw(uint64_t what) const;  // a draw from the seed, the level, the attempt and what
    float Learnt() const;                // what is left of the skill's lack on this try (1 at the first)
    float nearRowZ_ = 1e9f;              // the nearest row's zNear when its lane was chosen
    int blindRegion_ = -1;               // that row's lane taken unread (-1: read)
    float rowDelay_ = 0;                 // the reaction time for that row
    AutoplayPlanner::Choice choice_;
    struct Planned {
        double at = 0;
        float x = 0;
    };
    Planned plans_[64];  // recent plans, for a reaction delay
    int planHead_ = 0, planCount_ = 0;
    int attemptsOfLevel_ = 0;  // attempts at the current level number (for the draws)
    int drawLevel_ = -1;
    std::vector<LevelResult> results_;

    // ---- Time ----
    double clock_ = 0;                // game seconds seen by the bot
    tf::World* worldSeen_ = nullptr;  // the world of the current Step
    double attemptStart_ = 0;         // when the current attempt began
    int ownedAtFirst_ = -1;           // the saved coins when the bot first saw them (-1: not yet)
    std::string runLevel_;            // the attempt's level template, its boss's health and the runner's
    int runBossHealth_ = 0;           // number, as last seen while the runner ran
    int runNumber_ = 0;
    std::string runTheme_ = kDefaultTheme;  // the look its designer gave it
    int attemptLevel_ = 0;                  // its level number (0: not read yet)
    double controlSeconds_ = 0;             // the attempt's time with the runner under control
    double firstControl_ = -1;              // when the attempt's runner first came under control (-1: not yet)

    // ---- Screens ----
    Screen lastScreen_ = Screen::None;  // the screen seen on the previous frame
    float lastScale_ = 0;               // its button's scale then
    float settledFor_ = 0;              // how long the button has kept its scale
    float tapWait_ = 0;                 // how long since the last tap (a tap that missed is retried)
    int tapStage_ = 0;                  // 0 none, 1 pressed (release next frame)
    bool lastResultTapped_ = false;     // the final result's button went down

    // ---- Rewards ----
    struct Offer {
        const char* button;  // the side button's path under the rewards menu
        const char* screen;  // the screen it opens (nullptr: none)
        bool badge;          // offered when its badge shows (else once per launch)
        const char* source;  // what the coins it pays are put down to
    };
    int offerIndex_ = 0;                 // the next offer to look at on this result screen
    bool rewardsDone_ = false;           // every offer of this result screen was looked at
    bool dailyTaken_ = false;            // the daily screen was visited in this launch
    const char* offerSource_ = nullptr;  // the source of the reward being taken (coins it pays)
    bool releaseNext_ = false;           // a reward tap is down: up on the next frame
    tf::Ref<tf::GameObject> visiting_;   // the reward screen open now
    double visitStart_ = 0, lastTap_ = 0;
    float waitOpen_ = 0;                              // since the side button was tapped
    std::vector<tf::Ref<tf::Button>> tappedButtons_;  // this visit's
    int visitTaps_ = 0;
    float afterLast_ = 0;  // seconds since then

    // ---- Coins ----
    void NoteCoins();  // a change of the saved coins, put down to its source
    void Credit(const char* source, int coins);
    int lastOwned_ = -1, lastPiggy_ = 0;
    int levelCoinsLeft_ = 0, pickupCoinsLeft_ = 0;  // the last won level's coins not yet seen saved
    bool bonusLeft_ = false;
    std::vector<std::pair<std::string, int>> coinsBySource_;
    std::vector<ShopPrice> shop_;
    int variant_ = -1;
    std::string variantName_;
    tf::Ref<twofold::Pickup> pickups_[kMaxObstacles];  // the level's coins and keys on the track
    int pickupCount_ = 0;
    int pickedCoins_ = 0;  // coins of the attempt's pickups taken so far

    // ---- The finger ----
    bool held_ = false;         // the finger is down
    tf::Vector2 finger_{0, 0};  // where it is
    float lastFingerDx_ = 0;    // the drag fed before the last frame
    float lastRunnerX_ = 0;     // the runner's x on the frame before
    float movedZ_ = 0;          // the runner's z when it last moved forward
    bool inAir_ = false;        // the runner is off the ground (a jump pad)
    float takeOffZ_ = 0;        // where it left the ground
    double movedAt_ = -1;       // and when
    bool haveLast_ = false;     // the runner was looked at on the frame before
    float gain_ = 0.015f;       // runner units per pixel of drag: a first guess, then learnt
    int gainSamples_ = 0;       // drags it was learnt from
    float forwardSpeed_ = 10;   // runner units per second along z, as seen
    float targetX_ = 0;         // where the runner is steered to

    bool stuck_ = false;  // an attempt got stuck
    bool done_ = false;   // the run is over
};

}  // namespace app

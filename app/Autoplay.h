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
// Playing: the finger is held and dragged sideways. Each row of volumes ahead (within sightDistance,
// up to the first enemy whose plate is not showing yet) is cut into stretches of x where the runner
// would meet the same volumes; a search over the rows keeps, per stretch and number, the best way
// there: a larger enemy ends a way, a smaller one is punched, an equal one merges, spikes halve.
// A jump pad carries the runner high over what stands from about 3 to 11 units past where it
// leaves the ground: rows wholly in that stretch are flown over (a player learns the pad's reach).
// The way that ends with the highest number wins, then the one with the fewest risky contacts
// (two volumes at once, a narrow gap, a jump pad), the most punches, the least travel; the runner
// is steered to where it crosses the nearest row. The drag's gain (runner units per pixel and
// second of frame time) is learnt from what the runner did on earlier frames.
//
// Results: a level's result is the result screen's button growing from scale 0: the level-complete
// screen's continue button (won) or the level-failed screen's restart button (lost). Only
// LevelManager's Win and Lose open those screens, and the button is what a player waits for. Once
// the button has stopped growing the bot waits reactionSeconds and taps its middle. The first-start
// tutorial is tapped away the same way. No result within stuckSeconds of an attempt: "stuck".
//
// Rewards: on a level-complete screen, before continue, the bot takes what a player is offered
// there (the side buttons are back): a full piggy bank (its badge), a reward whose button shows its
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
class RewardsMenu;
class LevelPrefab;
class LevelPrefabManagerBase;
class LvlUI;
class Money;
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
    };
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
    enum class Outcome { Won, Lost, Stuck };
    struct LevelResult {
        int level = 0;  // the level's number as the counter shows it (from 1)
        Outcome outcome = Outcome::Won;
        int coins = 0;          // coins the level added to the saved coins (0 when lost or stuck)
        int coinsEarned = 0;    // the saved coins' growth from the previous result to this one's continue
        int coinsOwned = 0;     // the saved coins once the result screen was left (continue or restart)
        float seconds = 0;      // game time from the attempt's start to its result screen
        std::string levelName;  // the level template's name ("Level 03")
        int number = 0;         // the runner's number when it reached the boss (or last ran)
        int bossHealth = 0;     // the boss's health before the fight
        bool bonus = false;     // a bonus level (the star screen); number and boss say nothing then
        int pickups = 0;        // gems taken on a bonus level
    };
    const std::vector<LevelResult>& results() const { return results_; }
    int Wins() const;
    int Losses() const;
    int LevelResults() const;  // results of boss levels: what `levels` counts
    bool Stuck() const { return stuck_; }
    // The run is over: the level count reached (and its last button tapped) or an attempt stuck.
    bool Done() const { return done_; }
    static const char* Name(Outcome outcome);  // "won", "lost", "stuck"

    // ---- What the bot sees (tests, debugging) ----
    float TargetX() const { return targetX_; }     // where it steers the runner now
    float GainPerPixel() const { return gain_; }   // learnt runner units per pixel of drag
    int RowsInSight() const { return rowCount_; }  // rows of obstacles planned over this frame

    // ---- Limits of the planner ----
    static constexpr int kMaxObstacles = 256;  // track objects of one level that are followed
    static constexpr int kMaxRows = 16;        // rows planned over at once
    static constexpr int kMaxPerRow = 8;       // obstacles of one row
    static constexpr int kMaxRegions = 2 * kMaxPerRow + 1;
    static constexpr int kValues = 12;  // numbers 2^0 .. 2^11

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
    enum class Kind : uint8_t { Enemy, Spikes, Jump };
    struct Obstacle {
        Kind kind = Kind::Enemy;
        tf::Ref<tf::Collider> volume;          // its trigger volume (the enemy's "EnemyHit")
        tf::Ref<twofold::EnemyControl> enemy;  // enemies only
    };
    struct Seen {  // an obstacle ahead, this frame
        float x = 0, z = 0;
        float halfWidth = 0, halfDepth = 0;
        Kind kind = Kind::Enemy;
        int value = 0;  // enemies: the number on the plate
        bool readable = true;
    };
    struct Region {  // a stretch of x where the runner meets the same obstacles of a row
        float lo = 0, hi = 0;
        uint8_t hits[kMaxPerRow] = {};
        uint8_t hitCount = 0;
    };
    struct Row {
        float zNear = 0, zFar = 0;  // where the row's volumes start and end along z
        Seen items[kMaxPerRow];
        int count = 0;
        Region regions[kMaxRegions];
        int regionCount = 0;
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
    void See(float runnerZ);  // the rows ahead, into rows_
    void BuildRegions(Row& row) const;
    float Plan(float runnerX, int value, float runnerZ);
    void LearnGain(float runnerX, bool running);
    bool EndAttemptIfStuck();

    Settings settings_;
    Scene scene_;
    Obstacle obstacles_[kMaxObstacles];
    int obstacleCount_ = 0;
    tf::Ref<tf::Collider> gems_[kMaxObstacles];  // a bonus level's pickups ("Resource")
    int gemCount_ = 0;
    float NearestGemX(float runnerZ, float fallback) const;
    Row rows_[kMaxRows];
    int rowCount_ = 0;
    float runnerRadius_ = 0.5f;  // the runner's half width, as it grows with merges
    struct Cell {                // the best way to a region of a row with a number
        bool ok = false;
        int8_t fromRegion = -1;        // the previous row's region on that way
        int8_t fromValue = -1;         // and the number there (as a power of two)
        int risk = 0;                  // narrow or doubled contacts, jump pads on the way
        int coins = 0;                 // punches on the way
        float move = 0;                // sideways travel on the way
        float x = 0;                   // where the runner crosses this row
        float flyFrom = 0, flyTo = 0;  // after a jump pad: the stretch of z flown over high
    };
    std::vector<Cell> cells_;  // kMaxRows x kMaxRegions x kValues, made once
    std::vector<LevelResult> results_;

    // ---- Time ----
    double clock_ = 0;                // game seconds seen by the bot
    tf::World* worldSeen_ = nullptr;  // the world of the current Step
    double attemptStart_ = 0;         // when the current attempt began
    int ownedAtFirst_ = -1;           // the saved coins when the bot first saw them (-1: not yet)
    std::string runLevel_;            // the attempt's level template, its boss's health and the runner's
    int runBossHealth_ = 0;           // number, as last seen while the runner ran
    int runNumber_ = 0;
    int attemptLevel_ = 0;  // its level number (0: not read yet)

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
    };
    int offerIndex_ = 0;                // the next offer to look at on this result screen
    bool rewardsDone_ = false;          // every offer of this result screen was looked at
    bool dailyTaken_ = false;           // the daily screen was visited in this launch
    bool releaseNext_ = false;          // a reward tap is down: up on the next frame
    tf::Ref<tf::GameObject> visiting_;  // the reward screen open now
    double visitStart_ = 0, lastTap_ = 0;
    float waitOpen_ = 0;                              // since the side button was tapped
    std::vector<tf::Ref<tf::Button>> tappedButtons_;  // this visit's
    int visitTaps_ = 0;
    float afterLast_ = 0;  // seconds since then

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

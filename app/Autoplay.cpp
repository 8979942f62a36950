#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "game/core/LevelPrefab.h"
#include "game/core/LevelPrefabManagerBase.h"
#include "game/core/StorageManager.h"
#include "game/player/PlayerControl.h"
#include "game/rewards/RewardsMenu.h"
#include "game/track/Boss.h"
#include "game/track/EnemyControl.h"
#include "game/track/JumpPlatform.h"
#include "game/track/Money.h"
#include "game/track/PlayerResources.h"
#include "game/track/SpikesHit.h"
#include "game/ui/CompleteUI.h"
#include "game/ui/LvlUI.h"

namespace app {

using twofold::Boss;
using twofold::CompleteUI;
using twofold::EnemyControl;
using twofold::JumpPlatform;
using twofold::LevelPrefab;
using twofold::LevelPrefabManagerBase;
using twofold::LvlUI;
using twofold::Money;
using twofold::PlayerControl;
using twofold::SpikesHit;
using twofold::StorageManager;

namespace {

constexpr float kBand = PlayerControl::kBandX;  // the runner's x stays within +-kBand
constexpr float kRowGap = 1.5f;                 // obstacles closer than this along z are one row
constexpr float kFlyFrom = 3, kFlyTo = 11;      // a pad's reach, from where the runner leaves the ground
constexpr float kSettled = 1e-4f;               // a button whose scale moves less than this has stopped growing
constexpr float kShown = 0.5f;                  // ... and is tapped only once it is at least this big
constexpr float kRetapSeconds = 1.f;            // a tap the screen did not take is tried again after this
constexpr float kDeadZone = 0.03f;              // runner units close enough to the target
constexpr float kEdge = 0.08f;
constexpr double kStillSeconds = 0.1;  // a runner without progress for this long is standing        // the finger is
                                       // lifted and put back this close to a screen edge

// A held finger rests low on the screen, where a thumb would be, and not on anything of the UI
// (a menu button under it would take the press and click on release).
tf::Vector2 RestingFinger(tf::World& world) {
    static constexpr float kSpots[][2] = {{0.5f, 0.3f}, {0.5f, 0.4f}, {0.5f, 0.2f},
                                          {0.4f, 0.3f}, {0.6f, 0.3f}, {0.5f, 0.5f}};
    const float w = float(tf::Screen::width), h = float(tf::Screen::height);
    const tf::EventSystem* events = world.GetSystem<tf::EventSystem>();
    for (const auto& spot : kSpots) {
        const tf::Vector2 at{spot[0] * w, spot[1] * h};
        if (!events || !events->Raycast(at)) return at;
    }
    return {kSpots[0][0] * w, kSpots[0][1] * h};
}

// Half extents along x and z and the centre of a collider's volume in world space. Track objects
// stand upright on a straight track, so their rotation is left out.
void VolumeOf(const tf::Collider& c, float& x, float& z, float& halfX, float& halfZ) {
    const tf::ColliderShape shape = c.Describe();
    const tf::Vector3 s = glm::abs(c.transform().lossyScale());
    const tf::Vector3 p = c.transform().position() + shape.center * s;
    x = p.x;
    z = p.z;
    switch (shape.kind) {
        case tf::ColliderShape::Kind::Box:
            halfX = shape.size.x * 0.5f * s.x;
            halfZ = shape.size.z * 0.5f * s.z;
            break;
        case tf::ColliderShape::Kind::Sphere: {
            const float r = shape.radius * std::max({s.x, s.y, s.z});
            halfX = halfZ = r;
            break;
        }
        case tf::ColliderShape::Kind::Capsule:
            halfX = shape.radius * std::max(s.x, s.z);
            halfZ = halfX;
            break;
    }
}

int Log2(int v) {
    int k = 0;
    while (v > 1 && k < Autoplay::kValues - 1) {
        v >>= 1;
        ++k;
    }
    return k;
}

template <class T>
T* FindFirst(tf::World& world) {
    return static_cast<T*>(world.FindObjectOfType(tf::TypeOf<T>()));
}

float ScaleOf(const tf::Component& c) { return c.transform().localScale().x; }

tf::Vector2 MiddleOf(const tf::Component& c) {
    if (const auto* rt = dynamic_cast<const tf::RectTransform*>(&c.transform())) {
        const auto corners = tf::UILayout::WorldCorners(*rt);
        const tf::Vector3 m = (corners[0] + corners[2]) * 0.5f;
        return {m.x, m.y};
    }
    const tf::Vector3 p = c.transform().position();
    return {p.x, p.y};
}

// What the finger would hit at an element's middle is the element itself or a part of it (not a
// cover over it, nor a button still sliding in under another).
bool FingerReaches(const tf::EventSystem* events, const tf::Component& c) {
    const tf::Graphic* hit = events ? events->Raycast(MiddleOf(c)) : nullptr;
    return hit && (&hit->gameObject() == &c.gameObject() || hit->transform().IsChildOf(c.transform()));
}

}  // namespace

Autoplay::Autoplay() : Autoplay(Settings{}) {}

Autoplay::Autoplay(Settings settings) : settings_(settings) {
    results_.reserve(settings.levels > 0 ? size_t(settings.levels) + 1 : 64);
    cells_.resize(size_t(kMaxRows) * kMaxRegions * kValues);
}

int Autoplay::Wins() const {
    return int(std::count_if(results_.begin(), results_.end(), [](auto& r) { return r.outcome == Outcome::Won; }));
}
int Autoplay::LevelResults() const {
    return int(std::count_if(results_.begin(), results_.end(), [](auto& r) { return !r.bonus; }));
}
bool Autoplay::LevelsDone() const { return settings_.levels > 0 && LevelResults() >= settings_.levels; }

int Autoplay::Losses() const {
    return int(std::count_if(results_.begin(), results_.end(), [](auto& r) { return r.outcome == Outcome::Lost; }));
}

const char* Autoplay::Name(Outcome outcome) {
    switch (outcome) {
        case Outcome::Won: return "won";
        case Outcome::Lost: return "lost";
        case Outcome::Stuck: return "stuck";
    }
    return "?";
}

void Autoplay::Feed(const Touch& touch) {
    if (touch.move) tf::Input::FeedPointer(touch.x, touch.y);
    if (touch.press != Touch::Press::Keep) tf::Input::FeedButton(0, touch.press == Touch::Press::Down);
}

// ---- The scene ----

void Autoplay::FindScene(tf::World& world) {
    // Looked for again only while missing; a search walks the scene, so not on every frame.
    const bool missing = !scene_.runner || !scene_.screens || !scene_.money || !scene_.storage || !scene_.levels;
    if (!missing || (tf::Time::frameCount % 30 != 0 && scene_.runner)) return;
    if (!scene_.runner) scene_.runner = FindFirst<PlayerControl>(world);
    if (!scene_.screens) scene_.screens = FindFirst<LvlUI>(world);
    if (!scene_.stars) scene_.stars = FindFirst<CompleteUI>(world);
    if (!scene_.rewards) scene_.rewards = FindFirst<twofold::RewardsMenu>(world);
    if (!scene_.money) scene_.money = FindFirst<Money>(world);
    if (!scene_.storage) scene_.storage = FindFirst<StorageManager>(world);
    if (!scene_.levels) scene_.levels = FindFirst<LevelPrefabManagerBase>(world);
}

void Autoplay::FollowLevel() {
    LevelPrefab* level = scene_.levels ? scene_.levels->CurrentLevelPrefab.Get() : nullptr;
    if (level == scene_.level.Get() && (level || obstacleCount_ == 0)) return;
    scene_.level = level;
    scene_.boss = level ? level->gameObject().GetComponentInChildren<Boss>(true) : nullptr;
    obstacleCount_ = 0;
    gemCount_ = 0;
    rowCount_ = 0;
    if (!level) return;
    // Once per level object: what stands on its track.
    const tf::GameObject& root = level->gameObject();
    auto add = [this](Kind kind, tf::Collider* volume, EnemyControl* enemy) {
        if (!volume || obstacleCount_ >= kMaxObstacles) return;
        Obstacle& o = obstacles_[obstacleCount_++];
        o.kind = kind;
        o.volume = volume;
        o.enemy = enemy;
    };
    for (EnemyControl* enemy : root.GetComponentsInChildren<EnemyControl>(true)) {
        tf::Collider* hit = nullptr;
        for (tf::Collider* c : enemy->gameObject().GetComponentsInChildren<tf::Collider>(true))
            if (c->gameObject().CompareTag("EnemyHit")) hit = c;
        add(Kind::Enemy, hit, enemy);
    }
    for (SpikesHit* spikes : root.GetComponentsInChildren<SpikesHit>(true))
        add(Kind::Spikes, spikes->GetComponent<tf::Collider>(), nullptr);
    for (JumpPlatform* pad : root.GetComponentsInChildren<JumpPlatform>(true))
        add(Kind::Jump, pad->GetComponent<tf::Collider>(), nullptr);
    for (tf::Collider* c : root.GetComponentsInChildren<tf::Collider>(true))
        if (c->gameObject().CompareTag("Resource") && gemCount_ < kMaxObstacles) gems_[gemCount_++] = c;
}

float Autoplay::NearestGemX(float runnerZ, float fallback) const {
    float bestZ = 0, bestX = fallback;
    bool found = false;
    for (int i = 0; i < gemCount_; ++i) {
        const tf::Collider* gem = gems_[i].Get();
        if (!gem || !gem->gameObject().activeInHierarchy()) continue;  // taken
        float x, z, hx, hz;
        VolumeOf(*gem, x, z, hx, hz);
        if (z + hz < runnerZ || z - runnerZ > settings_.sightDistance) continue;
        if (!found || z < bestZ) {
            found = true;
            bestZ = z;
            bestX = x;
        }
    }
    return std::clamp(bestX, -kBand, kBand);
}

// ---- Each frame ----

Autoplay::Touch Autoplay::Step(tf::World& world, float dt) {
    clock_ += dt;
    worldSeen_ = &world;
    if (done_) return Release();
    FindScene(world);
    FollowLevel();
    if (attemptLevel_ == 0 && scene_.storage) attemptLevel_ = scene_.storage->CurrentLevelIndex() + 1;
    if (ownedAtFirst_ < 0 && scene_.storage) ownedAtFirst_ = scene_.storage->CurrentMoneyIndex();

    if (lastResultTapped_) {
        afterLast_ += dt;
        if (afterLast_ >= settings_.afterLastSeconds) done_ = true;
    }

    // A screen that never takes its tap counts against the attempt too.
    if (!lastResultTapped_ && EndAttemptIfStuck()) return Release();

    tf::Button* button = nullptr;
    const Screen screen = ShowingScreen(button);
    // What the last result left in the saved coins, once its screen has been left.
    if ((screen == Screen::None || lastResultTapped_) && !results_.empty() && scene_.storage)
        NoteOwned(scene_.storage->CurrentMoneyIndex());
    if (screen != Screen::None) {
        haveLast_ = false;
        return HandleScreen(screen, *button, dt);
    }
    if (lastScreen_ == Screen::Complete || lastScreen_ == Screen::Failed || lastScreen_ == Screen::Stars)
        BeginAttempt();
    lastScreen_ = Screen::None;
    tapStage_ = 0;
    return Play(world, dt);
}

Autoplay::Screen Autoplay::ShowingScreen(tf::Button*& button) const {
    if (!scene_.screens) return Screen::None;
    LvlUI& ui = *scene_.screens;
    for (tf::GameObject* start : {ui.tutorial.Get(), ui.startHint.Get()})
        if (start && start->activeInHierarchy() && (button = start->GetComponent<tf::Button>()))
            return Screen::Tutorial;
    auto grown = [](tf::Button* b) { return b && b->gameObject().activeInHierarchy() && ScaleOf(*b) > 0.01f; };
    if (grown(ui.lvlCompleteButton.Get())) {
        button = ui.lvlCompleteButton.Get();
        return Screen::Complete;
    }
    if (grown(ui.lvlRestartButton.Get())) {
        button = ui.lvlRestartButton.Get();
        return Screen::Failed;
    }
    if (scene_.stars && grown(scene_.stars->next.Get())) {
        button = scene_.stars->next.Get();
        return Screen::Stars;
    }
    return Screen::None;
}

Autoplay::Touch Autoplay::HandleScreen(Screen screen, tf::Button& button, float dt) {
    if (screen != lastScreen_) {
        lastScreen_ = screen;
        lastScale_ = -1;
        settledFor_ = 0;
        tapWait_ = 0;
        tapStage_ = 0;
        if (screen == Screen::Complete) NoteResult(Outcome::Won);
        if (screen == Screen::Failed) NoteResult(Outcome::Lost);
        if (screen == Screen::Stars) NoteResult(Outcome::Won, true);
        offerIndex_ = 0;
        rewardsDone_ = false;
        visiting_ = nullptr;
    }
    // Lift a steering finger before anything else.
    if (held_ && tapStage_ == 0) return Release();

    const float scale = ScaleOf(button);
    settledFor_ = std::fabs(scale - lastScale_) < kSettled ? settledFor_ + dt : 0;
    lastScale_ = scale;

    if (tapStage_ == 1) {
        tapStage_ = 0;
        tapWait_ = dt;
        return Release();
    }
    if (tapWait_ > 0) {
        tapWait_ += dt;
        if (tapWait_ < kRetapSeconds) return {};
        tapWait_ = 0;  // the screen is still up: the tap missed
    }
    if (settledFor_ < settings_.reactionSeconds || scale < kShown) return {};
    if (screen == Screen::Complete && !rewardsDone_ && settings_.takeRewards) {
        Touch t;
        if (TakeRewards(*worldSeen_, dt, t)) return t;
        rewardsDone_ = true;
        settledFor_ = 0;  // the continue button is looked at again, as after opening
        return {};
    }

    Touch t = PressOn(button);
    tapStage_ = 1;
    if (screen != Screen::Tutorial && LevelsDone()) lastResultTapped_ = true;
    return t;
}

void Autoplay::NoteResult(Outcome outcome, bool bonus) {
    if (LevelsDone()) return;
    LevelResult r;
    r.level = attemptLevel_;
    r.outcome = outcome;
    r.bonus = bonus;
    if (bonus) {
        // What the level's own count says, as its counter showed it.
        LevelPrefab* level = scene_.level.Get();
        auto* count = level ? level->GetComponent<twofold::PlayerResources>() : nullptr;
        r.pickups = count ? count->resourceQuantity : 0;
    }
    // The won level's coins go to the saved coins when continue is tapped; a lost level's are dropped.
    r.coins = outcome == Outcome::Won && scene_.money ? scene_.money->moneyCollectedThisLevel : 0;
    r.seconds = float(clock_ - attemptStart_);
    r.levelName = runLevel_;
    r.number = bonus ? 0 : runNumber_;
    r.bossHealth = bonus ? 0 : runBossHealth_;
    results_.push_back(r);
    if (scene_.storage) NoteOwned(scene_.storage->CurrentMoneyIndex());
}

void Autoplay::NoteOwned(int owned) {
    LevelResult& r = results_.back();
    const int before = results_.size() > 1 ? results_[results_.size() - 2].coinsOwned : std::max(ownedAtFirst_, 0);
    r.coinsOwned = owned;
    r.coinsEarned = owned - before;
}

void Autoplay::BeginAttempt() {
    attemptStart_ = clock_;
    attemptLevel_ = scene_.storage ? scene_.storage->CurrentLevelIndex() + 1 : attemptLevel_;
    haveLast_ = false;
    rowCount_ = 0;
}

bool Autoplay::EndAttemptIfStuck() {
    if (clock_ - attemptStart_ < settings_.stuckSeconds) return false;
    LevelResult r;
    r.level = attemptLevel_;
    r.outcome = Outcome::Stuck;
    r.seconds = float(clock_ - attemptStart_);
    results_.push_back(r);
    stuck_ = true;
    done_ = true;
    return true;
}

Autoplay::Touch Autoplay::Release() {
    Touch t;
    if (held_) {
        t.press = Touch::Press::Up;
        held_ = false;
    }
    lastFingerDx_ = 0;
    return t;
}

// ---- Rewards ----

namespace {

constexpr float kTapGap = 1.2f;      // seconds between two taps in a reward screen
constexpr float kNothingLeft = 9.f;  // seconds without anything to tap before leaving (a wheel spins)
constexpr float kVisitCap = 40.f;    // the longest visit
constexpr float kOpenWait = 1.f;     // a screen that did not open by then was refused
constexpr int kMaxVisitTaps = 14;

// Buttons the bot leaves alone: the way out (tapped last), spending coins, the chest room's refill
// (a paid extra in a store game) and wearing a prize (its look is not the run's business).
bool Avoided(const std::string& name) {
    return name == "ExitButton" || name == "Refill" || name == "Wear" || name.starts_with("Buy");
}

tf::GameObject* Under(tf::GameObject& root, const char* path) {
    tf::Transform* t = root.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

// Grown to its size on its canvas: the canvas' own scale is the screen's size over the reference
// resolution (below kShown on any screen under 540 pixels wide), not a screen opening.
bool Grown(const tf::Component& c) {
    for (const tf::Transform* t = &c.transform(); t && !t->gameObject().GetComponent<tf::Canvas>(); t = t->parent())
        if (t->localScale().x < kShown) return false;
    return true;
}

}  // namespace

Autoplay::Touch Autoplay::PressOn(const tf::Component& element) {
    const tf::Vector2 at = MiddleOf(element);
    Touch t;
    t.move = true;
    t.x = at.x;
    t.y = at.y;
    t.press = Touch::Press::Down;
    held_ = true;
    finger_ = at;
    return t;
}

Autoplay::Touch Autoplay::TapOn(const tf::Component& element) {
    Touch t = PressOn(element);
    releaseNext_ = true;
    lastTap_ = clock_;
    return t;
}

bool Autoplay::TakeRewards(tf::World& world, float dt, Touch& touch) {
    static constexpr Offer kOffers[] = {
        {"Menu/Piggy", nullptr, true},
        {"Menu/WheelButton", "Screens/FortuneWheel", true},
        {"Menu/ChestButton", "Screens/Chest", true},
        {"Menu/ChestRoomButton", "Screens/ChestRoom", true},
        {"Menu/DailyButton", "Screens/DailyRewards", false},
    };
    if (releaseNext_) {
        releaseNext_ = false;
        touch = Release();
        return true;
    }
    twofold::RewardsMenu* menu = scene_.rewards.Get();
    if (!menu) return false;
    if (visiting_ || waitOpen_ > 0) return VisitScreen(world, dt, touch);
    const tf::EventSystem* events = world.GetSystem<tf::EventSystem>();
    for (; offerIndex_ < int(std::size(kOffers)); ++offerIndex_) {
        const Offer& offer = kOffers[offerIndex_];
        tf::GameObject* button = Under(menu->gameObject(), offer.button);
        if (!button || !button->activeInHierarchy()) continue;
        if (offer.badge) {
            tf::GameObject* badge = Under(*button, offer.screen ? "Badge" : "FullBadge");
            if (!badge || !badge->activeInHierarchy()) continue;
        } else if (dailyTaken_) {
            continue;
        }
        auto* b = button->GetComponent<tf::Button>();
        // Only what the finger would hit: a side button still sliding in is left for later.
        if (!b || !b->IsInteractable() || !FingerReaches(events, *b)) continue;
        if (!offer.badge) dailyTaken_ = true;
        if (offer.screen) {
            visiting_ = Under(menu->gameObject(), offer.screen);
            waitOpen_ = dt;
            visitStart_ = clock_;
            tappedButtons_.clear();
            visitTaps_ = 0;
        }
        ++offerIndex_;
        touch = TapOn(*b);
        return true;
    }
    return false;
}

bool Autoplay::VisitScreen(tf::World& world, float dt, Touch& touch) {
    tf::GameObject* screen = visiting_.Get();
    if (waitOpen_ > 0) {
        if (screen && screen->activeInHierarchy()) {
            waitOpen_ = 0;  // open
        } else if ((waitOpen_ += dt) < kOpenWait) {
            return true;
        } else {
            waitOpen_ = 0;  // refused: nothing opened
            visiting_ = nullptr;
            return true;
        }
    }
    if (!screen || !screen->activeInHierarchy()) {  // left
        visiting_ = nullptr;
        return true;
    }
    if (clock_ - lastTap_ < kTapGap) return true;
    const tf::EventSystem* events = world.GetSystem<tf::EventSystem>();
    tf::Button* exit = nullptr;
    tf::Button* next = nullptr;
    tf::Button* again = nullptr;  // tapped before and still on view: its tap may have come too early
    for (tf::Button* b : screen->GetComponentsInChildren<tf::Button>(false)) {
        if (!b->gameObject().activeInHierarchy() || !b->IsInteractable() || !Grown(*b)) continue;
        const std::string& name = b->gameObject().name;
        if (name == "ExitButton") exit = b;
        if (Avoided(name) || next || !FingerReaches(events, *b)) continue;
        if (std::find(tappedButtons_.begin(), tappedButtons_.end(), tf::Ref<tf::Button>(b)) == tappedButtons_.end())
            next = b;
        else if (!again) again = b;
    }
    // Nothing new for a while, but a button tapped before is still there (a prize card's Collect
    // tapped while the card was still coming in, in slow real-time frames): tap it once more.
    if (!next && again && clock_ - lastTap_ > kNothingLeft / 2) next = again;
    // An exit under a card or a cover would take no tap: leave only by one the finger reaches.
    if (exit && !FingerReaches(events, *exit)) exit = nullptr;
    const bool timeUp = clock_ - visitStart_ > kVisitCap || visitTaps_ >= kMaxVisitTaps;
    if (next && !timeUp) {
        tappedButtons_.emplace_back(next);
        ++visitTaps_;
        touch = TapOn(*next);
        return true;
    }
    if (exit && (timeUp || clock_ - lastTap_ > kNothingLeft)) {
        touch = TapOn(*exit);
        return true;
    }
    if (!exit && timeUp) visiting_ = nullptr;  // no way out on view: leave it be
    return true;
}

// ---- Steering ----

void Autoplay::LearnGain(float runnerX, bool running) {
    // The runner moved by the drag fed before the last frame: units per pixel, as a player feels it.
    if (!running || !held_ || std::fabs(lastFingerDx_) < 1.f) return;
    if (std::fabs(runnerX) >= kBand - 1e-3f) return;  // held at the edge: the drag tells nothing
    // A drag moves the runner by its length whatever the frame's time: what is learnt is per pixel.
    const float observed = (runnerX - lastRunnerX_) / lastFingerDx_;
    if (!(observed > 0) || !std::isfinite(observed)) return;
    gain_ = gainSamples_ == 0 ? observed : 0.5f * gain_ + 0.5f * observed;
    ++gainSamples_;
}

Autoplay::Touch Autoplay::Play(tf::World& world, float dt) {
    if (!scene_.runner) return Release();
    PlayerControl& runner = *scene_.runner;
    const tf::Vector3 p = runner.transform().position();
    // The body moves on physics steps (50 a second), so some frames show no progress.
    if (!haveLast_) {
        movedZ_ = p.z;
        movedAt_ = clock_ - 1;
    } else if (p.z > movedZ_ + 1e-3f) {
        const double since = clock_ - movedAt_;
        if (since > 0 && since < 0.1) forwardSpeed_ = 0.8f * forwardSpeed_ + 0.2f * float((p.z - movedZ_) / since);
        movedZ_ = p.z;
        movedAt_ = clock_;
    } else if (p.z < movedZ_ - 1e-3f) {
        movedZ_ = p.z;  // back at the start
    }
    if (p.y > 0.05f && !inAir_) takeOffZ_ = p.z;
    inAir_ = p.y > 0.05f;
    const bool running = clock_ - movedAt_ < kStillSeconds;
    if (haveLast_) LearnGain(p.x, running);
    lastRunnerX_ = p.x;
    haveLast_ = true;

    // Standing (the level's start, the boss fight): the finger is lifted.
    if (!running) return Release();
    if (LevelPrefab* level = scene_.level.Get(); level && runner.isPlayerRun) {
        runLevel_ = level->gameObject().name;
        if (const size_t clone = runLevel_.find("(Clone)"); clone != std::string::npos) runLevel_.resize(clone);
        // A level may place its boss after it starts: looked for again now and then while missing.
        if (!scene_.boss && tf::Time::frameCount % 30 == 0)
            scene_.boss = level->gameObject().GetComponentInChildren<Boss>(true);
        if (Boss* boss = scene_.boss.Get()) runBossHealth_ = boss->health;
        runNumber_ = runner.playerValue;
    }

    See(p.z);
    // A bonus level has gems and no enemies: the next gem ahead is where to go (its pads included).
    targetX_ = gemCount_ > 0 ? NearestGemX(p.z, p.x) : Plan(p.x, runner.playerValue, p.z);
    if (!held_) {
        // Finger down; the frame of the press measures no travel.
        finger_ = RestingFinger(world);
        held_ = true;
        lastFingerDx_ = 0;
        Touch t;
        t.move = true;
        t.x = finger_.x;
        t.y = finger_.y;
        t.press = Touch::Press::Down;
        return t;
    }
    const float need = targetX_ - p.x;
    if (std::fabs(need) < kDeadZone) {
        lastFingerDx_ = 0;
        return {};
    }
    const float maxPx = settings_.fingerSpeed * float(tf::Screen::width) * dt;
    const float dx = std::clamp(need / gain_, -maxPx, maxPx);
    const float nx = finger_.x + dx;
    const float w = float(tf::Screen::width);
    if (nx < kEdge * w || nx > (1 - kEdge) * w) return Release();  // lift, and put it back next frame
    finger_.x = nx;
    lastFingerDx_ = dx;
    Touch t;
    t.move = true;
    t.x = finger_.x;
    t.y = finger_.y;
    return t;
}

void Autoplay::See(float runnerZ) {
    // Everything ahead within sight, nearest first.
    Seen ahead[kMaxObstacles];
    int n = 0;
    float radius = 0.5f;
    if (scene_.runner) {
        if (auto* body = scene_.runner->GetComponent<tf::Collider>()) {
            float x, z, hz;
            VolumeOf(*body, x, z, radius, hz);
        }
    }
    runnerRadius_ = radius;
    for (int i = 0; i < obstacleCount_; ++i) {
        const Obstacle& o = obstacles_[i];
        tf::Collider* volume = o.volume.Get();
        if (!volume || !volume->enabled() || !volume->gameObject().activeInHierarchy()) continue;  // met, or gone
        Seen s;
        s.kind = o.kind;
        VolumeOf(*volume, s.x, s.z, s.halfWidth, s.halfDepth);
        if (s.z + s.halfDepth < runnerZ - radius) continue;                   // passed
        if (s.z - s.halfDepth - runnerZ > settings_.sightDistance) continue;  // too far to read
        if (o.kind == Kind::Enemy) {
            EnemyControl* e = o.enemy.Get();
            if (!e) continue;
            s.value = e->enemyValue;
            // A number is read off its plate: one that is not showing yet is unknown.
            tf::Text* plate = e->back.Get();
            s.readable = !plate || plate->gameObject().activeInHierarchy();
        }
        int j = n++;
        while (j > 0 && ahead[j - 1].z > s.z) {
            ahead[j] = ahead[j - 1];
            --j;
        }
        ahead[j] = s;
    }
    // Rows: obstacles side by side. Planning stops before the first row with an unread number.
    rowCount_ = 0;
    for (int i = 0; i < n;) {
        if (rowCount_ >= kMaxRows) break;
        Row& row = rows_[rowCount_];
        row.count = 0;
        bool readable = true;
        const float z0 = ahead[i].z;
        row.zNear = ahead[i].z - ahead[i].halfDepth;
        row.zFar = ahead[i].z + ahead[i].halfDepth;
        for (; i < n && ahead[i].z - z0 < kRowGap; ++i) {
            readable = readable && ahead[i].readable;
            if (row.count < kMaxPerRow) row.items[row.count++] = ahead[i];
            row.zNear = std::min(row.zNear, ahead[i].z - ahead[i].halfDepth);
            row.zFar = std::max(row.zFar, ahead[i].z + ahead[i].halfDepth);
        }
        if (!readable) break;
        BuildRegions(row);
        ++rowCount_;
    }
}

void Autoplay::BuildRegions(Row& row) const {
    const float r = runnerRadius_;
    float cuts[2 * kMaxPerRow + 2];
    int n = 0;
    cuts[n++] = -kBand;
    cuts[n++] = kBand;
    for (int i = 0; i < row.count; ++i) {
        const Seen& s = row.items[i];
        cuts[n++] = std::clamp(s.x - s.halfWidth - r, -kBand, kBand);
        cuts[n++] = std::clamp(s.x + s.halfWidth + r, -kBand, kBand);
    }
    std::sort(cuts, cuts + n);
    row.regionCount = 0;
    for (int c = 0; c + 1 < n; ++c) {
        const float lo = cuts[c], hi = cuts[c + 1];
        if (hi - lo < 1e-3f) continue;
        const float mid = 0.5f * (lo + hi);
        Region region;
        region.lo = lo;
        region.hi = hi;
        for (int i = 0; i < row.count; ++i)
            if (std::fabs(mid - row.items[i].x) < row.items[i].halfWidth + r)
                region.hits[region.hitCount++] = uint8_t(i);
        if (row.regionCount > 0) {
            Region& last = row.regions[row.regionCount - 1];
            if (last.hitCount == region.hitCount && std::equal(last.hits, last.hits + last.hitCount, region.hits)) {
                last.hi = hi;
                continue;
            }
        }
        if (row.regionCount < kMaxRegions) row.regions[row.regionCount++] = region;
    }
}

// ---- Planning ----

namespace {

constexpr float kMargin = 0.3f;  // the runner keeps this far inside a region's ends

// Where in [lo, hi] the runner crosses, coming from x: as little travel as the margin allows.
float CrossingX(float lo, float hi, float from) {
    const float m = std::min(kMargin, 0.5f * (hi - lo));
    return std::clamp(from, lo + m, hi - m);
}

// a is a better way than b to the same place: fewer risks, then more coins, then less travel.
template <class C>
bool Better(const C& a, const C& b) {
    if (!b.ok) return a.ok;
    if (!a.ok) return false;
    if (a.risk != b.risk) return a.risk < b.risk;
    if (a.coins != b.coins) return a.coins > b.coins;
    return a.move < b.move;
}

}  // namespace

float Autoplay::Plan(float runnerX, int value, float runnerZ) {
    // Nothing readable ahead: line up in the middle, where every lane is close.
    if (rowCount_ == 0) return 0;
    const float r = runnerRadius_;
    // Units per second at the fastest drag (the runner moves by the drag's length).
    const float lateral = settings_.fingerSpeed * float(tf::Screen::width) * gain_;
    const float forward = std::max(forwardSpeed_, 1.f);
    auto cell = [this](int row, int region, int k) -> Cell& {
        return cells_[(size_t(row) * kMaxRegions + size_t(region)) * kValues + size_t(k)];
    };
    for (int i = 0; i < rowCount_; ++i)
        for (int j = 0; j < rows_[i].regionCount; ++j)
            for (int k = 0; k < kValues; ++k) cell(i, j, k) = Cell{};

    // What meeting a region's obstacles does to the number k (as a power of two): false when fatal.
    auto meet = [r](const Row& row, const Region& region, Cell& way, int& k, int& coins, int& risk) {
        if (row.zNear >= way.flyFrom && row.zFar <= way.flyTo) return true;  // flown over
        int doubles = 0;
        for (int h = 0; h < region.hitCount; ++h) {
            const Seen& s = row.items[region.hits[h]];
            switch (s.kind) {
                case Kind::Enemy: {
                    const int v = 1 << k;
                    if (s.value < v) ++coins;
                    else if (s.value == v) ++doubles;  // the number doubles once the merge lands
                    else return false;
                    break;
                }
                case Kind::Spikes:
                    if (k <= 1) return false;
                    --k;
                    break;
                case Kind::Jump: {
                    ++risk;
                    const float takeOff = s.z - s.halfDepth - r;
                    way.flyFrom = takeOff + kFlyFrom;
                    way.flyTo = takeOff + kFlyTo;
                    break;
                }
            }
        }
        k = std::min(k + doubles, kValues - 1);
        if (region.hitCount > 1) risk += 2;        // straddling two volumes: a small slip changes it
        if (region.hi - region.lo < 0.8f) ++risk;  // a narrow gap
        return true;
    };

    const int k0 = Log2(std::max(value, 1));
    for (int i = 0; i < rowCount_; ++i) {
        const Row& row = rows_[i];
        for (int j = 0; j < row.regionCount; ++j) {
            const Region& region = row.regions[j];
            if (region.hi - region.lo < 0.2f) continue;  // too narrow to hold
            for (int kPrev = 0; kPrev < kValues; ++kPrev) {
                // Where this way comes from: the runner now, or a region of the row before.
                const int fromRegions = i == 0 ? 1 : rows_[i - 1].regionCount;
                for (int f = 0; f < fromRegions; ++f) {
                    Cell from;
                    if (i == 0) {
                        if (kPrev != k0) continue;
                        from.ok = true;
                        from.x = runnerX;
                        if (inAir_) {
                            from.flyFrom = takeOffZ_ + kFlyFrom;
                            from.flyTo = takeOffZ_ + kFlyTo;
                        }
                    } else {
                        from = cell(i - 1, f, kPrev);
                        if (!from.ok) continue;
                    }
                    const float x = CrossingX(region.lo, region.hi, from.x);
                    const float travel = std::fabs(x - from.x);
                    if (i == 0) {
                        // Already among the row's volumes: the runner stays where it is.
                        if (runnerZ + r > row.zNear) {
                            if (runnerX < region.lo || runnerX > region.hi) continue;
                        } else if (travel > lateral * (row.zNear - r - runnerZ) / forward + 0.05f) {
                            continue;  // cannot get there in time
                        }
                    } else if (travel > lateral * std::max(0.f, row.zNear - rows_[i - 1].zFar) / forward + 0.05f) {
                        continue;
                    }
                    int k = kPrev, coins = from.coins, risk = from.risk;
                    Cell next;
                    next.flyFrom = from.flyFrom;
                    next.flyTo = from.flyTo;
                    if (!meet(row, region, next, k, coins, risk)) continue;
                    next.ok = true;
                    next.fromRegion = int8_t(i == 0 ? -1 : f);
                    next.fromValue = int8_t(kPrev);
                    next.risk = risk;
                    next.coins = coins;
                    next.move = from.move + travel;
                    next.x = x;
                    if (Better(next, cell(i, j, k))) cell(i, j, k) = next;
                }
            }
        }
    }

    // The best end: the highest number, then the way's own merits; walked back to the first row.
    for (int last = rowCount_ - 1; last >= 0; --last) {
        int bestJ = -1, bestK = -1;
        for (int k = kValues - 1; k >= 0 && bestJ < 0; --k)
            for (int j = 0; j < rows_[last].regionCount; ++j)
                if (cell(last, j, k).ok && (bestJ < 0 || Better(cell(last, j, k), cell(last, bestJ, k)))) {
                    bestJ = j;
                    bestK = k;
                }
        if (bestJ < 0) continue;  // every way into this row is fatal: plan for the rows before it
        int j = bestJ, k = bestK;
        for (int i = last; i > 0; --i) {
            const Cell& c = cell(i, j, k);
            j = c.fromRegion;
            k = c.fromValue;
        }
        return cell(0, j, k).x;
    }
    return runnerX;  // nothing survives: hold on
}

}  // namespace app

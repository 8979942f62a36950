#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "game/core/ABManager.h"
#include "game/core/LevelPrefab.h"
#include "game/core/LevelPrefabManagerBase.h"
#include "game/core/StorageManager.h"
#include "game/player/PlayerControl.h"
#include "game/rewards/RewardGate.h"
#include "game/rewards/RewardsMenu.h"
#include "game/rewards/ShopFunc.h"
#include "game/track/Boss.h"
#include "game/track/EnemyControl.h"
#include "game/track/GravitationModifier.h"
#include "game/track/GravityZone.h"
#include "game/track/JumpPlatform.h"
#include "game/track/Money.h"
#include "game/track/Pickup.h"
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
constexpr float kSettled = 1e-4f;               // a button whose scale moves less than this has stopped growing
constexpr float kShown = 0.5f;                  // ... and is tapped only once it is at least this big
constexpr float kRetapSeconds = 1.f;            // a tap the screen did not take is tried again after this
constexpr float kDeadZone = 0.03f;              // runner units close enough to the target
constexpr float kEdge = 0.08f;                  // the finger is lifted and put back this close to a screen edge
constexpr double kStillSeconds = 0.1;           // a runner without progress for this long is standing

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

Autoplay::Autoplay(Settings settings) : settings_(settings), traits_(TraitsOf(settings.skill)) {
    results_.reserve(settings.levels > 0 ? size_t(settings.levels) + 1 : 64);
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
    // The shop's prices as its buy buttons charge them (the layout's bindings, overrides and all).
    if (shop_.empty() && scene_.rewards)
        if (auto* shop = scene_.rewards->gameObject().GetComponentInChildren<twofold::ShopFunc>(true))
            for (size_t i = 0; i < shop->buyButtons.size(); ++i) {
                const tf::Button* buy = shop->buyButtons[i].Get();
                const tf::GameObject* item = i < shop->allProducts.size() ? shop->allProducts[i].Get() : nullptr;
                if (buy)
                    shop_.push_back(
                        {item ? item->name : "product " + std::to_string(i + 1), twofold::ShopFunc::PriceOf(*buy)});
            }
}

void Autoplay::FollowLevel() {
    LevelPrefab* level = scene_.levels ? scene_.levels->CurrentLevelPrefab.Get() : nullptr;
    if (level == scene_.level.Get() && (level || obstacleCount_ == 0)) return;
    scene_.level = level;
    scene_.boss = level ? level->gameObject().GetComponentInChildren<Boss>(true) : nullptr;
    obstacleCount_ = 0;
    gemCount_ = 0;
    pickupCount_ = 0;
    zoneCount_ = 0;
    padLaunch_ = 0;
    planner_.Clear();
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
    for (JumpPlatform* pad : root.GetComponentsInChildren<JumpPlatform>(true)) {
        add(Kind::Jump, pad->GetComponent<tf::Collider>(), nullptr);
        padLaunch_ = std::max(padLaunch_, pad->jumpForce * tf::Time::fixedDeltaTime);
    }
    for (twofold::GravityZone* zone : root.GetComponentsInChildren<twofold::GravityZone>(true))
        if (zoneCount_ < AutoplayPlanner::kMaxZones) zones_[zoneCount_++] = zone;
    for (tf::Collider* c : root.GetComponentsInChildren<tf::Collider>(true))
        if (c->gameObject().CompareTag("Resource") && gemCount_ < kMaxObstacles) gems_[gemCount_++] = c;
    pickupCount_ = 0;
    for (twofold::Pickup* pickup : root.GetComponentsInChildren<twofold::Pickup>(true))
        if (pickupCount_ < kMaxObstacles) pickups_[pickupCount_++] = pickup;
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
    if (attemptLevel_ == 0 && scene_.storage) {
        attemptLevel_ = scene_.storage->CurrentLevelIndex() + 1;
        drawLevel_ = attemptLevel_;
    }
    if (ownedAtFirst_ < 0 && scene_.storage) ownedAtFirst_ = scene_.storage->CurrentMoneyIndex();
    NoteCoins();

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
        offerSource_ = nullptr;  // what comes now is the continue's
        settledFor_ = 0;         // the continue button is looked at again, as after opening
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
    if (outcome == Outcome::Won) {
        r.pickupCoins = pickedCoins_;
        if (bonus) r.pickupCoins = r.coins;  // a bonus level pays for what is picked up alone
        r.pickupCoins = std::min(r.pickupCoins, r.coins);
    }
    levelCoinsLeft_ = r.coins;  // saved at the continue; a lost level's are dropped
    pickupCoinsLeft_ = r.pickupCoins;
    bonusLeft_ = bonus;
    if (worldSeen_)
        if (auto* ab = FindFirst<twofold::ABManager>(*worldSeen_); ab && ab->isItEnabled) {
            variant_ = ab->GameConfigIndex();
            variantName_ = variant_ >= 0 && size_t(variant_) < ab->gameConfigVars.size()
                               ? ab->gameConfigVars[size_t(variant_)].asset
                               : "";
        }
    r.seconds = float(clock_ - attemptStart_);
    r.runSeconds = float(controlSeconds_);
    r.watchSeconds = firstControl_ >= 0 ? float(std::max(0.0, clock_ - firstControl_ - controlSeconds_)) : 0.f;
    r.levelName = runLevel_;
    r.theme = runTheme_;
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

// ---- Coins ----

void Autoplay::Credit(const char* source, int coins) {
    if (coins == 0) return;
    auto add = [&](std::vector<std::pair<std::string, int>>& to) {
        for (auto& [name, total] : to)
            if (name == source) {
                total += coins;
                return;
            }
        to.emplace_back(source, coins);
    };
    add(coinsBySource_);
    if (!results_.empty()) add(results_.back().sources);
}

void Autoplay::NoteCoins() {
    if (!scene_.storage) return;
    const int owned = scene_.storage->CurrentMoneyIndex(), piggy = scene_.storage->PiggyBankIndex();
    if (lastOwned_ < 0) {
        lastOwned_ = owned;
        lastPiggy_ = piggy;
        return;
    }
    int delta = owned - lastOwned_;
    const bool piggyPaid = piggy < lastPiggy_;
    lastOwned_ = owned;
    lastPiggy_ = piggy;
    if (delta <= 0) {
        if (delta < 0) Credit("spent", delta);
        return;
    }
    // A won level's coins come with its continue (and the piggy bank's payout with them, when full).
    if (levelCoinsLeft_ > 0 && !offerSource_) {
        const int level = std::min(delta, levelCoinsLeft_), picked = std::min(level, pickupCoinsLeft_);
        if (bonusLeft_) {
            Credit("bonus level", level);
        } else {
            Credit("pickups", picked);
            Credit("hits", level - picked);
        }
        levelCoinsLeft_ -= level;
        pickupCoinsLeft_ -= picked;
        delta -= level;
    }
    Credit(piggyPaid ? "piggy bank" : offerSource_ ? offerSource_ : "other", delta);
}

void Autoplay::BeginAttempt() {
    attemptStart_ = clock_;
    attemptLevel_ = scene_.storage ? scene_.storage->CurrentLevelIndex() + 1 : attemptLevel_;
    haveLast_ = false;
    planner_.Clear();
    pickedCoins_ = 0;
    controlSeconds_ = 0;
    firstControl_ = -1;
    nearRowZ_ = 1e9f;
    blindRegion_ = -1;
    planCount_ = 0;
    if (attemptLevel_ != drawLevel_) {
        drawLevel_ = attemptLevel_;
        attemptsOfLevel_ = 0;
    } else {
        ++attemptsOfLevel_;
    }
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
        {"Menu/WheelButton", "Screens/FortuneWheel", true, "wheel"},
        {"Menu/ChestButton", "Screens/Chest", true, "chest"},
        {"Menu/ChestRoomButton", "Screens/ChestRoom", true, "chest room"},
        {"Menu/DailyButton", "Screens/DailyRewards", false, "daily"},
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
        offerSource_ = offer.source;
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
        // A reward that says it is not ready yet (SPIN with no spin earned) is read, not tapped.
        if (const auto* gate = b->GetComponent<twofold::RewardGate>(); gate && !gate->Ready()) continue;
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
    // A frame where the drag did not carry the runner (off the ground, knocked down, against a
    // volume) says nothing of the gain; taken in, a few of them sank it until no lane seemed in
    // reach and the bot ran into whatever stood ahead, try after try.
    if (inAir_ || (gainSamples_ >= 3 && (observed < gain_ / 3 || observed > gain_ * 3))) return;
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
    // Time under control: the runner runs and takes the finger.
    if (runner.isPlayerRun && runner.isPlayerControlActive) {
        if (firstControl_ < 0) firstControl_ = clock_ - dt;
        controlSeconds_ += dt;
    }
    if (haveLast_) LearnGain(p.x, running);
    lastRunnerX_ = p.x;
    haveLast_ = true;

    // The coins picked up so far (the level object goes at the win: what was seen is kept).
    int picked = 0;
    for (int i = 0; i < pickupCount_; ++i)
        if (const twofold::Pickup* pickup = pickups_[i].Get(); pickup && pickup->Taken()) picked += pickup->coins;
    pickedCoins_ = std::max(pickedCoins_, picked);

    // Standing (the level's start, the boss fight): the finger is lifted.
    if (!running) return Release();
    if (LevelPrefab* level = scene_.level.Get(); level && runner.isPlayerRun) {
        runLevel_ = level->gameObject().name;
        if (const size_t clone = runLevel_.find("(Clone)"); clone != std::string::npos) runLevel_.resize(clone);
        runTheme_ = level->theme.empty() ? kDefaultTheme : level->theme;
        // A level may place its boss after it starts: looked for again now and then while missing.
        if (!scene_.boss && tf::Time::frameCount % 30 == 0)
            scene_.boss = level->gameObject().GetComponentInChildren<Boss>(true);
        if (Boss* boss = scene_.boss.Get()) runBossHealth_ = boss->health;
        runNumber_ = runner.playerValue;
    }

    See(p.z);
    // A bonus level has gems and no enemies: the next gem ahead is where to go (its pads included).
    targetX_ = gemCount_ > 0 ? NearestGemX(p.z, p.x) : Steer(p.x, runner.playerValue, p.z);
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
    float radius = 0.5f;
    if (scene_.runner) {
        if (auto* body = scene_.runner->GetComponent<tf::Collider>()) {
            float x, z, hz;
            VolumeOf(*body, x, z, radius, hz);
        }
    }
    runnerRadius_ = radius;
    // A level tried again is known a little better: the sight grows towards the whole distance.
    const float sight = traits_.sight > 0
                            ? settings_.sightDistance - (settings_.sightDistance - traits_.sight) * Learnt()
                            : settings_.sightDistance;
    // The gravity zones as the pads' flights meet them, and the flight as this runner makes it.
    AutoplayPlanner::Zone zones[AutoplayPlanner::kMaxZones];
    int zoneCount = 0;
    for (int i = 0; i < zoneCount_; ++i) {
        const twofold::GravityZone* zone = zones_[i].Get();
        const tf::Collider* volume = zone ? zone->GetComponent<tf::Collider>() : nullptr;
        if (!volume || !zone->enabled() || !zone->gameObject().activeInHierarchy()) continue;
        float x, z, hx, hz;
        VolumeOf(*volume, x, z, hx, hz);
        zones[zoneCount++] = {z - hz, z + hz, zone->gravityScale};
    }
    AutoplayPlanner::Flight flight;
    flight.gravity = -tf::Physics::gravity().y;
    flight.step = tf::Time::fixedDeltaTime;
    if (padLaunch_ > 0) flight.launch = padLaunch_;
    if (scene_.runner)
        if (const auto* pull = scene_.runner->GetComponent<twofold::GravitationModifier>())
            flight.fallPull = pull->addToGravForce * tf::Time::fixedDeltaTime;
    planner_.SetZones(zones, zoneCount, flight, forwardSpeed_);
    AutoplayPlanner::Seen ahead[kMaxObstacles];
    int n = 0;
    for (int i = 0; i < obstacleCount_; ++i) {
        const Obstacle& o = obstacles_[i];
        tf::Collider* volume = o.volume.Get();
        if (!volume || !volume->enabled() || !volume->gameObject().activeInHierarchy()) continue;  // met, or gone
        AutoplayPlanner::Seen s;
        s.kind = o.kind;
        VolumeOf(*volume, s.x, s.z, s.halfWidth, s.halfDepth);
        if (s.z - s.halfDepth - runnerZ > sight) continue;  // too far to read
        if (o.kind == Kind::Enemy) {
            EnemyControl* e = o.enemy.Get();
            if (!e) continue;
            s.value = e->enemyValue;
            // A number is read off its plate: one that is not showing yet is unknown.
            tf::Text* plate = e->back.Get();
            s.readable = !plate || plate->gameObject().activeInHierarchy();
        }
        ahead[n++] = s;
    }
    planner_.See(ahead, n, runnerZ, radius, kBand);
}

// ---- Skill ----

namespace {

uint64_t Mix(uint64_t x) {  // splitmix64's finaliser: neighbouring inputs give unrelated draws
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

float Unit(uint64_t bits) { return float(bits >> 40) / float(1ull << 24); }  // [0, 1)

}  // namespace

const char* Autoplay::Name(Skill skill) {
    switch (skill) {
        case Skill::Expert: return "expert";
        case Skill::Casual: return "casual";
        case Skill::Novice: return "novice";
    }
    return "?";
}

bool Autoplay::ParseSkill(const std::string& name, Skill& skill) {
    for (Skill s : {Skill::Expert, Skill::Casual, Skill::Novice})
        if (name == Name(s)) {
            skill = s;
            return true;
        }
    return false;
}

Autoplay::SkillTraits Autoplay::TraitsOf(Skill skill) {
    switch (skill) {
        case Skill::Expert: return {};
        // Measured on the forty-level campaign (scripts/balance): a casual bot wins about 80% of first
        // tries from level 20 on, a novice about 96% in levels 1-5.
        case Skill::Casual: return {.sight = 22, .reactionDelay = 0.25f, .endNoise = 0.6f, .blindChance = 0.02f};
        case Skill::Novice: return {.sight = 16, .reactionDelay = 0.35f, .endNoise = 1.0f, .blindChance = 0.03f};
    }
    return {};
}

float Autoplay::Learnt() const {
    // Each try of the same level takes a third off what the skill lacks.
    float left = 1;
    for (int i = 0; i < attemptsOfLevel_ && left > 0.01f; ++i) left *= 2.f / 3;
    return left;
}

uint64_t Autoplay::Draw(uint64_t what) const {
    return Mix(Mix(Mix(settings_.seed) ^ uint64_t(attemptLevel_)) ^ (uint64_t(attemptsOfLevel_) << 20) ^ what);
}

float Autoplay::Steer(float runnerX, int value, float runnerZ) {
    AutoplayPlanner::Runner runner;
    runner.x = runnerX;
    runner.z = runnerZ;
    runner.radius = runnerRadius_;
    runner.value = value;
    // Units per second at the fastest drag (the runner moves by the drag's length).
    runner.lateral = settings_.fingerSpeed * float(tf::Screen::width) * gain_;
    runner.forward = forwardSpeed_;
    runner.band = kBand;
    runner.inAir = inAir_;
    runner.takeOffZ = takeOffZ_;
    if (settings_.skill == Skill::Expert) return planner_.Plan(runner);

    // A new nearest row: its draws (whether its lane is read, how the ends are weighed).
    if (planner_.RowCount() > 0) {
        const float zNear = planner_.RowAt(0).zNear;
        if (std::fabs(zNear - nearRowZ_) > 0.25f) {
            nearRowZ_ = zNear;
            const uint64_t row = uint64_t(int64_t(std::lround(zNear * 4)));
            const float learnt = Learnt();
            blindRegion_ = Unit(Draw(row * 3 + 1)) < traits_.blindChance * learnt ? int(Draw(row * 3 + 2) % 97) : -1;
            // Some rows are seen sooner than others: the delay is drawn per row, from half to one and a half.
            rowDelay_ = traits_.reactionDelay * learnt * (0.5f + Unit(Draw(row * 3)));
            choice_.endNoise = traits_.endNoise * learnt;
            for (int i = 0; i < AutoplayPlanner::kMaxRegions * AutoplayPlanner::kValues; ++i)
                choice_.endDraws[i] = 2 * Unit(Draw(row * 1000003 + uint64_t(i) * 7 + 3)) - 1;
        }
    }
    choice_.blindRegion = blindRegion_;
    const float planned = planner_.Plan(runner, choice_);
    // What is steered for now is what was planned reactionDelay ago.
    constexpr int kPlans = int(std::size(decltype(plans_){}));
    plans_[planHead_] = {clock_, planned};
    planHead_ = (planHead_ + 1) % kPlans;
    planCount_ = std::min(planCount_ + 1, kPlans);
    float x = planned;
    for (int i = 0; i < planCount_; ++i) {
        const Planned& p = plans_[(planHead_ - 1 - i + 2 * kPlans) % kPlans];
        x = p.x;
        if (clock_ - p.at >= rowDelay_) break;
    }
    return x;
}

}  // namespace app

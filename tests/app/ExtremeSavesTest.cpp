// Saved numbers at the ends of their range (a damaged or hand-edited save): every key the game
// writes, set to INT_MAX or INT_MIN, and the bot plays on. Under the sanitizer lane any signed
// overflow on the way (coins, the piggy bank, ticket counts, claim times) stops the test.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "GameTestWorld.h"
#include "app/Autoplay.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/storage/Preferences.h"
#include "game/player/PlayerControl.h"
#include "game/track/Attacker.h"

namespace twofold {
namespace {

using app::Autoplay;

// A memory store that notes every int key written, to find all the keys a launch uses.
class KeyNotingStore : public MemoryPreferences {
public:
    explicit KeyNotingStore(std::set<std::string>* keys) : keys_(keys) {}
    void SetInt(std::string_view key, int value) override {
        keys_->insert(std::string(key));
        MemoryPreferences::SetInt(key, value);
    }

private:
    std::set<std::string>* keys_;
};

class ExtremeSavesTest : public GameTestWorld {
protected:
    void Play(int levels) {
        Random::InitState(7);
        Rng::SetClockSeedOverride(7);
        Attacker::attackersAmount = 0;
        LoadMainScene();
        ASSERT_NE(FindObjectOfType<PlayerControl>(), nullptr);
        Autoplay bot({.levels = levels});
        for (int i = 0; i < 60 * 900 && !bot.Done(); ++i) {
            Autoplay::Feed(bot.Step(world(), kFrame));
            Tick();
        }
        EXPECT_TRUE(bot.Done()) << "the bot could not finish " << levels << " levels";
    }
};

TEST_F(ExtremeSavesTest, EverySavedNumberAtItsLimitsLeavesTheGamePlayable) {
    std::set<std::string> keys;
    Preferences::Install(std::make_unique<KeyNotingStore>(&keys));
    Relaunch();
    Play(3);
    ASSERT_GT(keys.size(), 10u) << "a launch and three levels write more keys than that";
    for (const int extreme : {INT_MAX, INT_MIN}) {
        Preferences::Install(std::make_unique<MemoryPreferences>());
        for (const std::string& key : keys) Preferences::SetInt(key, extreme);
        Relaunch();
        SCOPED_TRACE("every key at " + std::to_string(extreme));
        Play(2);
    }
}

// The claim time's seconds are counted in 64 bits whatever a saved field holds.
TEST(ExtremeSavedTime, ClaimTimesAtTheEndsOfIntCountInSixtyFourBits) {
    tf::DateTime t;
    t.year = 2026;
    t.month = 1;
    t.day = 1;
    t.hour = INT_MAX;
    t.minute = INT_MAX;
    t.second = INT_MAX;
    const int64_t base = tf::DateTime{2026, 1, 1, 0, 0, 0}.ToSeconds();
    EXPECT_EQ(t.ToSeconds(), base + int64_t(INT_MAX) * (3600 + 60 + 1));
    t.hour = t.minute = t.second = INT_MIN;
    EXPECT_EQ(t.ToSeconds(), base + int64_t(INT_MIN) * (3600 + 60 + 1));
}

}  // namespace
}  // namespace twofold

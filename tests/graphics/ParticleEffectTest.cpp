/*
 * Drives ParticleEffect in a test world and checks when particles are born, how they move and age,
 * and when they go. MakeBurst fills in an effect while its object is inactive, so the play that
 * starts on activation already has those settings. Tests then change further fields, some calling
 * Play once these are set, advance time with Tick or RunFor, and read the live particles back. The
 * allocation test calls Simulate directly, and the validation test spoils fresh components one
 * field at a time.
 */
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "TestWorld.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/ParticleEffect.h"

namespace tf {
namespace {

class ParticleEffectTest : public TestWorld {
protected:
    void InstallSystems(World& w) override { InstallGraphicsSystems(w); }

    // A one-shot burst of `count` particles that live exactly `lifetime` seconds.
    ParticleEffect* MakeBurst(int count, float lifetime, float at = 0) {
        GameObject* go = world().CreateObject("Effect");
        // Activation starts the play when playOnAwake is set, so the fields must be in place
        // first; on an active object the effect would begin with its defaults.
        go->SetActive(false);
        auto* e = go->AddComponent<ParticleEffect>();
        e->duration = 1;
        e->bursts = {{at, count}};
        e->startLifetime = {lifetime, lifetime};
        go->SetActive(true);
        return e;
    }
};

TEST_F(ParticleEffectTest, BurstEmitsItsCountAndParticlesDieAtTheirLifetime) {
    ParticleEffect* e = MakeBurst(12, 0.5f);
    EXPECT_TRUE(e->isPlaying()) << "playOnAwake";
    Tick();
    EXPECT_EQ(e->particleCount(), 12);
    RunFor(0.4f);
    EXPECT_EQ(e->particleCount(), 12);
    // Ages read 0.4 and not 0.4 plus the first Tick's 1/60: a particle is not aged in the frame
    // that emits it. The tolerance of 0.001 is tight enough to tell the two apart.
    for (const Particle& p : e->particles()) EXPECT_NEAR(p.age, 0.4f, 1e-3f);
    RunFor(0.15f);
    EXPECT_EQ(e->particleCount(), 0);
    EXPECT_TRUE(e->isPlaying()) << "the play lasts its duration";
    RunFor(0.5f);
    EXPECT_FALSE(e->isPlaying()) << "done emitting and nothing left";
}

TEST_F(ParticleEffectTest, BurstsFireWhenThePlayReachesTheirTime) {
    ParticleEffect* e = MakeBurst(5, 2, 0.3f);
    e->bursts.push_back({1.0f, 7});  // right at the end of a one-shot play
    RunFor(0.25f);
    EXPECT_EQ(e->particleCount(), 0);
    RunFor(0.1f);
    EXPECT_EQ(e->particleCount(), 5);
    // Brings the play to 1.05 s. The first five live for 2 s, so they are still there and the
    // count is 5 + 7.
    RunFor(0.7f);
    EXPECT_EQ(e->particleCount(), 12);

    // Looping plays burst again every duration.
    ParticleEffect* loop = MakeBurst(4, 0.1f);
    loop->duration = 0.5f;
    loop->looping = true;
    // A burst is seen as a rise in the count. That works because particles live 0.1 s and so are
    // gone well before the next burst, 0.5 s after the last.
    int bursts = 0, before = 0;
    for (int i = 0; i < 80; ++i) {  // 1.33 s: plays start at 0, 0.5 and 1.0
        Tick();
        if (loop->particleCount() > before) ++bursts;
        before = loop->particleCount();
    }
    EXPECT_EQ(bursts, 3);
    EXPECT_TRUE(loop->isPlaying());
}

TEST_F(ParticleEffectTest, EmissionNeverOutgrowsThePool) {
    // The burst asks for 500 and the rate for about 500 more, and a 5 s lifetime means no deaths
    // make room, so just the limit of 50 can hold the count down.
    ParticleEffect* e = MakeBurst(500, 5);
    e->maxParticles = 50;
    e->rateOverTime = 1000;
    e->Play();
    RunFor(0.5f);
    EXPECT_EQ(e->particleCount(), 50);
    e->Emit(10);
    EXPECT_EQ(e->particleCount(), 50);
}

TEST_F(ParticleEffectTest, StopEndsEmissionAndClearRemovesParticles) {
    ParticleEffect* e = MakeBurst(0, 0.5f);
    e->looping = true;
    e->rateOverTime = 60;
    RunFor(0.4f);
    int live = e->particleCount();
    // 60 per second for 0.4 s gives 24, and none has reached its 0.5 s lifetime yet.
    EXPECT_NEAR(live, 24, 1);
    e->Stop();
    EXPECT_FALSE(e->isPlaying());
    RunFor(0.2f);
    EXPECT_LT(e->particleCount(), live) << "the old ones live out their time";
    EXPECT_GT(e->particleCount(), 0);
    for (const Particle& p : e->particles()) EXPECT_GE(p.age, 0.2f - 1e-3f) << "and no new ones came";
    e->Clear();
    EXPECT_EQ(e->particleCount(), 0);

    e->Play();
    RunFor(0.2f);
    EXPECT_GT(e->particleCount(), 0);
    e->Stop(true);
    EXPECT_EQ(e->particleCount(), 0);
}

TEST_F(ParticleEffectTest, ActivatingPlaysAndDeactivatingClears) {
    ParticleEffect* e = MakeBurst(8, 1);
    Tick();
    ASSERT_EQ(e->particleCount(), 8);
    e->gameObject().SetActive(false);
    EXPECT_EQ(e->particleCount(), 0);
    EXPECT_FALSE(e->isPlaying());
    RunFor(0.5f);
    e->gameObject().SetActive(true);  // the enemy's hit effect is shown this way
    Tick();
    EXPECT_EQ(e->particleCount(), 8);

    e->playOnAwake = false;
    e->gameObject().SetActive(false);
    e->gameObject().SetActive(true);
    Tick();
    EXPECT_EQ(e->particleCount(), 0);
}

TEST_F(ParticleEffectTest, ParticlesLiveInWorldSpaceAndFall) {
    ParticleEffect* e = MakeBurst(20, 2);
    e->transform().SetPosition({10, 0, 0});
    e->shape = EmitterShape::Cone;
    // No angle and no radius turn the cone into a single line from the emitter's position along
    // its forward axis, so the path can be worked out exactly.
    e->coneAngle = 0;
    e->shapeRadius = 0;
    e->startSpeed = {2, 2};
    e->gravity = 10;
    e->Play();
    Tick();
    e->transform().SetPosition({-50, 0, 0});  // moving the emitter leaves them behind
    e->transform().SetEulerAngles({0, 90, 0});
    RunFor(0.5f);
    for (const Particle& p : e->particles()) {
        EXPECT_NEAR(p.position.x, 10, 1e-3f);
        EXPECT_NEAR(p.position.z, 1.0f, 0.05f) << "flew along +z at 2 units/s for 0.5 s";
        EXPECT_NEAR(p.velocity.y, -5, 0.01f) << "10 units/s^2 for 0.5 s";
    }
}

TEST_F(ParticleEffectTest, StartValuesComeFromTheirRangesAndColours) {
    ParticleEffect* e = MakeBurst(200, 1);
    e->startSize = {0.2f, 0.4f};
    e->startLifetime = {0.5f, 1.5f};
    e->colors = {Color{1, 0, 0, 1}, Color{0, 0, 1, 1}};
    e->Play();
    Tick();
    bool red = false, blue = false;
    for (const Particle& p : e->particles()) {
        EXPECT_GE(p.size, 0.2f);
        EXPECT_LE(p.size, 0.4f);
        EXPECT_GE(p.lifetime, 0.5f);
        EXPECT_LE(p.lifetime, 1.5f);
        red = red || p.color == Color{1, 0, 0, 1};
        blue = blue || p.color == Color{0, 0, 1, 1};
        EXPECT_TRUE(p.color == (Color{1, 0, 0, 1}) || p.color == (Color{0, 0, 1, 1}));
    }
    EXPECT_TRUE(red && blue);
}

TEST_F(ParticleEffectTest, SimulationAllocatesNothingOncePlaying) {
    ParticleEffect* e = MakeBurst(30, 0.3f);
    e->looping = true;
    e->duration = 0.25f;
    e->rateOverTime = 100;
    e->Play();
    e->Simulate(1.f / 60);
    // Counting starts after Play and one step, which leaves set-up out. The 300 steps make 5 s, or
    // 20 loops of 0.25 s, so bursts, deaths and restarts are covered.
    AllocationCounter count;
    for (int i = 0; i < 300; ++i) e->Simulate(1.f / 60);
    EXPECT_EQ(count.Allocations(), 0u);
    EXPECT_GT(e->particleCount(), 0);
}

TEST_F(ParticleEffectTest, ValidateNamesTheBadValue) {
    struct Case {
        void (*spoil)(ParticleEffect&);
        const char* message;
    };
    Case cases[] = {
        {[](ParticleEffect& e) { e.duration = -1; }, "duration must be positive"},
        {[](ParticleEffect& e) {
             e.bursts = {{0, -3}};
         },
         "bursts[0].count must not be negative"},
        {[](ParticleEffect& e) {
             // The burst at 2 is out of range because the default duration is shorter; raising
             // that default to 2 or more would break this case.
             e.bursts = {{0, 1}, {2, 1}};
         },
         "bursts[1].time must lie from 0 to duration"},
        {[](ParticleEffect& e) {
             e.startSize = {-0.1f, 0.2f};
         },
         "startSize.min must be at least 0"},
        {[](ParticleEffect& e) {
             e.startLifetime = {1, 0.5f};
         },
         "startLifetime.min must not be above"},
        {[](ParticleEffect& e) {
             e.startLifetime = {0, 0.5f};
         },
         "startLifetime.min must be above 0"},
        {[](ParticleEffect& e) { e.maxParticles = 0; }, "maxParticles must lie from 1"},
        {[](ParticleEffect& e) { e.rateOverTime = -5; }, "rateOverTime must not be negative"},
        {[](ParticleEffect& e) { e.shapeRadius = -1; }, "shapeRadius must not be negative"},
        {[](ParticleEffect& e) {
             e.boxSize = {1, -1, 1};
         },
         "boxSize must not be negative"},
    };
    for (const Case& c : cases) {
        // A new component for each case keeps one spoiled field from affecting the next, and shows
        // that the defaults are valid.
        auto* e = world().CreateObject("Effect")->AddComponent<ParticleEffect>();
        EXPECT_EQ(e->Validate(), "");
        c.spoil(*e);
        EXPECT_NE(e->Validate().find(c.message), std::string::npos) << e->Validate() << " / " << c.message;
    }
}

}  // namespace
}  // namespace tf

// The physics step in the boss fight's busiest moment: 101 pooled attacker capsules walking into
// the boss capsule (spent on contact, sent again from the pool), 60 trigger volumes along the
// track and the runner crossing them, one fixed step per frame.
//
// Counters: physics_us_per_step (the PhysicsSystem's own share of the frame), allocs_per_step
// (operator new calls during the measured frames: the target is 0), bullet_allocs_per_step
// (Bullet's own allocator, counted too), events_per_step, pairs.
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

// ---- Allocation counting ------------------------------------------------------------------

namespace {
size_t gBulletAllocs = 0;

void* BulletAlloc(size_t size) {
    ++gBulletAllocs;
    return std::malloc(size);
}
void BulletFree(void* p) { std::free(p); }
}  // namespace

namespace tf {
namespace {

// ---- The scene's behaviours, as the game's pieces act on physics --------------------------

// Walks to the boss while its capsule is enabled.
class BenchAttacker : public Behaviour {
    TF_OBJECT(BenchAttacker, Behaviour)
public:
    Vector3 target{0};
    float speed = 5;
    CapsuleCollider* capsule = nullptr;
    void Update() override {
        if (!capsule->enabled()) return;
        Vector3 p = transform().position();
        Vector3 d = target - p;
        float step = speed * Time::deltaTime;
        transform().SetPosition(glm::length(d) <= step ? target : p + glm::normalize(d) * step);
    }
};

// Spends every attacker that touches it.
class BenchBoss : public Behaviour {
    TF_OBJECT(BenchBoss, Behaviour)
public:
    int hits = 0;
    void OnCollisionEnter(const Collision& c) override {
        if (!c.gameObject->CompareTag("Attacker")) return;
        ++hits;
        c.gameObject->SetActive(false);
    }
};

// Sends spent attackers again from their formation places, two per frame.
class BenchPool : public Behaviour {
    TF_OBJECT(BenchPool, Behaviour)
public:
    std::vector<GameObject*> attackers;
    std::vector<Vector3> places;
    size_t next = 0;
    void Update() override {
        for (int sent = 0, looked = 0; sent < 2 && looked < int(attackers.size()); ++looked) {
            size_t i = next;
            next = (next + 1) % attackers.size();
            if (attackers[i]->activeSelf()) continue;
            attackers[i]->transform().SetPosition(places[i]);
            attackers[i]->SetActive(true);
            ++sent;
        }
    }
};

// Runs down the track through the volumes and starts again at its end.
class BenchRunner : public Behaviour {
    TF_OBJECT(BenchRunner, Behaviour)
public:
    Rigidbody* body = nullptr;
    int crossings = 0;
    void Update() override {
        body->SetVelocity({0, 0, 12});
        if (transform().position().z > 300) transform().SetPosition({10, 0, -5});
    }
    void OnTriggerEnter(Collider&) override { ++crossings; }
};

// Times the physics step from inside the frame: one stamp before it, one after.
struct StepClock {
    std::chrono::steady_clock::time_point started;
    double seconds = 0;
};
class ClockStart : public WorldSystem {
public:
    explicit ClockStart(StepClock& c) : clock_(c) {}
    void Run(Phase phase, float) override {
        if (phase == Phase::FixedStep) clock_.started = std::chrono::steady_clock::now();
    }

private:
    StepClock& clock_;
};
class ClockStop : public WorldSystem {
public:
    explicit ClockStop(StepClock& c) : clock_(c) {}
    void Run(Phase phase, float) override {
        if (phase == Phase::FixedStep)
            clock_.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - clock_.started).count();
    }

private:
    StepClock& clock_;
};

struct BossFightScene {
    World world;
    StepClock clock;
    PhysicsSystem* physics = nullptr;
    BenchBoss* boss = nullptr;
    BenchRunner* runner = nullptr;

    BossFightScene() {
        world.AddSystem(std::make_unique<ClockStart>(clock));
        InstallPhysicsSystems(world);
        world.AddSystem(std::make_unique<ClockStop>(clock));
        physics = PhysicsSystem::Of(world);

        GameObject* bossObject = world.CreateObject("Boss");
        bossObject->transform().SetPosition({0, 0, 20});
        auto* bossCapsule = bossObject->AddComponent<CapsuleCollider>();
        bossCapsule->radius = 1;
        bossCapsule->height = 3;
        boss = bossObject->AddComponent<BenchBoss>();

        // The pool: made once, inactive, as the boss fight makes it.
        GameObject* poolObject = world.CreateObject("Pool");
        auto* pool = poolObject->AddComponent<BenchPool>();
        for (int i = 0; i < 101; ++i) {
            GameObject* a = world.CreateObject("Attacker", &poolObject->transform());
            a->tag = "Attacker";
            int row = i / 10, k = i % 10;
            int offsetX = k % 2 ? k : -k;  // 0, 1, -2, 3, -4, ...
            Vector3 place{float(offsetX), 0, float(row) - 2};
            a->transform().SetPosition(place);
            auto* rb = a->AddComponent<Rigidbody>();
            rb->useGravity = false;
            rb->constraints = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY;
            auto* capsule = a->AddComponent<CapsuleCollider>();
            auto* walk = a->AddComponent<BenchAttacker>();
            walk->capsule = capsule;
            walk->target = {0, 0, 20};
            walk->speed = 4 + 2 * float(i % 7) / 6;
            a->SetActive(false);
            pool->attackers.push_back(a);
            pool->places.push_back(place);
        }

        for (int i = 0; i < 60; ++i) {
            GameObject* v = world.CreateObject("Volume");
            v->transform().SetPosition({10, 0, 5.f * float(i)});
            auto* box = v->AddComponent<BoxCollider>();
            box->size = {3, 3, 0.5f};
            box->isTrigger = true;
        }

        GameObject* runnerObject = world.CreateObject("Runner");
        runnerObject->transform().SetPosition({10, 0, -5});
        auto* rb = runnerObject->AddComponent<Rigidbody>();
        rb->useGravity = false;
        rb->constraints = RigidbodyConstraints::FreezeRotation;
        runnerObject->AddComponent<CapsuleCollider>();
        runner = runnerObject->AddComponent<BenchRunner>();
        runner->body = rb;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(Time::fixedDeltaTime);
    }
};

void BM_BossFightPhysicsStep(benchmark::State& state) {
    Time::Reset();
    BossFightScene scene;
    scene.Frames(3000);  // a minute of play: every attacker spent and sent again many times
    size_t news = AllocationCounter::Total(), bullet = gBulletAllocs;
    int64_t steps = scene.physics->StepCount();
    int hits = scene.boss->hits, crossings = scene.runner->crossings;
    scene.clock.seconds = 0;
    for (auto _ : state) scene.world.Tick(Time::fixedDeltaTime);
    news = AllocationCounter::Total() - news;  // before the counters below allocate their names
    bullet = gBulletAllocs - bullet;
    double measured = double(scene.physics->StepCount() - steps);
    state.counters["physics_us_per_step"] = scene.clock.seconds * 1e6 / measured;
    state.counters["allocs_per_step"] = double(news) / measured;
    state.counters["bullet_allocs_per_step"] = double(bullet) / measured;
    state.counters["events_per_step"] =
        double(scene.boss->hits - hits + scene.runner->crossings - crossings) / measured;
    state.counters["bodies"] = scene.physics->BodyCount();
    state.counters["pairs"] = scene.physics->PairCount();
}
BENCHMARK(BM_BossFightPhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tf

int main(int argc, char** argv) {
    btAlignedAllocSetCustom(BulletAlloc, BulletFree);  // before any Bullet object exists
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

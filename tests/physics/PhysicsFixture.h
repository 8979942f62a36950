#pragma once
// Shared set-up of the physics tests: a world with the physics system, fixed 0.02 s frames, a few
// builders and a behaviour that writes down every physics event it hears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SphereCollider.h"

namespace tf {

// Every event heard, in order: "<step> <receiver> <Event> <other>".
inline std::vector<std::string>& EventLines() {
    static std::vector<std::string> lines;
    return lines;
}

class EventRecorder : public Behaviour {
    TF_OBJECT(EventRecorder, Behaviour)
public:
    int triggerEnters = 0, triggerExits = 0, collisionEnters = 0, collisionExits = 0;
    Collision lastEnter;  // the last OnCollisionEnter, copied (pointers stay valid while the objects live)

    void OnTriggerEnter(Collider& other) override {
        ++triggerEnters;
        Note("TriggerEnter", other);
    }
    void OnTriggerExit(Collider& other) override {
        ++triggerExits;
        Note("TriggerExit", other);
    }
    void OnCollisionEnter(const Collision& c) override {
        ++collisionEnters;
        lastEnter = c;
        Note("CollisionEnter", *c.collider);
    }
    void OnCollisionExit(const Collision& c) override {
        ++collisionExits;
        Note("CollisionExit", *c.collider);
    }
    int Events() const { return triggerEnters + triggerExits + collisionEnters + collisionExits; }

private:
    void Note(const char* what, const Collider& other) {
        PhysicsSystem* s = PhysicsSystem::Of(gameObject().world());
        EventLines().push_back(std::to_string(s ? s->StepCount() : -1) + " " + name() + " " + what + " " +
                               other.name());
    }
};

// Sets its body's velocity every frame, as the runner does.
class Runner : public Behaviour {
    TF_OBJECT(Runner, Behaviour)
public:
    Vector3 velocity{0, 0, 10};
    void Update() override { GetComponent<Rigidbody>()->SetVelocity(velocity); }
};

// Walks its transform toward a point every frame, as attackers and the boss do.
class Walker : public Behaviour {
    TF_OBJECT(Walker, Behaviour)
public:
    Vector3 target{0};
    float speed = 5;
    void Update() override {
        Vector3 p = transform().position();
        Vector3 d = target - p;
        float step = speed * Time::deltaTime;
        transform().SetPosition(glm::length(d) <= step ? target : p + glm::normalize(d) * step);
    }
};

class PhysicsTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        EventLines().clear();
    }
    void InstallSystems(World& w) override { InstallPhysicsSystems(w); }

    PhysicsSystem& physics() { return *PhysicsSystem::Of(world()); }
    static constexpr float kStep = 0.02f;
    void Steps(int n) { RunFrames(n, kStep); }  // one fixed step per frame

    GameObject* Make(const char* name, const Vector3& localPosition, Transform* parent = nullptr) {
        GameObject* g = world().CreateObject(name, parent);
        g->transform().SetLocalPosition(localPosition);
        return g;
    }
    static BoxCollider* AddBox(GameObject* g, const Vector3& size, bool trigger = false) {
        auto* c = g->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    static SphereCollider* AddSphere(GameObject* g, float radius, bool trigger = false) {
        auto* c = g->AddComponent<SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return c;
    }
    static CapsuleCollider* AddCapsule(GameObject* g, float radius = 0.5f, float height = 2, int direction = 1) {
        auto* c = g->AddComponent<CapsuleCollider>();
        c->radius = radius;
        c->height = height;
        c->direction = direction;
        return c;
    }
    static Rigidbody* AddBody(GameObject* g, bool gravity = false, bool kinematic = false) {
        auto* rb = g->AddComponent<Rigidbody>();
        rb->useGravity = gravity;
        rb->isKinematic = kinematic;
        return rb;
    }
    static EventRecorder* Listen(GameObject* g) { return g->AddComponent<EventRecorder>(); }
};

}  // namespace tf

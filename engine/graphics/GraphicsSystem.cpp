/*
 * Keeps the lists of enabled drawables and advances effects and trails once per Animate phase.
 * Components add and remove themselves from OnEnable and OnDisable, and the lists hold plain
 * pointers that own nothing, so a component must be removed before it is destroyed.
 */
#include "engine/graphics/GraphicsSystem.h"

#include <algorithm>

#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleEffect.h"
#include "engine/graphics/Trail.h"

namespace tf {

namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    // A component can arrive both by adoption and by its own OnEnable; the search keeps it from
    // being listed, and so simulated, twice.
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
}  // namespace

// Room for a level's effects and trails: one shown for the first time mid-run allocates nothing.
GraphicsSystem::GraphicsSystem() {
    effects_.reserve(256);
    trails_.reserve(64);
    lights_.reserve(16);
}

void GraphicsSystem::Add(MeshRenderer* r) { AddOnce(renderers_, r); }
void GraphicsSystem::Remove(MeshRenderer* r) { std::erase(renderers_, r); }
void GraphicsSystem::Add(Light* l) { AddOnce(lights_, l); }
void GraphicsSystem::Remove(Light* l) { std::erase(lights_, l); }
void GraphicsSystem::Add(ParticleEffect* e) { AddOnce(effects_, e); }
void GraphicsSystem::Remove(ParticleEffect* e) { std::erase(effects_, e); }
void GraphicsSystem::Add(Trail* t) { AddOnce(trails_, t); }
void GraphicsSystem::Remove(Trail* t) { std::erase(trails_, t); }

void GraphicsSystem::Run(Phase phase, float dt) {
    if (phase != Phase::Animate) return;
    // Indexing with a fresh size() stays valid if a Simulate call makes the list grow and
    // reallocate.
    for (size_t i = 0; i < effects_.size(); ++i) {
        ParticleEffect* e = effects_[i];
        if (e->isActiveAndEnabled()) World::Guard(*e, "Simulate", [e, dt] { e->Simulate(dt); });
    }
    for (size_t i = 0; i < trails_.size(); ++i) {
        Trail* t = trails_[i];
        if (t->isActiveAndEnabled()) World::Guard(*t, "Simulate", [t, dt] { t->Simulate(dt); });
    }
}

}  // namespace tf

#pragma once
// A TestWorld with the tween system installed, and small helpers for tween tests.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenModule.h"

namespace tf {

class TweenFixture : public TestWorld {
protected:
    void InstallSystems(World& w) override { InstallTweenSystems(w); }

    Transform& NewTransform(const std::string& name = "T", Transform* parent = nullptr) {
        return world().CreateObject(name, parent)->transform();
    }
    // Runs frames of dt until `seconds` have passed on the tweens' clock. A tween made before the
    // first of them starts in that frame's Tweens phase, so the clock begins there.
    void Play(float seconds, float dt = kFrame) {
        int frames = int(std::lround(seconds / dt));
        RunFrames(frames, dt);
    }
    std::vector<std::string> calls;  // what callbacks recorded, in order
    auto Record(std::string what) {
        return [this, what = std::move(what)] { calls.push_back(what); };
    }
};

// A linear tween of a float through a getter and a setter.
inline Tween Linear(float& v, float to, float seconds) {
    return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, to, seconds).SetEase(Ease::Linear);
}

// Closed forms of the curves the tests compare against.
inline float InSine(float t) { return 1 - std::cos(t * std::numbers::pi_v<float> / 2); }
inline float OutSine(float t) { return std::sin(t * std::numbers::pi_v<float> / 2); }
inline float OutQuad(float t) { return 1 - (1 - t) * (1 - t); }
inline float Clamp01(float t) { return t < 0 ? 0 : t > 1 ? 1 : t; }

}  // namespace tf

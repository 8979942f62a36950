/*
 * Collects the reset callbacks of singleton types; a scene switch runs the scene-scoped ones,
 * while tests run them all, each in the order it was registered.
 */
#include "engine/core/Singleton.h"

#include <vector>

namespace tf {

namespace {
struct Reset {
    std::function<void()> fn;
    bool sceneScoped;
};
std::vector<Reset>& Resets() {
    static std::vector<Reset> r;
    return r;
}
}  // namespace

void detail::RegisterSingletonReset(std::function<void()> reset, bool sceneScoped) {
    Resets().push_back({std::move(reset), sceneScoped});
}

void ResetSceneSingletons() {
    for (auto& r : Resets())
        if (r.sceneScoped) r.fn();
}

void ResetSingletonsForTests() {
    for (auto& r : Resets()) r.fn();
}

}  // namespace tf

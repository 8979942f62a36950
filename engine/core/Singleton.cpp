#include "engine/core/Singleton.h"

#include <vector>

namespace tf {

namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

void detail::RegisterSingletonReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void ResetSingletonsForTests() {
    for (auto& r : Resets()) r();
}

}  // namespace tf

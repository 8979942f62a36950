#include "render/SpriteAtlas.h"

#include <thread>

#include <string>

#include "render/SpriteArt.h"
#include "render/SpriteCanvas.h"
#include "render/WornArt.h"

namespace tf {

namespace {
// "worn:<look>" for every worn look: cells the renderer paints from the looks' meshes.
const std::vector<std::string>& WornIconNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (std::string_view look : WornArt::Looks())
            n.push_back(std::string(WornArt::kIconPrefix) + std::string(look));
        return n;
    }();
    return names;
}
}  // namespace

void SpriteAtlas::Build() {
    const auto names = SpriteArt::Names();
    names_.assign(names.begin(), names.end());
    firstWornIcon_ = int(names_.size());
    for (const std::string& n : WornIconNames()) names_.push_back(n);
    const int rows = (int(names_.size()) + kColumns - 1) / kColumns;
    width_ = kColumns * kCell;
    height_ = kCell;
    while (height_ < rows * kCell) height_ *= 2;
    pixels_.assign(size_t(width_) * height_ * 4, 0);

    // Pictures are independent, so they are drawn on a few threads to keep start-up short.
    const int count = firstWornIcon_;
    // A build without threads (the browser's) draws them all here.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    const int workers = 1;
#else
    const int workers = std::max(1, std::min(count, int(std::thread::hardware_concurrency())));
#endif
    auto draw = [&](int w) {
        for (int i = w; i < count; i += workers) {
            SpriteCanvas canvas(kCell);
            SpriteArt::Draw(names_[size_t(i)], canvas);
            const int x = (i % kColumns) * kCell, y = (i / kColumns) * kCell;
            canvas.ToRgba8(pixels_.data() + (size_t(y) * width_ + x) * 4, width_ * 4);
        }
    };
    if (workers == 1) {
        draw(0);
        return;
    }
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) threads.emplace_back(draw, w);
    for (std::thread& t : threads) t.join();
}

int SpriteAtlas::Find(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return int(i);
    return -1;
}

glm::ivec4 SpriteAtlas::Cell(int index) const {
    return {(index % kColumns) * kCell, (index / kColumns) * kCell, kCell, kCell};
}

glm::vec4 SpriteAtlas::Uv(int index) const {
    const int x = (index % kColumns) * kCell, y = (index / kColumns) * kCell;
    return {float(x) / float(width_), float(y) / float(height_), float(x + kCell) / float(width_),
            float(y + kCell) / float(height_)};
}

}  // namespace tf

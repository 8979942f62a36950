#include "render/SpriteAtlas.h"

#include <algorithm>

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
    // Cells left to right, a row at a time; a wide picture that does not fit the rest of a row
    // starts the next one.
    cells_.clear();
    int column = 0, row = 0;
    for (size_t i = 0; i < names_.size(); ++i) {
        const int span = std::clamp(int(i) < firstWornIcon_ ? SpriteArt::CellsWide(names_[i]) : 1, 1, kColumns);
        if (column + span > kColumns) column = 0, ++row;
        cells_.push_back({column * kCell, row * kCell, span * kCell, kCell});
        column += span;
    }
    const int rows = row + 1;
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
            const glm::ivec4 cell = cells_[size_t(i)];
            SpriteCanvas canvas(cell.z, cell.w);
            SpriteArt::Draw(names_[size_t(i)], canvas);
            canvas.ToRgba8(pixels_.data() + (size_t(cell.y) * width_ + cell.x) * 4, width_ * 4);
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

glm::ivec4 SpriteAtlas::Cell(int index) const { return cells_[size_t(index)]; }

glm::vec4 SpriteAtlas::Uv(int index) const {
    const glm::ivec4 c = cells_[size_t(index)];
    return {float(c.x) / float(width_), float(c.y) / float(height_), float(c.x + c.z) / float(width_),
            float(c.y + c.w) / float(height_)};
}

}  // namespace tf

#include "render/SpriteAtlas.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/graphics/ArtNames.h"
#include "render/SpriteArt.h"
#include "render/SpriteArtKey.h"
#include "render/SpriteCanvas.h"

namespace tf {

namespace {
// "worn:<look>" for every worn look: cells the renderer paints from the looks' meshes.
const std::vector<std::string>& WornIconNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (std::string_view look : art::kLooks) n.push_back(std::string(art::kWornIconPrefix) + std::string(look));
        return n;
    }();
    return names;
}

// The prepared file, little-endian: magic, the drawing code's key, a checksum of everything after
// it, the size and the cells (names and rectangles, checked against this program's own layout),
// then the pixels as runs of words: a count of transparent (zero) pixels, a count of pixels as
// they stand, those pixels; until the image is full.
constexpr char kMagic[8] = {'T', 'F', 'A', 'T', 'L', 'A', 'S', '1'};
constexpr size_t kChecked = sizeof(kMagic) + 8 + 8;  // the checksum covers the file from here

// A 64-bit hash of bytes, eight at a time (the pixels are megabytes; a phone reads them at start).
uint64_t Checksum(const uint8_t* data, size_t size) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        std::memcpy(&w, data + i, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    for (; i < size; ++i) h = (h ^ data[i]) * 0x100000001B3ull;
    return h ^ (h >> 29);
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int b = 0; b < 4; ++b) out.push_back(uint8_t(v >> (8 * b)));
}
void Put64(std::vector<uint8_t>& out, uint64_t v) {
    for (int b = 0; b < 8; ++b) out.push_back(uint8_t(v >> (8 * b)));
}

// Reads the file front to back; any read past its end marks it short.
struct Reader {
    std::span<const uint8_t> data;
    size_t at = 0;
    bool shortFile = false;
    bool Has(size_t n) {
        if (data.size() - at < n) shortFile = true;
        return !shortFile;
    }
    uint32_t U32() {
        if (!Has(4)) return 0;
        uint32_t v = 0;
        for (int b = 0; b < 4; ++b) v |= uint32_t(data[at + size_t(b)]) << (8 * b);
        at += 4;
        return v;
    }
    uint64_t U64() {
        const uint64_t lo = U32();
        return lo | uint64_t(U32()) << 32;
    }
};
}  // namespace

uint64_t SpriteAtlas::DrawingKey() {
    // The same sources drawn by another kind of build (another maths library) may differ in a
    // last bit: a file is for the kind of build that made it.
#if defined(__EMSCRIPTEN__)
    constexpr uint64_t kBuild = 1;
#else
    constexpr uint64_t kBuild = 2;
#endif
    return TWOFOLD_SPRITE_ART_KEY ^ kBuild;
}

void SpriteAtlas::Clear() {
    names_.clear();
    cells_.clear();
    pixels_.clear();
    width_ = height_ = firstWornIcon_ = 0;
}

void SpriteAtlas::Layout() {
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
}

void SpriteAtlas::Build() {
    Layout();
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

std::vector<uint8_t> SpriteAtlas::Serialize(uint64_t key) const {
    std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
    Put64(out, key);
    Put64(out, 0);  // the checksum, filled in at the end
    Put32(out, uint32_t(width_));
    Put32(out, uint32_t(height_));
    Put32(out, uint32_t(names_.size()));
    Put32(out, uint32_t(firstWornIcon_));
    for (size_t i = 0; i < names_.size(); ++i) {
        Put32(out, uint32_t(names_[i].size()));
        out.insert(out.end(), names_[i].begin(), names_[i].end());
        for (int k = 0; k < 4; ++k) Put32(out, uint32_t(cells_[i][k]));
    }
    const size_t total = pixels_.size() / 4;
    auto zero = [&](size_t p) {
        return pixels_[p * 4] == 0 && pixels_[p * 4 + 1] == 0 && pixels_[p * 4 + 2] == 0 && pixels_[p * 4 + 3] == 0;
    };
    for (size_t p = 0; p < total;) {
        size_t zeros = 0;
        while (p + zeros < total && zero(p + zeros)) ++zeros;
        size_t kept = 0;
        // A lone transparent pixel among coloured ones stays in the run (cheaper than a new pair).
        while (p + zeros + kept < total &&
               (!zero(p + zeros + kept) || (p + zeros + kept + 1 < total && !zero(p + zeros + kept + 1))))
            ++kept;
        Put32(out, uint32_t(zeros));
        Put32(out, uint32_t(kept));
        const uint8_t* from = pixels_.data() + (p + zeros) * 4;
        out.insert(out.end(), from, from + kept * 4);
        p += zeros + kept;
    }
    const uint64_t sum = Checksum(out.data() + kChecked, out.size() - kChecked);
    for (int b = 0; b < 8; ++b) out[sizeof(kMagic) + 8 + size_t(b)] = uint8_t(sum >> (8 * b));
    return out;
}

bool SpriteAtlas::Save(const std::string& path, std::string* error) const {
    const std::vector<uint8_t> bytes = Serialize();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    file.close();
    if (!file) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

bool SpriteAtlas::Load(std::span<const uint8_t> bytes, std::string* why) {
    Clear();
    auto refuse = [&](const std::string& reason) {
        Clear();
        if (why) *why = reason;
        return false;
    };
    Reader in{bytes};
    if (!in.Has(kChecked) || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0)
        return refuse("not a prepared atlas");
    in.at = sizeof(kMagic);
    if (in.U64() != DrawingKey()) return refuse("made by other drawing code");
    if (in.U64() != Checksum(bytes.data() + kChecked, bytes.size() - kChecked)) return refuse("damaged (checksum)");

    // The layout is this program's own; the file must agree with it cell for cell.
    Layout();
    const int width = int(in.U32()), height = int(in.U32());
    const size_t count = in.U32();
    const int firstWorn = int(in.U32());
    if (in.shortFile || width != width_ || height != height_ || count != names_.size() || firstWorn != firstWornIcon_)
        return refuse("another layout");
    for (size_t i = 0; i < count; ++i) {
        const uint32_t length = in.U32();
        if (!in.Has(length) ||
            std::string_view(reinterpret_cast<const char*>(bytes.data() + in.at), length) != names_[i])
            return refuse("other pictures");
        in.at += length;
        glm::ivec4 cell;
        for (int k = 0; k < 4; ++k) cell[k] = int(in.U32());
        if (in.shortFile || cell != cells_[i]) return refuse("other cells");
    }
    const size_t total = size_t(width_) * height_;
    pixels_.assign(total * 4, 0);
    for (size_t p = 0; p < total;) {
        const size_t zeros = in.U32(), kept = in.U32();
        if (in.shortFile || zeros > total - p || kept > total - p - zeros || !in.Has(kept * 4))
            return refuse("damaged (pixels)");
        p += zeros;
        std::memcpy(pixels_.data() + p * 4, bytes.data() + in.at, kept * 4);
        in.at += kept * 4;
        p += kept;
    }
    if (in.at != bytes.size()) return refuse("damaged (trailing bytes)");
    return true;
}

bool SpriteAtlas::LoadFile(const std::string& path, std::string* why) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Clear();
        if (why) *why = "no file " + path;
        return false;
    }
    file.seekg(0, std::ios::end);
    std::vector<uint8_t> bytes(size_t(std::max<std::streamoff>(0, file.tellg())));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file) bytes.clear();
    return Load(bytes, why);
}

bool SpriteAtlas::Prepare(const std::string& path, std::string* why) {
    if (!path.empty() && LoadFile(path, why)) return true;
    if (why && path.empty()) *why = "no prepared atlas";
    Build();
    return false;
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

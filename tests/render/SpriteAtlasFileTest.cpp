// The prepared sprite atlas: a file the build draws once, loaded at start in place of drawing.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "render/SpriteAtlas.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// Drawn once for the whole suite (the slow part).
const SpriteAtlas& Drawn() {
    static const SpriteAtlas atlas = [] {
        SpriteAtlas a;
        a.Build();
        return a;
    }();
    return atlas;
}

void ExpectSame(const SpriteAtlas& a, const SpriteAtlas& b) {
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    ASSERT_EQ(a.Count(), b.Count());
    EXPECT_EQ(a.FirstWornIcon(), b.FirstWornIcon());
    for (int i = 0; i < a.Count(); ++i) {
        EXPECT_EQ(a.Name(i), b.Name(i));
        EXPECT_EQ(a.Cell(i), b.Cell(i)) << a.Name(i);
        EXPECT_EQ(a.Uv(i), b.Uv(i)) << a.Name(i);
        EXPECT_EQ(a.Find(a.Name(i)), i);
        EXPECT_EQ(b.Find(a.Name(i)), i);
    }
    EXPECT_TRUE(a.Pixels() == b.Pixels()) << "the pixels differ";
}

class SpriteAtlasFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("twofold-atlas-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Write(const std::vector<uint8_t>& bytes) {
        const std::string path = (dir_ / "sprites.atlas").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    fs::path dir_;
};

TEST_F(SpriteAtlasFile, LoadsWhatWasDrawnPixelForPixel) {
    const std::string path = (dir_ / "sprites.atlas").string();
    std::string error;
    ASSERT_TRUE(Drawn().Save(path, &error)) << error;
    // Transparent runs are kept short: the file is much smaller than the image.
    EXPECT_LT(fs::file_size(path), Drawn().Pixels().size() / 2);
    SpriteAtlas loaded;
    std::string why;
    EXPECT_TRUE(loaded.Prepare(path, &why)) << why;
    ExpectSame(loaded, Drawn());
    // A picture and a transparent corner, to be sure the image is not empty on both sides.
    const glm::ivec4 coin = loaded.Cell(loaded.Find("coin"));
    const size_t middle = (size_t(coin.y + coin.w / 2) * size_t(loaded.Width()) + size_t(coin.x + coin.z / 2)) * 4;
    EXPECT_EQ(loaded.Pixels()[middle + 3], 255);
    EXPECT_EQ(loaded.Pixels()[3], 0);
}

// Every file that is not this drawing code's whole atlas is refused, and Prepare draws the
// pictures instead: the same atlas, only slower.
TEST_F(SpriteAtlasFile, AStaleOrDamagedFileFallsBackToDrawing) {
    const std::vector<uint8_t> good = Drawn().Serialize();
    struct Case {
        const char* name;
        std::function<std::vector<uint8_t>()> make;  // the file's bytes
        const char* reason;                          // in why
    };
    auto changed = [&](size_t at) {
        std::vector<uint8_t> b = good;
        b[at] ^= 0x40;
        return b;
    };
    const Case cases[] = {
        {"empty", [] { return std::vector<uint8_t>(); }, "not a prepared atlas"},
        {"another kind of file", [&] { return changed(0); }, "not a prepared atlas"},
        {"made by other drawing code", [&] { return Drawn().Serialize(SpriteAtlas::DrawingKey() + 1); },
         "other drawing"},
        {"a changed size", [&] { return changed(24); }, "checksum"},
        {"a changed name", [&] { return changed(44); }, "checksum"},
        {"a changed pixel", [&] { return changed(good.size() - 3); }, "checksum"},
        {"cut short", [&] { return std::vector<uint8_t>(good.begin(), good.end() - 100); }, "checksum"},
        {"cut in its header", [&] { return std::vector<uint8_t>(good.begin(), good.begin() + 12); }, "not a prepared"},
        {"a byte more",
         [&] {
             std::vector<uint8_t> b = good;
             b.push_back(0);
             return b;
         },
         "checksum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteAtlas atlas;
        std::string why;
        EXPECT_FALSE(atlas.Load(c.make(), &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_EQ(atlas.Count(), 0);
        EXPECT_TRUE(atlas.Pixels().empty());
        why.clear();
        EXPECT_FALSE(atlas.Prepare(Write(c.make()), &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        ExpectSame(atlas, Drawn());
    }
    SpriteAtlas missing;
    std::string why;
    EXPECT_FALSE(missing.Prepare((dir_ / "none.atlas").string(), &why));
    EXPECT_NE(why.find("no file"), std::string::npos) << why;
    ExpectSame(missing, Drawn());
    SpriteAtlas none;
    EXPECT_FALSE(none.Prepare("", &why));
    ExpectSame(none, Drawn());
}

}  // namespace
}  // namespace tf

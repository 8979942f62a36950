// Screenshots written to a disk that cannot take them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "SmallDisk.h"
#include "render/Screenshot.h"

namespace {

// A screenshot on a full disk is reported as not saved, and no cut PNG is left behind.
TEST(ScreenshotTest, AWriteThatDoesNotFitFailsAndLeavesNoFile) {
    tf::testing::SmallDisk disk(64 * 1024);
    if (!disk.ok()) GTEST_SKIP() << disk.reason();
    std::vector<uint8_t> noise(256 * 256 * 4);
    uint32_t x = 12345;
    for (auto& b : noise) b = uint8_t((x = x * 1664525u + 1013904223u) >> 24);  // does not compress
    const std::string path = disk / "shot.png";
    std::string error;
    EXPECT_FALSE(tf::Screenshot::WritePng(path, 256, 256, noise, &error));
    EXPECT_NE(error.find("writing the PNG failed"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(tf::Screenshot::WritePng(disk / "small.png", 8, 8, std::vector<uint8_t>(8 * 8 * 4, 7), &error))
        << error;
}

}  // namespace

// The fuzz target's saved cases, in every test run: hand-made bad assets and the inputs fuzzing
// found. Each is checked the way the fuzz target checks an input (in place of the game's
// configuration, inside a copy of the assets) and must come back as problems naming the file:
// no crash, no hang, nothing taken as fine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Assets.h"
#include "engine/motion/AnimatorControllerLoader.h"
#include "game/GameModule.h"

namespace {

namespace fs = std::filesystem;

const char* kInput = "resources/GameConfig.json";

std::vector<fs::path> Cases() {
    std::vector<fs::path> cases;
    for (auto& e : fs::directory_iterator(fs::path(TWOFOLD_SOURCE_DIR) / "fuzz/cases"))
        if (e.is_regular_file()) cases.push_back(e.path());
    std::sort(cases.begin(), cases.end());
    return cases;
}

class FuzzCases : public ::testing::TestWithParam<fs::path> {
protected:
    static void SetUpTestSuite() {
        root_ = fs::temp_directory_path() / ("twofold-fuzz-cases-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::copy(fs::path(TWOFOLD_SOURCE_DIR) / "assets", root_, fs::copy_options::recursive);
        tf::RegisterEngineTypes();
        twofold::RegisterGameTypes();
        twofold::RegisterGameValidators();
        tf::Assets::SetRoot(root_);
    }
    static void TearDownTestSuite() {
        tf::Assets::SetRoot(fs::path(TWOFOLD_SOURCE_DIR) / "assets");
        fs::remove_all(root_);
    }
    static fs::path root_;
};
fs::path FuzzCases::root_;

TEST_P(FuzzCases, IsReportedAsAProblemOfTheFile) {
    std::ifstream in(GetParam(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::ofstream(root_ / kInput, std::ios::binary | std::ios::trunc) << text.str();
    tf::AnimatorControllerLoader::ClearCache();
    auto problems = tf::Assets::CheckFiles({kInput}, text.str().find("GameConfig") != std::string::npos);
    ASSERT_FALSE(problems.empty()) << "a bad asset passed the check";
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [](const std::string& p) {
        return p.find(kInput) != std::string::npos;
    })) << ::testing::PrintToString(problems);
}

INSTANTIATE_TEST_SUITE_P(Saved, FuzzCases, ::testing::ValuesIn(Cases()), [](const auto& info) {
    std::string name = info.param.stem().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
});

}  // namespace

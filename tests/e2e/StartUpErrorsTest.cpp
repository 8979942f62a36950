// End-to-end runs of the twofold program that must stop before the game runs: bad command lines
// (usage errors, exit 2) and bad data or data folders (start-up errors, exit 1).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code = -1;
    std::string output;  // stdout and stderr together
};

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

Outcome Twofold(const std::vector<std::string>& args) {
    std::string cmd = "timeout 60 " + Quote(TWOFOLD_BINARY);
    for (const auto& a : args) cmd += " " + Quote(a);
    cmd += " 2>&1";
    Outcome r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) r.output.append(buffer, n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class Folder {
public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "twofold-start-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return (fs::path(path_) / name).string(); }

private:
    std::string path_;
};

TEST(StartUp, ABrokenPrefabOfALevelStopsTheProgramNamingTheFile) {
    Folder dir;
    fs::copy(fs::path(TWOFOLD_SOURCE_DIR) / "assets", dir / "assets", fs::copy_options::recursive);
    std::ofstream(dir / "assets/levels/level01.json") << R"({"type": "Prefab", "root": {"name": 7}})";
    const Outcome r = Twofold({"--headless", "--frames", "60", "--assets", dir / "assets", "--data-dir", dir / "data"});
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("the configuration cannot be loaded"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("levels/level01.json: root.name: expected a string"), std::string::npos) << r.output;
    EXPECT_LT(r.output.size(), 4000u) << "said once, not at every frame";
}

}  // namespace

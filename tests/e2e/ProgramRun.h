// Running the twofold program from an end-to-end test: its exit code and everything it printed,
// and a fresh temporary folder per test (a data folder holds progress, which changes a run).
#pragma once

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tf::e2e {

struct ProgramResult {
    int code = -1;       // the exit code; -1 when it did not exit normally
    std::string output;  // stdout and stderr together
};

// One shell word, whatever the text holds.
inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the program with args; prefix goes before it on the command line (environment assignments
// such as "DISPLAY= ", or "timeout 60").
inline ProgramResult RunTwofold(const std::vector<std::string>& args, const std::string& prefix = "") {
    std::string cmd = prefix + " " + Quote(TWOFOLD_BINARY);
    for (const auto& a : args) cmd += " " + Quote(a);
    cmd += " 2>&1";
    ProgramResult r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) r.output.append(buffer, n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "twofold-e2e-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The highest "Level - N" that an analytics log reports complete; 0 when none.
inline int LastCompletion(const std::string& file) {
    std::ifstream in(file);
    int last = 0;
    const std::string mark = R"("status":"complete","progression01":"Level - )";
    for (std::string line; std::getline(in, line);)
        if (auto at = line.find(mark); at != std::string::npos)
            last = std::max(last, std::atoi(&line[at + mark.size()]));
    return last;
}

}  // namespace tf::e2e

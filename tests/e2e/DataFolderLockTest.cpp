// Two games on one data folder: the second stops at once instead of saving over the first.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Runs twofold with the data folder and extra arguments; exit code and stderr + stdout.
std::pair<int, std::string> RunTwofold(const std::string& dataDir, const std::string& args) {
    std::string cmd = "timeout 60 '" + std::string(TWOFOLD_BINARY) + "' --data-dir '" + dataDir + "' " + args + " 2>&1";
    std::string output;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return {-1, ""};
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) output.append(buffer, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// True when some process holds the lock on path.
bool Locked(const std::string& path) {
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return held;
}

TEST(DataFolderLock, ASecondGameOnTheSameFolderSaysSoAndExits1) {
    std::string pattern = (fs::temp_directory_path() / "twofold-lock-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string dir = pattern;
    const std::string lock = (fs::path(dir) / "twofold.lock").string();

    pid_t first = fork();
    ASSERT_NE(first, -1);
    if (first == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(TWOFOLD_BINARY, "twofold", "--headless", "--frames", "100000000", "--data-dir", dir.c_str(), nullptr);
        _exit(127);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!Locked(lock) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(Locked(lock)) << "the first game takes the lock";

    auto [code, output] = RunTwofold(dir, "--headless --frames 1");
    EXPECT_EQ(code, 1) << output;
    EXPECT_NE(output.find("the data folder " + dir + " is in use by another twofold"), std::string::npos) << output;

    // A killed game leaves no lock behind.
    kill(first, SIGKILL);
    int status = 0;
    waitpid(first, &status, 0);
    auto [after, afterOutput] = RunTwofold(dir, "--headless --frames 1");
    EXPECT_EQ(after, 0) << afterOutput;

    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace

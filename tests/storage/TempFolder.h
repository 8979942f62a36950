/*
 * Builds a folder name from the process id, a counter and the running test's name, so parallel
 * runs do not collide, and clears any leftover at that path before creating it. The folder object
 * owns the tree and cannot be copied, since two owners would delete the same files. WriteFile and
 * ReadFile handle whole files as raw bytes, so contents can be compared exactly.
 */
#pragma once
// A fresh folder under the system temp folder, removed with everything in it when the test ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace tf::testing {

class TempFolder {
public:
    TempFolder() {
        static int counter = 0;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "twofold-storage-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
        if (test) name += std::string("-") + test->name();
        for (char& c : name)
            if (c == '/') c = '_';  // typed and parameterised test names hold slashes
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // The error_code forms keep a failed cleanup from throwing out of the destructor.
        // Permissions are restored on the top folder alone, not on those below.
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace tf::testing

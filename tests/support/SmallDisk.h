#pragma once
// A small disk of its own for a test: a tmpfs of the given size mounted on a fresh folder, so a
// test can fill it and see what a full disk does. Mounting needs root (CI runs as root); where it
// cannot be done, reason() says why and the test skips with it.
//
//   SmallDisk disk(256 * 1024);
//   if (!disk.ok()) GTEST_SKIP() << disk.reason();
//   disk.Fill();   // every byte taken (a filler file); disk.Free() gives them back
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace tf::testing {

class SmallDisk {
public:
    explicit SmallDisk(size_t bytes) {
#ifdef __EMSCRIPTEN__
        (void)bytes;
        reason_ = "a browser's file system has no disks to mount";
#else
        std::string pattern = (std::filesystem::temp_directory_path() / "twofold-disk-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            reason_ = std::string("cannot make a folder to mount on: ") + std::strerror(errno);
            return;
        }
        path_ = pattern;
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        if (mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            reason_ = std::string("cannot mount a small tmpfs (needs root): ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
#endif
    }
    ~SmallDisk() {
#ifndef __EMSCRIPTEN__
        if (mounted_) umount2(path_.c_str(), MNT_DETACH);
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
#endif
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ok() const { return mounted_; }
    const std::string& reason() const { return reason_; }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }

    // Takes every free byte, leaving `leave` bytes (rounded to pages), with a filler file.
    void Fill(size_t leave = 0) {
        const int fd = open(Filler().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) return;
        std::vector<char> block(4096, 'x');
        for (;;) {
            if (leave > 0 && Available() <= leave) break;
            if (write(fd, block.data(), block.size()) <= 0) break;
        }
        close(fd);
    }
    void Free() { std::filesystem::remove(Filler()); }

    size_t Available() const {
        std::error_code ec;
        const auto space = std::filesystem::space(path_, ec);
        return ec ? 0 : size_t(space.available);
    }

private:
    std::string Filler() const { return (std::filesystem::path(path_) / "filler").string(); }
    std::string path_;
    std::string reason_;
    bool mounted_ = false;
};

}  // namespace tf::testing

#include "engine/analytics/FileEventTransport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace tf {

namespace {

// The length of the file up to and including its last newline: what stays of a file whose end
// may be a line cut off by a crash or a full disk.
off_t WholeLinesLength(int fd, off_t size) {
    char block[4096];
    for (off_t end = size; end > 0;) {
        const off_t start = end > off_t(sizeof block) ? end - off_t(sizeof block) : 0;
        const ssize_t n = pread(fd, block, size_t(end - start), start);
        if (n != end - start) return size;  // unreadable: leave it as it is
        for (ssize_t i = n - 1; i >= 0; --i)
            if (block[i] == '\n') return start + i + 1;
        end = start;
    }
    return 0;
}

}  // namespace

FileEventTransport::FileEventTransport(std::filesystem::path path) : path_(std::move(path)) {}

FileEventTransport::~FileEventTransport() {
    if (fd_ >= 0) close(fd_);
}

bool FileEventTransport::Open() {
    fd_ = open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        failed_ = true;
        Log::Error("Analytics: cannot open " + path_.string() + " for writing; its events are dropped");
        return false;
    }
    struct stat st {};
    if (fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        const off_t whole = WholeLinesLength(fd_, st.st_size);
        if (whole < st.st_size && ftruncate(fd_, whole) == 0)
            Log::Warning("Analytics: " + path_.string() + " ended in a cut-off line; it was dropped");
    }
    return true;
}

void FileEventTransport::Send(const AnalyticsEvent& event) {
    if (failed_ || (fd_ < 0 && !Open())) return;
    const std::string line = event.ToJson() + '\n';
    const off_t start = lseek(fd_, 0, SEEK_END);
    size_t done = 0;
    int error = 0;
    while (done < line.size()) {
        const ssize_t n = write(fd_, line.data() + done, line.size() - done);
        if (n > 0) {
            done += size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
    }
    if (done == line.size()) {
        failing_ = false;
        return;
    }
    // Whatever part of the line got in comes out again, so the next line starts on a line of its own.
    // If it cannot be cut back, nothing more is written: the next launch drops the piece on opening.
    if (done > 0 && (start < 0 || ftruncate(fd_, start) != 0)) {
        error = errno;
        failed_ = true;
    }
    if (!failing_ || failed_)
        Log::Error("Analytics: writing " + path_.string() + " failed (" + std::strerror(error) +
                   (failed_ ? "); its events are dropped" : "); events are dropped until it works again"));
    failing_ = true;
}

}  // namespace tf

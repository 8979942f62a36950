#include "engine/analytics/detail/FileEventTransport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/SaveThread.h"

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

// The file, used by the save thread once the first lines are posted.
struct FileEventTransport::File {
    std::filesystem::path path;
    int fd = -1;
    bool failed = false;   // the file cannot be opened or repaired: lines are dropped
    bool failing = false;  // the last write failed (reported once)
    size_t maxBytes = 0;   // 0: no bound

    // The file becomes "<name>.1" (replacing the one before) and a fresh file is started.
    bool Rotate() {
        std::filesystem::path older = path;
        older += ".1";
        close(fd);
        fd = -1;
        const bool moved = ::rename(path.c_str(), older.c_str()) == 0;
        if (!Open()) return false;
        // A file that cannot be moved is started again in place: the bound holds all the same.
        return moved || ftruncate(fd, 0) == 0;
    }

    ~File() {
        if (fd >= 0) close(fd);
    }

    bool Open() {
        fd = open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            failed = true;
            SaveThread::Report(LogLevel::Error,
                               "Analytics: cannot open " + path.string() + " for writing; its events are dropped");
            return false;
        }
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            const off_t whole = WholeLinesLength(fd, st.st_size);
            if (whole < st.st_size && ftruncate(fd, whole) == 0)
                SaveThread::Report(LogLevel::Warning,
                                   "Analytics: " + path.string() + " ended in a cut-off line; it was dropped");
        }
        return true;
    }

    void Write(const std::string& line) {
        if (failed || (fd < 0 && !Open())) return;
        off_t start = lseek(fd, 0, SEEK_END);
        if (maxBytes > 0 && start > 0 && size_t(start) + line.size() > maxBytes) {
            if (!Rotate()) return;
            start = 0;
        }
        size_t done = 0;
        int error = 0;
        while (done < line.size()) {
            const ssize_t n = write(fd, line.data() + done, line.size() - done);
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
            failing = false;
            return;
        }
        // Whatever part of the line got in comes out again, so the next line starts on a line of its own.
        // If it cannot be cut back, nothing more is written: the next launch drops the piece on opening.
        if (done > 0 && (start < 0 || ftruncate(fd, start) != 0)) {
            error = errno;
            failed = true;
        }
        if (!failing || failed)
            SaveThread::Report(
                LogLevel::Error,
                "Analytics: writing " + path.string() + " failed (" + std::strerror(error) +
                    (failed ? "); its events are dropped" : "); events are dropped until it works again"));
        failing = true;
    }
};

FileEventTransport::FileEventTransport(std::filesystem::path path, size_t maxBytes)
    : path_(std::move(path)), file_(std::make_shared<File>()) {
    file_->path = path_;
    file_->maxBytes = maxBytes;
}

FileEventTransport::~FileEventTransport() {
    Flush();
    SaveThread::Drain();
}

void FileEventTransport::Send(const AnalyticsEvent& event) { lines_.push_back(event.ToJson() + '\n'); }

void FileEventTransport::Flush() {
    if (lines_.empty()) return;
    // Held back while the preferences' commit of the frame has not worked (a full disk): a line
    // never tells of progress the save lost.
    SaveThread::PostAfterSaves([file = file_, lines = std::move(lines_)] {
        for (const std::string& line : lines) file->Write(line);
    });
    lines_.clear();
}

}  // namespace tf

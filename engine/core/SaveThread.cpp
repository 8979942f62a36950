#include "engine/core/SaveThread.h"

#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"

namespace tf {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

struct Queue {
    std::mutex mutex;
    std::condition_variable wake;  // a job was posted
    std::condition_variable idle;  // the queue ran empty
    std::deque<std::function<void()>> jobs;
    bool running = false;  // a job is being run
    std::vector<std::pair<LogLevel, std::string>> reports;
    pid_t owner = 0;         // the process whose thread serves this queue
    std::thread::id thread;  // the thread that serves it (set before the first job is posted)
    bool jobFailed = false;  // a job threw: logged the first time only
    // The main thread's: jobs posted while the thread held the lock, handed over at the next
    // Post, Kick or Drain. The main thread never waits for the lock except in Drain.
    std::vector<std::function<void()>> handoff;
    // The save thread's (only jobs touch them): whether a save failed, and the jobs kept meanwhile.
    bool holding = false;
    bool droppedHeld = false;
    std::deque<std::function<void()>> held;

    void Serve() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return !jobs.empty(); });
            auto job = std::move(jobs.front());
            jobs.pop_front();
            running = true;
            lock.unlock();
            Run(job);
            job = nullptr;  // what the job holds goes before the queue counts as idle
            lock.lock();
            running = false;
            if (jobs.empty()) idle.notify_all();
        }
    }

    // A job that throws must not end the program with every save queued behind it: the failure is
    // logged (the first one; a job that fails at every save would flood the log) and the jobs
    // after it, and those held for the saves, run as they would have.
    void Run(std::function<void()>& job) {
        std::string what;
        try {
            job();
            return;
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
            what = "unknown error";
        }
        std::lock_guard lock(mutex);
        if (jobFailed) return;
        jobFailed = true;
        reports.emplace_back(LogLevel::Error, "SaveThread: a save job failed: " + what +
                                                  "; the others go on (later failures are not logged)");
    }
};

// Never destroyed: objects destroyed at exit may still post and drain their last writes.
Queue* current = nullptr;

Queue& Current() {
    // A forked child has no thread behind the parent's queue (and its lock may have been held at
    // the fork): it starts a queue of its own and leaves the copied one alone.
    if (!current || current->owner != ::getpid()) {
        current = new Queue;
        current->owner = ::getpid();
        if constexpr (kThreads) {
            std::thread serving([q = current] { q->Serve(); });
            current->thread = serving.get_id();
            serving.detach();
        }
    }
    return *current;
}

// Under the queue's lock: the jobs waiting on the main thread join the queue.
void HandOver(Queue& q) {
    if (q.handoff.empty()) return;
    for (auto& job : q.handoff) q.jobs.push_back(std::move(job));
    q.handoff.clear();
    q.wake.notify_one();
}

void LogReports(std::vector<std::pair<LogLevel, std::string>>& reports) {
    for (auto& [level, text] : reports) Log::Write(level, text);
    reports.clear();
}

// Hands over and takes the reports if the lock is free at once. (Unused in a build without
// threads, whose posts run at once.)
[[maybe_unused]] void TryHandOver(Queue& q) {
    std::vector<std::pair<LogLevel, std::string>> reports;
    {
        std::unique_lock lock(q.mutex, std::try_to_lock);
        if (!lock.owns_lock()) return;
        HandOver(q);
        reports.swap(q.reports);
    }
    LogReports(reports);
}

// Post, Kick and Drain are the main thread's; a Drain in a job would wait for that job for ever.
void CheckCaller(const Queue& q, const char* what) {
    TF_ASSERT(!kThreads || std::this_thread::get_id() != q.thread, "called from a save job (a Drain would never end)");
    TF_ASSERT(OnMainThread(), what);
}

}  // namespace

void SaveThread::Post(std::function<void()> job) {
    Queue& q = Current();
    CheckCaller(q, "SaveThread::Post: main thread only");
    if constexpr (!kThreads) {
        q.Run(job);
        std::vector<std::pair<LogLevel, std::string>> reports;
        reports.swap(q.reports);
        LogReports(reports);
    } else {
        q.handoff.push_back(std::move(job));
        TryHandOver(q);
    }
}

void SaveThread::PostAfterSaves(std::function<void()> job) {
    Post([job = std::move(job)]() mutable {
        Queue& q = Current();
        if (!q.holding) {
            job();
            return;
        }
        if (q.held.size() >= kMaxHeld) {
            q.held.pop_front();
            if (!q.droppedHeld)
                Report(LogLevel::Warning,
                       "SaveThread: saving has failed for long; the oldest lines held back are dropped");
            q.droppedHeld = true;
        }
        q.held.push_back(std::move(job));
    });
}

void SaveThread::Hold() { Current().holding = true; }

void SaveThread::Release(bool runHeld) {
    Queue& q = Current();
    q.holding = false;
    q.droppedHeld = false;
    if (!runHeld) q.held.clear();
    while (!q.held.empty()) {
        auto job = std::move(q.held.front());
        q.held.pop_front();
        job();
    }
}

void SaveThread::Kick() {
    CheckCaller(Current(), "SaveThread::Kick: main thread only");
    if constexpr (kThreads) TryHandOver(Current());
}

void SaveThread::Drain() {
    Queue& q = Current();
    CheckCaller(q, "SaveThread::Drain: main thread only");
    std::vector<std::pair<LogLevel, std::string>> reports;
    {
        std::unique_lock lock(q.mutex);
        HandOver(q);
        q.idle.wait(lock, [&] { return q.jobs.empty() && !q.running; });
        reports.swap(q.reports);
    }
    LogReports(reports);
}

void SaveThread::Report(LogLevel level, std::string text) {
    Queue& q = Current();
    std::lock_guard lock(q.mutex);
    q.reports.emplace_back(level, std::move(text));
}

}  // namespace tf

#pragma once
// SaveThread: one background thread that runs the jobs writing saved data (the preferences'
// commits, the analytics lines), one at a time in the order they were posted, so a slow disk
// never stalls a frame and what is written later reaches the disk later.
//
//   SaveThread::Post([rows = std::move(rows)] { WriteAndSync(rows); });  // returns at once
//   SaveThread::Drain();   // every job posted so far has run (shutdown, tests)
//
// What must never reach the disk ahead of the saves before it (the analytics lines of a frame,
// after that frame's preferences) is posted with PostAfterSaves: while a save job has said Hold
// (its commit failed, its writes wait in memory), such jobs are kept, in order, and run once a
// save job says Release. So a log never tells of progress the save does not hold.
//
// A job must not touch what the main thread uses without its own lock; it reports problems with
// Report, and the main thread logs them at its next Post, Kick or Drain. Post and Kick never
// wait: a job posted while the thread holds the queue's lock waits on the main thread for the
// next Post or Kick (the engine kicks at the end of every frame). Post, Kick and Drain are main
// thread only, asserted (a Drain from a job would wait for that job for ever). A job that throws
// is logged as an error (the first time only) and the jobs after it run. A process forked from one whose thread is
// running starts its own thread. In a build without threads (the browser) Post runs the job at once.
#include <functional>
#include <string>

#include "engine/core/Log.h"

namespace tf {

class SaveThread {
public:
    static void Post(std::function<void()> job);
    static void PostAfterSaves(std::function<void()> job);  // run in turn, or kept while saves fail
    static void Kick();  // once a frame: hands over jobs posted while the thread was busy
    static void Drain();
    static void Report(LogLevel level, std::string text);  // from a job: logged on the main thread
    // From a save job: its saves failed (Hold) or all of them are saved (Release, which runs
    // the jobs kept meanwhile, in order). At most kMaxHeld jobs are kept: beyond that the oldest
    // is dropped (a disk full for hours must not fill the memory too), and one warning says so.
    // Release(false) drops the kept jobs instead (the saves they waited for are given up).
    static void Hold();
    static void Release(bool runHeld = true);
    static constexpr size_t kMaxHeld = 4096;
};

}  // namespace tf

#pragma once
// SaveThread: one background thread that runs the jobs writing saved data (the preferences'
// commits, the analytics lines), one at a time in the order they were posted, so a slow disk
// never stalls a frame and what is written later reaches the disk later.
//
//   SaveThread::Post([rows = std::move(rows)] { WriteAndSync(rows); });  // returns at once
//   SaveThread::Drain();   // every job posted so far has run (shutdown, tests)
//
// A job must not touch what the main thread uses without its own lock; it reports problems with
// Report, and the main thread logs them at its next Post, Kick or Drain. Post and Kick never
// wait: a job posted while the thread holds the queue's lock waits on the main thread for the
// next Post or Kick (the engine kicks at the end of every frame). Post, Kick and Drain are main
// thread only. A process forked from one whose thread is running starts its own thread. In a
// build without threads (the browser) Post runs the job at once.
#include <functional>
#include <string>

#include "engine/core/Log.h"

namespace tf {

class SaveThread {
public:
    static void Post(std::function<void()> job);
    static void Kick();  // once a frame: hands over jobs posted while the thread was busy
    static void Drain();
    static void Report(LogLevel level, std::string text);  // from a job: logged on the main thread
};

}  // namespace tf

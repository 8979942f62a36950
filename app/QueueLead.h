#pragma once
// QueueLead: how far ahead of what plays a sound queue is kept. 60 ms (and a device block) once
// running smoothly, three times that while the first (slow) frames run, and more for good each
// time the queue ran dry between blocks (a gap the player hears as a crackle), up to a fifth of a
// second; two calm seconds bring it halfway back to its floor (a shorter wait from tap to sound).
#include <algorithm>
#include <cstdint>

namespace app {

class QueueLead {
public:
    QueueLead(int rate, int block)
        : rate_(rate), floor_(rate * 60 / 1000 + block), most_(rate / 5), lead_(std::min(floor_ * 3, most_)) {}

    int Wanted(int queued) const { return queued < lead_ ? lead_ - queued : 0; }
    // A block of frames is queued at nowMs; dry: the queue ran out since the last one.
    void Queued(int frames, bool dry, uint64_t nowMs) {
        if (started_ && dry) {
            // This machine's frames are slower than the lead covers. The wait since the last
            // block is how slow: the floor covers that from now on (or half as much again). A
            // wait longer than any lead covers (a load, a first draw) is a one-off: no lead would
            // have bridged it, so the floor stays.
            ++dry_;
            const int stalled = int(std::min<uint64_t>(nowMs - lastQueued_, 1000) * uint64_t(rate_) / 1000);
            if (stalled <= most_) floor_ = std::min(std::max(floor_ * 3 / 2, stalled + floor_ / 2), most_);
            lead_ = std::max(lead_, floor_);
            calm_ = 0;
        }
        started_ = true;
        lastQueued_ = nowMs;
        calm_ += frames;
        if (calm_ >= rate_ * 2 && lead_ > floor_) {
            lead_ = floor_ + (lead_ - floor_) / 2;
            calm_ = 0;
        }
    }
    // The time away (a pause) is no stall of the game's frames.
    void Resumed(uint64_t nowMs) { lastQueued_ = nowMs; }

    int lead() const { return lead_; }
    int underruns() const { return dry_; }  // times the queue ran dry after the first block

private:
    int rate_;
    int floor_;  // the lead it settles back to
    int most_;   // the lead it never exceeds
    int lead_;
    int calm_ = 0;  // frames queued since the lead last changed
    int dry_ = 0;
    uint64_t lastQueued_ = 0;
    bool started_ = false;
};

}  // namespace app

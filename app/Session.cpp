#include "app/Session.h"

#include "engine/core/Application.h"

#include <cstdio>
#include <random>

#include "engine/core/Input.h"
#include "engine/core/Log.h"

namespace app {

bool Session::Prepare(Options& options, std::string& error) {
    if (!options.replay.empty()) {
        replay_ = InputRecording::Load(options.replay, error);
        if (!replay_) return false;
        if (options.seed && *options.seed != replay_->seed)
            tf::Log::Warning("twofold: --seed is ignored: the recording " + options.replay + " was made with seed " +
                             std::to_string(replay_->seed));
        options.seed = replay_->seed;
        options.scene = replay_->scene;
        options.width = replay_->width;
        options.height = replay_->height;
    }
    if (!options.script.empty()) {
        if (replay_) {
            error = "--script and --replay both drive the input; use one of them";
            return false;
        }
        if (!script_.Load(options.script, error)) return false;
        scripted_ = true;
    }
    if (!options.record.empty() && !options.seed) {
        // A recording is only exact with its seed: pick one now.
        std::random_device device;
        // Two draws fill the high and low halves; the mask clears the top bit, so the seed also
        // fits a signed 64-bit integer.
        options.seed = (static_cast<unsigned long long>(device()) << 32 | device()) & 0x7FFFFFFFFFFFFFFFull;
    }
    // Copied last, so Begin and Finish see the seed, scene and size settled above.
    options_ = options;
    return true;
}

void Session::Begin(GameHost&) {
    if (options_.record.empty()) return;
    InputRecording header;
    header.seed = options_.seed.value_or(0);
    header.scene = options_.scene;
    // The live screen size, which can differ from the one asked for in the options.
    header.width = tf::Screen::width;
    header.height = tf::Screen::height;
    feed_.StartRecording(std::move(header));
}

bool Session::HasEnd() const { return options_.frames >= 0 || replay_ || scripted_ || driver_; }

glm::ivec2 Session::RecordedSize() const {
    return replay_ ? glm::ivec2(replay_->width, replay_->height) : glm::ivec2(0);
}

bool Session::BeginFrame(GameHost& host, float& dt) {
    if (failed_) return false;
    if (tf::Application::QuitRequested()) return false;  // the player left from the menu
    if (options_.frames >= 0 && frames_ >= options_.frames) return false;
    if (replay_) {
        if (replayFrame_ >= replay_->frames.size()) return false;
        const RecordedFrame& f = replay_->frames[replayFrame_++];
        feed_.Feed(f);
        dt = f.dt;
        return true;
    }
    if (scripted_) {
        switch (script_.BeforeFrame(host.world(), feed_, dt)) {
            case ScriptRunner::Step::Frame: break;
            case ScriptRunner::Step::Done: return false;
            case ScriptRunner::Step::Failed: failed_ = true; return false;
        }
    }
    if (driver_ && !driver_(host.world(), feed_, dt)) return false;
    return true;
}

void Session::EndFrame(float dt) {
    feed_.EndFrame(dt);
    ++frames_;
}

int Session::Finish() {
    int rc = 0;
    if (failed_) {
        std::fprintf(stderr, "%s\n", script_.failure().c_str());
        rc = 1;
    }
    // Runs after a failed script too, so the frames leading up to the failure are still saved.
    if (feed_.Recording()) {
        std::string error;
        if (feed_.Recorded().Save(options_.record, error)) {
            std::fprintf(stderr, "twofold: recorded %zu frames (seed %llu) to %s\n", feed_.Recorded().frames.size(),
                         feed_.Recorded().seed, options_.record.c_str());
        } else {
            std::fprintf(stderr, "twofold: %s\n", error.c_str());
            rc = 1;
        }
    }
    return rc;
}

}  // namespace app

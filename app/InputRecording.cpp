#include "app/InputRecording.h"

#include <fstream>
#include <sstream>

#include "app/Options.h"
#include "engine/core/Input.h"

namespace app {

bool InputRecording::Save(const std::string& path, std::string& error) const {
    std::ofstream out(path);
    if (!out) {
        error = "cannot write the recording " + path;
        return false;
    }
    // Nine significant digits bring a float back exactly. With the default six, a dt of 1/60 would
    // be written as 0.0166667 and load as a different float.
    out.precision(9);
    out << "twofold-recording 1\nseed " << seed << "\nscene " << scene << "\nsize " << width << " " << height << "\n";
    for (auto& f : frames) {
        for (auto& e : f.events) {
            if (e.kind == 'P') out << "P " << e.x << " " << e.y << "\n";
            else out << e.kind << " " << e.code << " " << (e.down ? 1 : 0) << "\n";
        }
        out << "F " << f.dt << "\n";
    }
    // Flushing here makes a late write error, such as a full disk, show in the result.
    if (!out.flush()) {
        error = "cannot write the recording " + path;
        return false;
    }
    return true;
}

std::optional<InputRecording> InputRecording::Load(const std::string& path, std::string& error) {
    std::string text;
    if (!ReadInputFile(path, kMaxInputFileBytes, text, error)) {
        error = "the recording: " + error;
        return std::nullopt;
    }
    std::istringstream in(std::move(text));
    InputRecording r;
    std::string line;
    int lineNo = 0;
    RecordedFrame pending;
    auto bad = [&](const std::string& what) {
        error = path + ":" + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    if (!std::getline(in, line) || line != "twofold-recording 1") {
        lineNo = 1;
        return bad("not a twofold recording (expected 'twofold-recording 1')");
    }
    lineNo = 1;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty()) continue;
        std::istringstream ls(line);
        std::string tag;
        ls >> tag;
        if (tag == "seed") ls >> r.seed;
        else if (tag == "scene") {
            ls >> r.scene;
            if (ls && (r.scene.find('/') != std::string::npos || r.scene.find("..") != std::string::npos))
                return bad("expected a scene name from assets/scenes/");
        } else if (tag == "size") {
            ls >> r.width >> r.height;
            if (!ls || !SizeInRange(r.width, r.height)) return bad("expected a size of 64 to 8192 pixels each way");
        } else if (tag == "F") {
            ls >> pending.dt;
            if (!ls || pending.dt < 0 || pending.dt > 10) return bad("expected a frame time in seconds");
            r.frames.push_back(std::move(pending));
            pending = {};
            continue;
        } else if (tag == "P") {
            InputEvent e{'P'};
            ls >> e.x >> e.y;
            pending.events.push_back(e);
        } else if (tag == "B" || tag == "K") {
            InputEvent e{tag[0]};
            int d = 0;
            ls >> e.code >> d;
            e.down = d != 0;
            pending.events.push_back(e);
        } else {
            return bad("unknown record '" + tag + "'");
        }
        if (!ls) return bad("malformed line");
    }
    return r;
}

void InputRecording::Feed(const RecordedFrame& frame) const {
    for (auto& e : frame.events) {
        if (e.kind == 'P') tf::Input::FeedPointer(e.x, e.y);
        else if (e.kind == 'B') tf::Input::FeedButton(e.code, e.down);
        else if (e.kind == 'K') tf::Input::FeedKey(tf::KeyCode(e.code), e.down);
    }
}

}  // namespace app

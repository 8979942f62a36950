#include "app/WindowHost.h"

#ifdef TWOFOLD_WITH_RENDER

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include <SDL2/SDL.h>

#include "app/GameHost.h"
#include "app/SdlAudioOutput.h"
#include "app/WebAudioOutput.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SaveThread.h"
#include "render/GlesRenderer.h"
#include "render/SceneRenderer.h"
#include "render/Screenshot.h"
#include "render/Window.h"

namespace app {

namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;
constexpr float kMaxFrame = 0.1f;  // a stall (a drag of the window, a breakpoint) counts as this much

tf::KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return tf::KeyCode(int(tf::KeyCode::A) + int(k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return tf::KeyCode(int(tf::KeyCode::Alpha0) + int(k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return tf::KeyCode(int(tf::KeyCode::F1) + int(k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE: return tf::KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return tf::KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return tf::KeyCode::Escape;  // Android's back button arrives as AC_BACK
        case SDLK_BACKSPACE: return tf::KeyCode::Backspace;
        case SDLK_TAB: return tf::KeyCode::Tab;
        case SDLK_LEFT: return tf::KeyCode::LeftArrow;
        case SDLK_RIGHT: return tf::KeyCode::RightArrow;
        case SDLK_UP: return tf::KeyCode::UpArrow;
        case SDLK_DOWN: return tf::KeyCode::DownArrow;
        default: return tf::KeyCode::None;
    }
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    char text[32];
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

// One windowed or offscreen run.
// The device's rumble through SDL's haptics (a phone's vibrator, a pad's motors); nothing where a
// device has none.
class SdlHaptics : public tf::HapticsOutput {
public:
    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() < 1) return false;
        device_ = SDL_HapticOpen(0);
        if (device_ && SDL_HapticRumbleInit(device_) != 0) {
            SDL_HapticClose(device_);
            device_ = nullptr;
        }
        return device_ != nullptr;
    }
    void Buzz(float seconds, float strength) override {
        if (device_) SDL_HapticRumblePlay(device_, strength, Uint32(seconds * 1000));
    }
    ~SdlHaptics() override {
        if (device_) SDL_HapticClose(device_);
    }

private:
    SDL_Haptic* device_ = nullptr;
};

class WindowRun {
public:
    WindowRun(Options options, Session& session) : options_(std::move(options)), session_(session) {}

    int Go(AutoplayReport* report) {
        if (const int rc = Start()) return rc;
        while (Frame())
            if (report && ticked_) report->AddFrame(tickMs_);
        return Finish();
    }

    // Opens the window and the game; 0, or the exit code when that fails.
    int Start() {
        std::string error;
        const bool offscreen = options_.offscreen;
        tf::WindowDesc desc;
        desc.width = options_.width;
        desc.height = options_.height;
        desc.mode = offscreen ? tf::WindowMode::Offscreen : tf::WindowMode::Windowed;
        // A recording has no resize records and a replay keeps its size: the window stays put.
        desc.resizable = options_.record.empty() && !session_.Replaying();
        window_ = tf::Window::Open(desc, &error);
        if (!window_) {
            std::fprintf(stderr, "twofold: %s\n", error.c_str());
            if (!offscreen)
                std::fprintf(stderr,
                             "twofold: without a display, use --offscreen (pictures with --screenshot) or "
                             "--headless (no picture at all)\n");
            return 1;
        }
        renderer_ = std::make_unique<tf::GlesRenderer>();
        tf::RendererDesc look;
#if defined(__EMSCRIPTEN__)
        look.atlasPath = "/prepared/sprites.atlas";  // drawn by the build, in the page's data
#elif defined(__linux__) && !defined(__ANDROID__)
        // Drawn by the build beside the program (twofold-atlas); without it the pictures are drawn.
        std::error_code noPath;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", noPath);
        if (!noPath) look.atlasPath = (self.parent_path() / "sprites.atlas").string();
#endif
        if (!renderer_->Init(look, &error)) {
            std::fprintf(stderr, "twofold: %s\n", error.c_str());
            return 1;
        }
        UpdateScreen();
#if defined(__EMSCRIPTEN__)
        AudioHost::SetDeviceOpener(&WebAudioOutput::OpenDevice);  // the page plays sound
#else
        AudioHost::SetDeviceOpener(&SdlAudioOutput::OpenDevice);  // the window plays sound
#endif
#if defined(__ANDROID__)
        tf::Application::leaveStyle = tf::LeaveStyle::Direct;  // the back key on the menu leaves at once
#elif defined(__EMSCRIPTEN__)
        tf::Application::leaveStyle = tf::LeaveStyle::Never;      // a page has nothing to leave to
#else
        tf::Application::leaveStyle = tf::LeaveStyle::Ask;  // a desktop asks first
#endif
        if (!offscreen && haptics_.Open()) tf::Haptics::Install(&haptics_);
        if (!host_.Init(options_, error)) {
            std::fprintf(stderr, "twofold: %s\n", error.c_str());
            return 1;
        }
        if (!host_.LoadScene(error)) {
            std::fprintf(stderr, "twofold: %s", error.c_str());
            host_.Shutdown();
            return 1;
        }
        session_.Begin(host_);
        session_.script().SetScreenshot([this](const std::string& path, std::string& why) { return Save(path, why); });
        last_ = SDL_GetPerformanceCounter();
        started_ = true;
        return 0;
    }

    // One frame: input, a tick, a picture. false once the run is over.
    bool Frame() {
        ticked_ = false;
        const bool offscreen = options_.offscreen;
        if (!window_->PollEvents([this](const SDL_Event& e) { Handle(e); })) return false;
        if (away_) {
            // Nobody sees the game: it stands still, and this loop sleeps until the next event.
            SDL_WaitEventTimeout(nullptr, 100);
            last_ = SDL_GetPerformanceCounter();  // the time away is no frame
            return true;
        }
        float dt = kFixedFrame;
        if (!offscreen) {
            const Uint64 now = SDL_GetPerformanceCounter();
            dt = float(std::clamp(double(now - last_) / double(SDL_GetPerformanceFrequency()), 0.0, double(kMaxFrame)));
            last_ = now;
        }
        if (!session_.BeginFrame(host_, dt)) return false;
        const auto tickStart = std::chrono::steady_clock::now();
        host_.Tick(dt);
        const auto tickEnd = std::chrono::steady_clock::now();
        tickMs_ = std::chrono::duration<double, std::milli>(tickEnd - tickStart).count();
        ticked_ = true;
        session_.EndFrame(dt);
        if (offscreen) {
            // Nobody sees these frames: the GPU work waits for a picture that is saved (a
            // script's screenshot, --screenshot), the scene is still read every frame.
            scene_.Extract(host_.world(), frame_, drawable_);
            renderer_->Prepare(frame_);
            return true;
        }
        // Twice a second: one pointer over the window, the game's hand or the system's arrow.
        if (session_.FramesRun() % 30 == 0) {
            const bool own = host_.DrawsPointer();
            if (own != arrowHidden_) SDL_ShowCursor(own ? SDL_DISABLE : SDL_ENABLE);
            arrowHidden_ = own;
        }
        const auto drawStart = std::chrono::steady_clock::now();
        Draw();
        drawMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - drawStart).count();
        if (snapshotWanted_) {
            snapshotWanted_ = false;
            SaveSnapshot();
        }
        window_->Swap();
        return true;
    }

    // After the last frame: the --screenshot, the session's end; the exit code.
    int Finish() {
        if (!started_) return 1;
        started_ = false;
        int rc = 0;
        if (!options_.screenshot.empty()) {
            std::string why;
            if (Save(options_.screenshot, why)) {
                std::fprintf(stderr, "twofold: screenshot of frame %ld saved to %s\n", session_.FramesRun(),
                             options_.screenshot.c_str());
            } else {
                std::fprintf(stderr, "twofold: %s\n", why.c_str());
                rc = 1;
            }
        }
        const int sessionRc = session_.Finish();
        const bool closed = host_.Shutdown();
        return rc ? rc : sessionRc ? sessionRc : (closed ? 0 : 1);
    }

    bool Ticked() const { return ticked_; }
    double TickMs() const { return tickMs_; }
    double DrawMs() const { return drawMs_; }

    ~WindowRun() {
        tf::Haptics::Install(nullptr);
        renderer_.reset();  // GL objects go while the context is still current
        window_.reset();
    }

private:
    SdlHaptics haptics_;

    void UpdateScreen() {
        drawable_ = window_->DrawableSize();
        // A replay runs at its recorded size whatever the window's; the picture is scaled to fit.
        const glm::ivec2 size = session_.Replaying() ? session_.RecordedSize() : drawable_;
        tf::Screen::width = std::max(size.x, 1);
        tf::Screen::height = std::max(size.y, 1);
    }

    // Window points to engine pixels: drawable pixels from the bottom left.
    tf::Vector2 ToEngine(float x, float y) const {
        const glm::ivec2 points = window_->Size();
        const float sx = points.x > 0 ? float(drawable_.x) / float(points.x) : 1;
        const float sy = points.y > 0 ? float(drawable_.y) / float(points.y) : 1;
        return {(x + 0.5f) * sx, float(drawable_.y) - (y + 0.5f) * sy};
    }

    // A minimised window or an app sent to the background (a phone's home button, a call) pauses
    // the game and its sound; it goes on where it was when it is back. A replay plays on. What
    // the game saved is on the disk before it goes: a phone may end a backgrounded app unasked.
    void SetAway(bool away) {
        if (options_.offscreen || session_.Replaying() || away == away_) return;
        away_ = away;
        host_.SetAway(away);
        if (away) tf::SaveThread::Drain();
    }

    void Handle(const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
            UpdateScreen();
            return;
        }
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) SetAway(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) SetAway(false);
        }
        if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_DIDENTERBACKGROUND) SetAway(true);
        if (e.type == SDL_APP_DIDENTERFOREGROUND) SetAway(false);
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && !e.key.repeat) snapshotWanted_ = true;
        if (session_.Replaying()) return;  // the recording is the only input
        InputFeed& feed = session_.feed();
        switch (e.type) {
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // a touch, already seen as a finger
                const tf::Vector2 p = ToEngine(float(e.motion.x), float(e.motion.y));
                feed.Pointer(p.x, p.y);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                                   : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                                         : -1;
                if (button < 0) break;
                const tf::Vector2 p = ToEngine(float(e.button.x), float(e.button.y));
                feed.Pointer(p.x, p.y);
                feed.Button(button, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Which finger steers is the input layer's rule (Input::multiTouchEnabled). Touches
                // SDL makes up from the mouse are the mouse, already seen.
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                using Phase = tf::Input::TouchPhase;
                using Use = tf::Input::TouchUse;
                const Use use =
                    tf::Input::TakeTouch(int64_t(e.tfinger.fingerId), e.type == SDL_FINGERDOWN ? Phase::Down
                                                                      : e.type == SDL_FINGERUP ? Phase::Up
                                                                                               : Phase::Move);
                if (use == Use::Ignored) break;
                const tf::Vector2 p{e.tfinger.x * float(drawable_.x), (1 - e.tfinger.y) * float(drawable_.y)};
                feed.Pointer(p.x, p.y);
                if (use == Use::Pressed) feed.Button(0, true);
                if (use == Use::Released) feed.Button(0, false);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) break;
                const tf::KeyCode key = MapKey(e.key.keysym.sym);
                if (key != tf::KeyCode::None) feed.Key(key, e.type == SDL_KEYDOWN);
                break;
            }
            default: break;
        }
    }

    void Draw() {
        scene_.Extract(host_.world(), frame_, drawable_);
        renderer_->Render(frame_);
    }

    // Draws the current state and writes it as a PNG.
    bool Save(const std::string& path, std::string& error) {
        Draw();
        const std::vector<uint8_t> pixels = window_->ReadPixels();
        return tf::Screenshot::WritePng(path, drawable_.x, drawable_.y, pixels, &error);
    }

    // F12: the picture on screen, into the data folder (or the current one when that fails).
    void SaveSnapshot() {
        namespace fs = std::filesystem;
        const std::string name = "twofold-" + TimeStamp() + ".png";
        const std::string folder = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
        std::string error;
        const std::vector<uint8_t> pixels = window_->ReadPixels();
        std::string path = (fs::path(folder) / name).string();
        if (!tf::Screenshot::WritePng(path, drawable_.x, drawable_.y, pixels, &error)) {
            path = name;
            if (!tf::Screenshot::WritePng(path, drawable_.x, drawable_.y, pixels, &error)) {
                tf::Log::Error("twofold: screenshot not saved: " + error);
                return;
            }
        }
        tf::Log::Info("twofold: screenshot saved to " + path);
    }

    Options options_;
    Session& session_;
    std::unique_ptr<tf::Window> window_;
    std::unique_ptr<tf::GlesRenderer> renderer_;
    GameHost host_;
    tf::SceneRenderer scene_;
    tf::RenderFrame frame_;
    glm::ivec2 drawable_{0};
    bool snapshotWanted_ = false;
    bool away_ = false;  // minimised or in the background: no frames
    bool arrowHidden_ = false;
    bool started_ = false;
    Uint64 last_ = 0;
    bool ticked_ = false;  // the last Frame ran the game (not away)
    double tickMs_ = 0, drawMs_ = 0;
};

int WindowHost::Run(Options options, Session& session, AutoplayReport* report) {
    WindowRun run(std::move(options), session);
    return run.Go(report);
}

WindowLoop::WindowLoop(Options options, Session& session)
    : run_(std::make_unique<WindowRun>(std::move(options), session)) {}
WindowLoop::~WindowLoop() = default;
int WindowLoop::Start() { return run_->Start(); }
bool WindowLoop::Frame() { return run_->Frame(); }
int WindowLoop::Finish() { return run_->Finish(); }
bool WindowLoop::Ticked() const { return run_->Ticked(); }
double WindowLoop::TickMs() const { return run_->TickMs(); }
double WindowLoop::DrawMs() const { return run_->DrawMs(); }

}  // namespace app

#endif  // TWOFOLD_WITH_RENDER

#pragma once
// Window: the SDL2 window with an OpenGL ES 3.0 context, or an offscreen one for screenshots.
//
//   std::string error;
//   auto window = Window::Open({.mode = WindowMode::Offscreen}, &error);
//   if (!window) { Log::Error(error); return 1; }
//   ... renderer.Render(frame); window->Swap();
//
// Offscreen uses SDL's "offscreen" video driver (EGL, no display needed; mesa's llvmpipe on a
// machine without a GPU). Input is the host's business: PollEvents hands every SDL event over.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

struct SDL_Window;
union SDL_Event;

namespace tf {

enum class WindowMode {
    Windowed,   // a real window on the desktop (needs a display)
    Offscreen,  // no window on screen; draw and read back pixels
};

// How to open the window.
struct WindowDesc {
    std::string title = "Twofold";
    int width = 540;  // in screen points; a portrait phone by default
    int height = 960;
    WindowMode mode = WindowMode::Windowed;
    bool vsync = true;
    bool resizable = true;
    // 0 = none; falls back to none when the driver refuses. None in a browser: a page's
    // multisampled canvas costs about three times the drawing on a software renderer, and the
    // page keeps its frame rate by drawing fewer pixels instead (app/web/shell.html).
#ifdef __EMSCRIPTEN__
    int msaaSamples = 0;
#else
    int msaaSamples = 4;
#endif
};

class Window {
public:
    // Opens the window and makes its context current; nullptr with the reason in error.
    static std::unique_ptr<Window> Open(const WindowDesc& desc, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Sdl() const { return window_; }
    bool Offscreen() const { return offscreen_; }
    glm::ivec2 Size() const;          // in screen points
    glm::ivec2 DrawableSize() const;  // in pixels (larger than Size on high-DPI screens)
    int Samples() const { return samples_; }

    void Swap();  // presents the frame (waits for vsync when on)
    // Hands each pending event to handler (when given); false once the user asked to quit.
    bool PollEvents(const std::function<void(const SDL_Event&)>& handler = {});
    // The drawn picture as RGBA8 rows from the top (call before Swap).
    std::vector<uint8_t> ReadPixels() const;

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    int samples_ = 0;
};

}  // namespace tf

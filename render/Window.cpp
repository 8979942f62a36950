/*
 * Opens an SDL2 window with an OpenGL ES 3 context, on the desktop or hidden, and gives access to
 * its events, sizes and pixels. Open settles the video driver first, then creates the window and
 * context as a pair, and finally checks the version the driver really gave. A failure returns null
 * with the reason in error and leaves no half-built window behind. The object holds one count on
 * SDL's video subsystem, which the destructor hands back after the context and window are gone.
 */
#include "render/Window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "render/SpriteArt.h"

namespace tf {

namespace {

// The taskbar's and the window switcher's picture: the game's coin, drawn like every sprite.
void SetIcon(SDL_Window* window) {
    constexpr int kSize = 64;
    SpriteCanvas canvas(kSize);
    if (!SpriteArt::Draw("coin", canvas)) return;
    std::vector<uint8_t> pixels(size_t(kSize) * kSize * 4);
    canvas.ToRgba8(pixels.data(), kSize * 4);
    // The surface borrows the pixel vector instead of copying it, so the vector has to outlive the
    // surface. RGBA32 means the byte order R, G, B, A on any endianness, which is the order
    // ToRgba8 is asked for.
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSize, kSize, 32, kSize * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// SDL reads these when the window and context are created, so they must be set before
// SDL_CreateWindow. The reset keeps values from an earlier try out of the next one.
void SetContextAttributes(int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowDesc& desc, std::string* error) {
    auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return nullptr;
    };
    bool offscreen = desc.mode == WindowMode::Offscreen;
    auto isHeadless = [](const char* driver) {
        return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    };
    const char* current = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    // SDL chooses its driver when the video subsystem starts. One already running with the other
    // kind of driver is shut down first, or the hint below would come too late.
    if (current && isHeadless(current) != offscreen) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // back to SDL's own choice (or SDL_VIDEODRIVER)
    const std::string noDisplay =
        "; set DISPLAY or WAYLAND_DISPLAY, run under xvfb-run, or use the offscreen mode "
        "(SDL_VIDEODRIVER=offscreen)";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const std::string why = SDL_GetError();
        if (offscreen) return fail("render: SDL's offscreen video driver does not start: " + why);
        return fail("render: no display to open a window on (SDL: " + why + ")" + noDisplay);
    }
    if (!offscreen && isHeadless(SDL_GetCurrentVideoDriver())) {
        // SDL falls back to a headless driver when it finds no display: that is only fine when asked for.
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        // With SDL_VIDEODRIVER=offscreen in the environment a Windowed request carries on as an
        // offscreen one: hidden, not resizable, without icon or vsync.
        if (asked && std::strcmp(asked, SDL_GetCurrentVideoDriver()) == 0) {
            offscreen = true;
        } else {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return fail("render: no display to open a window on (SDL found only its headless driver)" + noDisplay);
        }
    }
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.resizable && !offscreen) flags |= SDL_WINDOW_RESIZABLE;
    if (offscreen) flags |= SDL_WINDOW_HIDDEN;

    std::unique_ptr<Window> w(new Window());
    w->offscreen_ = offscreen;
    std::string lastError;
    // Multisampling first; without it if the driver cannot.
    const int tries[2] = {std::max(desc.msaaSamples, 0), 0};
    // With msaaSamples 4 the tries are 4 and then 0; with 0 or a negative number there is a single
    // try without multisampling.
    for (int t = 0; t < (tries[0] > 0 ? 2 : 1); ++t) {
        const int samples = tries[t];
        SetContextAttributes(samples);
        // The window is made anew for each try because its pixel format, sample count included, is
        // fixed at creation.
        w->window_ = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desc.width,
                                      desc.height, flags);
        if (!w->window_) {
            lastError = std::string("render: the window does not open: ") + SDL_GetError();
            continue;
        }
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            w->samples_ = samples;
            break;
        }
        lastError = std::string("render: no OpenGL ES 3.0 context") + (offscreen ? " offscreen (EGL)" : "") + ": " +
                    SDL_GetError();
        SDL_DestroyWindow(w->window_);
        // Cleared so that neither the next try nor the destructor touches the destroyed window.
        w->window_ = nullptr;
    }
    if (!w->context_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(lastError);
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    if (offscreen || !desc.vsync) SDL_GL_SetSwapInterval(0);
    else if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);  // adaptive vsync where offered
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Compares 11 characters, so "OpenGL ES 3.0" and "OpenGL ES 3.2" both pass, while a desktop GL
    // string or a missing one is refused.
    if (!version || std::strncmp(version, "OpenGL ES 3", 11) != 0) {
        const std::string got = version ? version : "nothing";
        SDL_GL_DeleteContext(w->context_);
        SDL_DestroyWindow(w->window_);
        // With both pointers null the destructor does nothing when w goes out of scope; otherwise
        // it would free them twice and quit the video subsystem a second time.
        w->context_ = nullptr;
        w->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("render: asked for OpenGL ES 3.0, the driver gave " + got);
    }
    if (!offscreen) SetIcon(w->window_);
    return w;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

// Drains the whole queue even after a quit event, and the handler sees that event too.
bool Window::PollEvents(const std::function<void(const SDL_Event&)>& handler) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (handler) handler(e);
    }
    return open;
}

// Reads from the current context's framebuffer, so this window's context must be current. A
// zero-sized drawable gives an empty vector.
std::vector<uint8_t> Window::ReadPixels() const {
    const glm::ivec2 size = DrawableSize();
    std::vector<uint8_t> pixels(size_t(size.x) * size.y * 4);
    if (pixels.empty()) return pixels;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads bottom row first; pictures are stored top row first.
    const size_t row = size_t(size.x) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in. With a height of 5, rows 0 and 4 then 1 and 3 change places,
    // and row 2 stays where it is.
    for (int y = 0; y < size.y / 2; ++y) {
        uint8_t* a = pixels.data() + size_t(y) * row;
        uint8_t* b = pixels.data() + size_t(size.y - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return pixels;
}

}  // namespace tf

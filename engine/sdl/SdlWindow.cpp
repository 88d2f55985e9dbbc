#include "engine/sdl/SdlWindow.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/sdl/ImageCodec.h"

namespace engine {

namespace {

// The software renderer draws into the window's surface, which SDL would otherwise hand to
// the screen through an OpenGL texture of its own. Where OpenGL is itself done on the CPU (a
// virtual display, a machine without a graphics driver) that costs a second copy of every
// frame, a shader compiler and a thread per core; the window system's own image transfer does
// the same job for a fraction. SDL reads the hint when it makes the window's surface.
SDL_Renderer* SoftwareRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

SdlWindow::SdlWindow(const Options& o) {
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_.reset(SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   o.width, o.height, flags));
    if (window_ == nullptr) {
        error_ = std::string("SDL_CreateWindow: ") + SDL_GetError();
        Log::Error(error_);
        return;
    }
    // SDL_RENDER_DRIVER=software asks for the software renderer too (on a machine whose
    // OpenGL is done by the processor, it is the cheaper one).
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (o.software || (asked != nullptr && SDL_strcasecmp(asked, "software") == 0)) {
        renderer_.reset(SoftwareRenderer(window_.get()));
    } else {
        Uint32 rflags = SDL_RENDERER_ACCELERATED;
        if (o.vsync)
            rflags |= SDL_RENDERER_PRESENTVSYNC;
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, rflags));
        if (renderer_ == nullptr) {
            Log::Warning(std::string("no accelerated renderer, using the software one: ") +
                         SDL_GetError());
            renderer_.reset(SoftwareRenderer(window_.get()));
        }
    }
    if (renderer_ == nullptr) {
        error_ = std::string("SDL_CreateRenderer: ") + SDL_GetError();
        Log::Error(error_);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
}

SdlWindow::~SdlWindow() {
    renderer_.reset();
}

Vector2 SdlWindow::PixelSize() const {
    int w = 0, h = 0;
    if (renderer_ != nullptr && SDL_GetRendererOutputSize(renderer_.get(), &w, &h) == 0 && w > 0 &&
        h > 0) {
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    if (window_ != nullptr)
        SDL_GetWindowSize(window_.get(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vector2 SdlWindow::PixelsPerPoint() const {
    int w = 0, h = 0;
    if (window_ != nullptr)
        SDL_GetWindowSize(window_.get(), &w, &h);
    Vector2 px = PixelSize();
    if (w <= 0 || h <= 0)
        return {1.0f, 1.0f};
    return {px.x / static_cast<float>(w), px.y / static_cast<float>(h)};
}

void SdlWindow::SetSize(int width, int height) {
    if (window_ != nullptr)
        SDL_SetWindowSize(window_.get(), width, height);
}

bool SdlWindow::SaveScreenshot(const std::string& path) const {
    if (renderer_ == nullptr)
        return false;
    Vector2 size = PixelSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    // Opaque pixels: a window has no alpha to keep.
    SurfaceHandle shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24));
    if (shot == nullptr)
        return false;
    bool ok = SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels,
                                   shot->pitch) == 0;
    if (!ok) {
        Log::Error(std::string("screenshot: cannot read pixels: ") + SDL_GetError());
    } else if (std::string error; !ImageCodec::SavePng(static_cast<const uint8_t*>(shot->pixels), w,
                                                       h, shot->pitch, false, path, &error)) {
        Log::Error("screenshot: " + error);
        ok = false;
    }
    return ok;
}

}  // namespace engine

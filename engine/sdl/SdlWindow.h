#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/sdl/SdlHandles.h"

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

// The game's window and its renderer. With a real display it is an ordinary resizable
// window; under the offscreen or dummy video driver it is drawn in memory, which is enough
// for screenshots.
class SdlWindow {
  public:
    struct Options {
        std::string title = "Numbrawl";
        int width = 540;  // window size in screen coordinates
        int height = 960;
        bool resizable = true;
        bool hidden = false;
        // The software renderer: same pixels on every machine (tests, screenshots, benchmarks).
        bool software = false;
        bool vsync = true;
    };
    explicit SdlWindow(const Options& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool Ok() const { return renderer_ != nullptr; }
    const std::string& Error() const { return error_; }
    // Both owned by the window, for its life.
    SDL_Window* Window() const { return window_.get(); }
    SDL_Renderer* Renderer() const { return renderer_.get(); }

    // Drawable size in pixels (larger than the window size on high-density screens).
    Vector2 PixelSize() const;
    // Pixels per window coordinate, for turning mouse positions into pixels.
    Vector2 PixelsPerPoint() const;
    void SetSize(int width, int height);

    // Saves what the renderer last drew as a PNG; false with a logged reason on failure.
    bool SaveScreenshot(const std::string& path) const;

  private:
    // Declared in this order so that the renderer goes before its window.
    WindowHandle window_;
    RendererHandle renderer_;
    std::string error_;
};

}  // namespace engine

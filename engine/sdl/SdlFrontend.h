#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/sdl/DrawListSnapshot.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlUIRenderer.h"
#include "engine/ui/DrawList.h"

namespace engine {

class Engine;
class FontLibrary;
class SdlWindow;
class UIRoot;

// Puts a UI on an SDL window inside the engine's frame: input is read in the platform-events
// stage and the UI is laid out and drawn in the layout-and-draw stage. It also sets the UI's
// text measurer to the font library. Everything it is given must outlive it; it removes its
// stage handlers when it goes.
//
// A frame whose draw list is exactly the last presented one is neither drawn nor presented:
// the window keeps showing it, and a still screen (a menu, a finished game) costs only the
// UI's update and layout. The window losing its pixels (uncovered, resized) draws again.
class SdlFrontend {
  public:
    SdlFrontend(Engine& engine, UIRoot& ui, SdlWindow& window, FontLibrary& fonts);
    ~SdlFrontend();
    SdlFrontend(const SdlFrontend&) = delete;
    SdlFrontend& operator=(const SdlFrontend&) = delete;

    // The colour behind every canvas.
    void SetClearColor(Color c) {
        clear_ = c;
        Invalidate();
    }
    SdlInput& Input() { return input_; }
    SdlUIRenderer& Renderer() { return renderer_; }
    // Commands of the last frame drawn.
    const DrawList& LastDrawList() const { return list_; }

    // Lays out and draws a frame; `present` shows it on the window, unless it is the same as
    // the last frame shown.
    void DrawFrame(bool present = true);
    // Frames drawn, and frames left out because nothing on the screen changed.
    long FramesDrawn() const { return drawn_; }
    long FramesUnchanged() const { return unchanged_; }
    // Draws the next frame whatever it holds. Changing the renderer's settings does it too.
    void Invalidate() { shown_.Forget(); }
    // Draws a frame and saves it as a PNG before presenting it.
    bool SaveScreenshot(const std::string& path);

  private:
    Engine& engine_;
    UIRoot& ui_;
    SdlWindow& window_;
    SdlInput input_;
    SdlUIRenderer renderer_;
    DrawList list_;
    DrawListSnapshot shown_;    // what the window shows
    bool shownBaking_ = false;  // the renderer's settings when the window's frame was drawn
    bool shownShortcuts_ = false;
    long drawn_ = 0;
    long unchanged_ = 0;
    Color clear_{0.05f, 0.06f, 0.1f, 1.0f};
    EventToken inputToken_ = 0;
    EventToken drawToken_ = 0;
    EventToken redrawToken_ = 0;
};

}  // namespace engine

/*
 * Ties one UI to one window for as long as the object lives: two stage handlers pump input and
 * draw, and a redraw subscription forgets what the window shows. Drawing lays the UI out at the
 * window's current pixel size, rebuilds the draw list and compares it with the snapshot of the
 * last presented one. A match ends the frame there; otherwise the renderer draws, and presenting
 * takes a new snapshot.
 */
#include "engine/sdl/SdlFrontend.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/UIRoot.h"

namespace engine {

SdlFrontend::SdlFrontend(Engine& engine, UIRoot& ui, SdlWindow& window, FontLibrary& fonts)
    : engine_(engine),
      ui_(ui),
      window_(window),
      input_(engine, ui, window),
      renderer_(window.Renderer(), fonts) {
    ui_.SetTextMeasurer(&fonts);
    ui_.SetScreenSize(window_.PixelSize());
    inputToken_ = engine_.AddStageHandler(FrameStage::PlatformEvents, [this] { input_.Pump(); });
    drawToken_ = engine_.AddStageHandler(FrameStage::LayoutAndDraw, [this] { DrawFrame(true); });
    redrawToken_ = input_.WindowNeedsRedraw().Subscribe([this] { Invalidate(); });
}

SdlFrontend::~SdlFrontend() {
    input_.WindowNeedsRedraw().Unsubscribe(redrawToken_);
    engine_.RemoveStageHandler(FrameStage::PlatformEvents, inputToken_);
    engine_.RemoveStageHandler(FrameStage::LayoutAndDraw, drawToken_);
    ui_.SetTextMeasurer(nullptr);
}

void SdlFrontend::DrawFrame(bool present) {
    const Vector2 size = window_.PixelSize();
    ui_.SetScreenSize(size);
    ui_.Layout();
    list_.Clear();
    ui_.BuildDrawList(list_);
    // The same list can come out differently once a renderer switch is flipped, so both switches
    // must match too.
    if (present && renderer_.Baking() == shownBaking_ && renderer_.Shortcuts() == shownShortcuts_ &&
        shown_.Matches(list_)) {
        ++unchanged_;
        return;
    }
    renderer_.Draw(list_, size.y, &clear_);
    ++drawn_;
    shownBaking_ = renderer_.Baking();
    shownShortcuts_ = renderer_.Shortcuts();
    if (present) {
        SDL_RenderPresent(window_.Renderer());
        shown_.Take(list_);
    } else {
        // Drawn without showing it: the window may now differ from what it shows.
        shown_.Forget();
    }
}

bool SdlFrontend::SaveScreenshot(const std::string& path) {
    DrawFrame(false);
    // Read before presenting: SDL leaves the back buffer's content undefined after
    // SDL_RenderPresent.
    bool ok = window_.SaveScreenshot(path);
    SDL_RenderPresent(window_.Renderer());
    shown_.Take(list_);
    return ok;
}

}  // namespace engine

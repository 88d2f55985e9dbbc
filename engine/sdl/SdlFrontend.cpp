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
}

SdlFrontend::~SdlFrontend() {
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
    renderer_.Draw(list_, size.y, &clear_);
    if (present)
        SDL_RenderPresent(window_.Renderer());
}

bool SdlFrontend::SaveScreenshot(const std::string& path) {
    DrawFrame(false);
    bool ok = window_.SaveScreenshot(path);
    SDL_RenderPresent(window_.Renderer());
    return ok;
}

}  // namespace engine

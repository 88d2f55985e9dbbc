#pragma once

#include <SDL.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/SdlFrontend.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/sdl/SdlWindow.h"
#include "tools/gallery/GalleryScene.h"
#include "tools/gallery/GalleryTerms.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRoot.h"

namespace engine::testing {

// SDL on its dummy video driver with the software renderer: no display needed.
inline SdlSystem::Options Headless(bool audio = false) {
    SdlSystem::Options o;
    o.useOffscreen = true;
    o.audio = audio;
    return o;
}

inline SdlWindow::Options SmallWindow(int w = 540, int h = 960) {
    SdlWindow::Options o;
    o.title = "test";
    o.width = w;
    o.height = h;
    o.hidden = true;
    o.software = true;
    o.vsync = false;
    return o;
}

// The gallery on a hidden software window, stepped with a fixed frame time. Members are
// declared in the order they must be built (and destroyed in reverse).
class GalleryRig {
  public:
    explicit GalleryRig(int w = 540, int h = 960)
        : sdl(Headless()), window(SmallWindow(w, h)), fonts(FontSettings{}), engine(clock) {
        ui.SetTermSource(&terms);
        gallery::BuildGallery(engine.GetScene(), ui, terms, handles);
        frontend = std::make_unique<SdlFrontend>(engine, ui, window, fonts);
    }
    ~GalleryRig() { frontend.reset(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.StepFrame(1.0 / 64.0);
    }
    // The screen-space centre of an object's rectangle.
    static Vector2 Centre(GameObject& object) {
        auto c = RectTransform::Of(object).GetWorldCorners();
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }

    SdlSystem sdl;
    SdlWindow window;
    FontLibrary fonts;
    gallery::GalleryTerms terms;
    UIRoot ui;
    FakeClock clock;
    Engine engine;
    gallery::GalleryHandles handles;
    std::unique_ptr<SdlFrontend> frontend;
};

}  // namespace engine::testing

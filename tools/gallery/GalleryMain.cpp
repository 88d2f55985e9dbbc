// The UI gallery: every widget of the engine's UI and the sample sentence in the twelve
// languages, in a window or drawn offscreen into a screenshot.
//
//   ui_gallery                          a window (540 x 960); click the language pill to switch
//   ui_gallery --screenshot out.png     draws offscreen at 1080 x 1920 and saves a PNG
//   options: --size WxH, --lang CODE, --frames N (frames before the screenshot),
//            --seconds S (close the window after S seconds), --software,
//            --page widgets (open on the platform's widgets), --cutout PX (a display cutout
//            of PX pixels at the top, as a phone with a notch reports it),
//            --open drawer|keyboard|busy (widgets page: show one in its other state)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/ApplicationShell.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/SdlFrontend.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/UIRoot.h"
#include "platform/ui/widgets/ButtonBlueWithSpinner.h"
#include "platform/ui/widgets/KeyboardDummy.h"
#include "platform/ui/widgets/SlideVertical.h"
#include "tools/gallery/GalleryScene.h"
#include "tools/gallery/GalleryTerms.h"
#include "tools/gallery/GalleryTicker.h"
#include "tools/gallery/GalleryWidgets.h"

namespace {

struct Args {
    std::string screenshot;
    // Zero means no --size was given: Parse accepts nothing below 64, so main can tell the two
    // apart and pick a default by mode.
    int width = 0, height = 0;
    std::string language = "en";
    int frames = 90;
    double seconds = 0.0;
    bool software = false;
    bool widgets = false;
    float cutout = 0.0f;
    std::string open;
};

// Fills `a` from the arguments left to right, so a repeated option keeps its last value. Returns
// false after printing the reason to stderr, and `a` may then be half filled.
bool Parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        // Takes the next argument and steps `i` past it, or gives null at the end. The branches
        // test the option's name first, so only a matching option consumes a value; one with its
        // value missing matches no later branch and falls to the usage text.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (k == "--software") {
            a.software = true;
        } else if (k == "--screenshot" && (v = value())) {
            a.screenshot = v;
        } else if (k == "--lang" && (v = value())) {
            a.language = v;
        } else if (k == "--frames" && (v = value())) {
            // atoi gives 0 for text that is no number, and max turns 0 and negatives into 1, so at
            // least one frame runs before the picture is saved.
            a.frames = std::max(1, std::atoi(v));
        } else if (k == "--page" && (v = value())) {
            if (std::string(v) != "widgets" && std::string(v) != "engine") {
                std::fprintf(stderr, "ui_gallery: --page wants widgets or engine\n");
                return false;
            }
            a.widgets = std::string(v) == "widgets";
        } else if (k == "--cutout" && (v = value())) {
            a.cutout = static_cast<float>(std::atof(v));
            // Written as a negated range so that NaN, which atof can return and which fails both
            // comparisons, is refused too; testing for `< 0` or `>= 1000` would let it through.
            if (!(a.cutout >= 0.0f && a.cutout < 1000.0f)) {
                std::fprintf(stderr, "ui_gallery: --cutout wants pixels from 0 to 999\n");
                return false;
            }
        } else if (k == "--open" && (v = value())) {
            a.open = v;
            if (a.open != "drawer" && a.open != "keyboard" && a.open != "busy") {
                std::fprintf(stderr, "ui_gallery: --open wants drawer, keyboard or busy\n");
                return false;
            }
        } else if (k == "--seconds" && (v = value())) {
            a.seconds = std::atof(v);
        } else if (k == "--size" && (v = value())) {
            // Both numbers have to be read: "800x600" gives 2, while "800" gives 1 and is refused.
            if (std::sscanf(v, "%dx%d", &a.width, &a.height) != 2 || a.width < 64 ||
                a.height < 64) {
                std::fprintf(stderr, "ui_gallery: --size wants WIDTHxHEIGHT, at least 64x64\n");
                return false;
            }
        } else {
            std::fprintf(
                stderr,
                "usage: ui_gallery [--screenshot FILE.png] [--size WxH] [--lang CODE] [--frames N] "
                "[--seconds S] [--software] [--page widgets|engine] [--cutout PX] "
                "[--open drawer|keyboard|busy]\n");
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace engine;
    Args args;
    // Exit code 2 marks bad arguments; 1 marks a failed start or save.
    if (!Parse(argc, argv, args))
        return 2;
    const bool offscreen = !args.screenshot.empty();
    if (args.width == 0) {
        args.width = offscreen ? 1080 : 540;
        args.height = offscreen ? 1920 : 960;
    }

    SdlSystem::Options so;
    so.useOffscreen = offscreen;
    SdlSystem sdl(so);
    if (!sdl.Ok()) {
        std::fprintf(stderr, "ui_gallery: %s\n", sdl.Error().c_str());
        return 1;
    }
    SdlWindow::Options wo;
    wo.title = "Numbrawl UI gallery";
    wo.width = args.width;
    wo.height = args.height;
    wo.hidden = offscreen;
    // Screenshots set this whatever --software says.
    wo.software = args.software || offscreen;
    SdlWindow window(wo);
    if (!window.Ok()) {
        std::fprintf(stderr, "ui_gallery: %s\n", window.Error().c_str());
        return 1;
    }
    FontLibrary fonts(FontSettings::FromEnvironment());
    // Declared before `ui`, which is given its address, so it is destroyed after `ui`.
    gallery::GalleryTerms terms(args.language);
    UIRoot ui;
    ui.SetTermSource(&terms);
    SystemClock clock;
    Engine engine(clock);
    // The handlers that BuildGallery subscribes hold a reference to this object and use it on
    // later taps, so it has to stay in place while the gallery runs.
    gallery::GalleryHandles handles;
    // Set before BuildGallery, which passes these handles on to the widgets page while building
    // it.
    handles.widgets.cutout.heightPixels = args.cutout;
    gallery::BuildGallery(engine.GetScene(), ui, terms, handles);
    if (args.widgets)
        gallery::ShowWidgetsPage(handles, true);
    // The widgets exist once BuildGallery has returned, so this is the earliest point to change
    // their state.
    if (args.open == "drawer")
        handles.widgets.drawer->Open(true);
    else if (args.open == "keyboard")
        handles.widgets.keyboard->Toggle();
    else if (args.open == "busy")
        handles.widgets.busy->SetLoading(true);
    SdlFrontend frontend(engine, ui, window, fonts);

    if (offscreen) {
        // A fixed step instead of the clock's time: the default 90 frames are 1.5 seconds of
        // gallery time, however long the drawing takes.
        for (int i = 0; i < args.frames; ++i)
            engine.StepFrame(1.0 / 60.0);
        if (!frontend.SaveScreenshot(args.screenshot))
            return 1;
        std::printf("ui_gallery: saved %s (%dx%d, %llu text textures)\n", args.screenshot.c_str(),
                    args.width, args.height,
                    static_cast<unsigned long long>(frontend.Renderer().TextTexturesBuilt()));
        return 0;
    }
    ApplicationShell shell(engine, 60.0);
    shell.Run(args.seconds);
    return 0;
}

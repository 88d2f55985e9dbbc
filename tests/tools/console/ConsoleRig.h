/*
 * Runs the console headless for tests: an SDL session, a hidden window, an engine on a fake clock
 * and a UI root come first, then a front end and a console are built on top of them. Key, Text,
 * Finger and Click fill in SDL events and hand them straight to the front end's input, without
 * going through SDL's own queue. Step then advances the engine by fixed frames, so a test sends
 * input, steps, and reads the outcome through View.
 */
#pragma once

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/SdlFrontend.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRoot.h"
#include "tools/console/DeveloperConsole.h"

namespace devtools::testing {

using namespace engine;

// The console as the app runs it (shipped settings, theme and term tables), over an empty
// scene on a hidden software window, fed SDL events as SDL would deliver them.
class ConsoleRig {
  public:
    explicit ConsoleRig(int w = 540, int h = 960, std::string language = "en",
                        std::string assets = NUMBRAWL_ASSET_DIR)
        : sdl(Options()), window(WindowOptions(w, h)), fonts(FontSettings{}), engine(clock) {
        // The echo is a static switch shared by the whole process, so the destructor turns it on
        // again for the tests that follow.
        engine::Log::SetConsoleEcho(false);
        frontend = std::make_unique<SdlFrontend>(engine, ui, window, fonts);
        ui.SetScreenSize(window.PixelSize());
        console = std::make_unique<DeveloperConsole>(engine.GetScene(), ui, frontend->Input(),
                                                     assets, std::vector<std::string>{language});
    }
    ~ConsoleRig() {
        // The console goes first because it was built with the front end's input; the front end in
        // turn refers to the engine, the UI root, the window and the fonts, which are members and
        // outlive this body.
        console.reset();
        frontend.reset();
        engine::Log::SetConsoleEcho(true);
    }

    const ConsoleView& View() const { return console->View(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.StepFrame(1.0 / 64.0);
    }
    // Steps until the slide is over (the shipped slide takes well under a second).
    void Settle() { Step(64); }

    void Key(SDL_Keycode key, const char* text = nullptr) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        frontend->Input().Handle(e);
        if (text != nullptr)
            Text(text);
    }
    void Text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof(e.text.text), "%s", utf8);
        frontend->Input().Handle(e);
    }
    void Finger(Uint32 type, SDL_FingerID finger, Vector2 screen = {100, 100}) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = finger;
        const Vector2 px = window.PixelSize();
        e.tfinger.x = screen.x / px.x;
        // SDL gives finger positions as fractions of the window with y growing downwards, while
        // screen has y growing upwards. With a height of 960, y = 900 becomes 60 / 960 = 0.0625.
        e.tfinger.y = (px.y - screen.y) / px.y;
        frontend->Input().Handle(e);
    }
    // A mouse click at the centre of an object, through SDL's events.
    void Click(GameObject& object) {
        const auto c = RectTransform::Of(object).GetWorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre.
        const Vector2 at{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
        const Vector2 px = window.PixelSize();
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(px.y - at.y);
            frontend->Input().Handle(e);
        }
    }

    // Members are built in this order and destroyed in reverse: SDL has to be up before the
    // window, and the clock has to exist before the engine that takes it.
    SdlSystem sdl;
    SdlWindow window;
    FontLibrary fonts;
    UIRoot ui;
    FakeClock clock;
    Engine engine;
    std::unique_ptr<SdlFrontend> frontend;
    std::unique_ptr<DeveloperConsole> console;

  private:
    static SdlSystem::Options Options() {
        SdlSystem::Options o;
        o.useOffscreen = true;
        o.audio = false;
        return o;
    }
    static SdlWindow::Options WindowOptions(int w, int h) {
        SdlWindow::Options o;
        o.title = "console";
        o.width = w;
        o.height = h;
        o.hidden = true;
        o.software = true;
        o.vsync = false;
        return o;
    }
};

}  // namespace devtools::testing

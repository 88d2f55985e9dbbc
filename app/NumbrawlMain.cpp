// Numbrawl on the desktop: a window, the game's scene and the frame loop.
//
//   numbrawl                           plays in a window (540 x 960; mouse, touch or keys)
//   numbrawl --screenshot FILE.png     draws the play screen offscreen and saves it
//   numbrawl --scene demo              the platform's sample integration instead of the game
//   numbrawl --scene platform-only     the platform without a game
//   options: --size WxH, --frames N (frames before the screenshot), --seconds S (close after
//            S seconds), --platform-log (the platform's debug lines on standard error),
//            --no-platform (the game on its own), and the platform's settings flags
//            (--settings, --key1, --key2, --data-dir, --rest-domain, --probe-url,
//            --probe-timeout, --digest-secret).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/ApplicationShell.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/sdl/DesktopServices.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/ImageCodec.h"
#include "engine/sdl/SdlFrontend.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/services/Culture.h"
#include "engine/services/CurlHttpTransport.h"
#include "engine/services/LaunchArguments.h"
#include "engine/services/MemoryPrefs.h"
#include "engine/services/SqlitePrefs.h"
#include "engine/ui/UIRoot.h"
#include "game/GameKey.h"
#include "game/GamePrefabs.h"
#include "game/GameSettings.h"
#include "game/KeyboardControls.h"
#include "game/QuestionsSettings.h"
#include "platform/core/PlatformDebugConsole.h"
#include "platform/core/PlatformSettings.h"
#include "platform/facade/SampleScenes.h"
#include "platform/rest/RestSettings.h"

#include "DesktopPlatform.h"
#include "PanelScreenshots.h"

namespace {

constexpr const char* kUsage =
    "usage: numbrawl [--screenshot FILE.png] [--size WxH] [--frames N] [--seconds S]\n"
    "                [--scene numbrawl|demo|platform-only] [--platform-log] [--no-platform]\n"
    "                [--settings FILE] [--key1 TEXT] [--key2 TEXT] [--data-dir DIR]\n"
    "                [--rest-domain URL] [--probe-url URL] [--probe-timeout S]\n"
    "                [--digest-secret TEXT]\n"
    "       numbrawl --screenshot FILE.png --panel NAME | --popup KIND [--lang CODE] [--size WxH]\n"
    "       numbrawl --screenshots DIR   (every panel and pop-up, every language, two sizes)\n";

// Which scene the program shows.
enum class SceneChoice { Numbrawl, Demo, PlatformOnly };

struct Args {
    std::string screenshot;
    int width = 0;
    int height = 0;
    int frames = 90;
    double seconds = 0.0;
    SceneChoice scene = SceneChoice::Numbrawl;
    bool platformLog = false;
    bool noPlatform = false;
    // A platform panel or pop-up instead of the play screen.
    std::string panel;
    std::string popup;
    std::string language = "en";
    std::string screenshotsDir;
};

// Takes the game's own flags out of `rest`; false (with a message) on a bad one.
bool ParseArgs(std::vector<std::string>& rest, Args& args) {
    std::vector<std::string> left;
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string& flag = rest[i];
        auto value = [&]() -> const std::string* {
            return i + 1 < rest.size() ? &rest[++i] : nullptr;
        };
        const std::string* v = nullptr;
        if (flag == "--screenshot" && (v = value())) {
            args.screenshot = *v;
        } else if (flag == "--frames" && (v = value())) {
            args.frames = std::max(1, std::atoi(v->c_str()));
        } else if (flag == "--seconds" && (v = value())) {
            args.seconds = std::atof(v->c_str());
        } else if (flag == "--size" && (v = value())) {
            if (std::sscanf(v->c_str(), "%dx%d", &args.width, &args.height) != 2 ||
                args.width < 64 || args.height < 64) {
                std::fprintf(stderr, "numbrawl: --size wants WIDTHxHEIGHT, at least 64x64\n");
                return false;
            }
        } else if (flag == "--scene" && (v = value())) {
            if (*v == "numbrawl") {
                args.scene = SceneChoice::Numbrawl;
            } else if (*v == "demo") {
                args.scene = SceneChoice::Demo;
            } else if (*v == "platform-only") {
                args.scene = SceneChoice::PlatformOnly;
            } else {
                std::fprintf(stderr, "numbrawl: --scene wants numbrawl, demo or platform-only\n");
                return false;
            }
        } else if (flag == "--panel" && (v = value())) {
            args.panel = *v;
        } else if (flag == "--popup" && (v = value())) {
            args.popup = *v;
        } else if (flag == "--lang" && (v = value())) {
            args.language = *v;
        } else if (flag == "--screenshots" && (v = value())) {
            args.screenshotsDir = *v;
        } else if (flag == "--platform-log") {
            args.platformLog = true;
        } else if (flag == "--no-platform") {
            args.noPlatform = true;
        } else if (flag == "--help" || flag == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (flag == "--screenshot" || flag == "--frames" || flag == "--seconds" ||
                   flag == "--size" || flag == "--scene" || flag == "--panel" ||
                   flag == "--popup" || flag == "--lang" || flag == "--screenshots") {
            std::fprintf(stderr, "numbrawl: %s needs a value\n%s", flag.c_str(), kUsage);
            return false;
        } else {
            left.push_back(flag);
        }
    }
    rest = std::move(left);
    return true;
}

std::string AssetFolder() {
    if (const char* env = std::getenv("NUMBRAWL_ASSETS"); env != nullptr && *env != '\0')
        return env;
    return NUMBRAWL_ASSET_DIR;
}

// Whether there is somewhere to show a window. SDL falls back to drawing offscreen when it
// finds no display, which would leave a player looking at nothing; a video driver named in
// the environment is taken as the user's choice.
bool HasDisplay() {
#if defined(__linux__)
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && *v != '\0';
    };
    return set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

void NoDisplay(const std::string& why) {
    std::fprintf(stderr,
                 "numbrawl: cannot open a window (%s).\n"
                 "There seems to be no display here. Numbrawl needs one to be played:\n"
                 "  - run it on a desktop session, or\n"
                 "  - run it under a virtual display: xvfb-run -a build/release/app/numbrawl, or\n"
                 "  - run it without a window: SDL_VIDEODRIVER=dummy build/release/app/numbrawl "
                 "--screenshot play.png\n",
                 why.c_str());
}

int Run(int argc, char** argv) {
    using namespace engine;
    std::vector<std::string> rest(argv + 1, argv + argc);
    Args args;
    if (!ParseArgs(rest, args))
        return 2;

    const std::string assets = AssetFolder();
    if (!args.panel.empty() || !args.popup.empty() || !args.screenshotsDir.empty()) {
        PanelShotOptions shot;
        shot.assets = assets;
        shot.file = args.screenshot;
        shot.panel = args.panel;
        shot.popup = args.popup;
        shot.language = args.language;
        if (args.width > 0) {
            shot.width = args.width;
            shot.height = args.height;
        }
        shot.allFolder = args.screenshotsDir;
        if (shot.allFolder.empty() && shot.file.empty()) {
            std::fprintf(stderr, "numbrawl: --panel and --popup need --screenshot FILE.png\n");
            return 2;
        }
        return RunPanelScreenshots(shot);
    }
    kavo::PlatformSettings::Sources sources;
    sources.defaultFile = kavo::PlatformSettings::DefaultFile(assets);
    sources.arguments = &rest;
    auto settings = kavo::PlatformSettings::Load(sources);
    if (!settings) {
        std::fprintf(stderr, "numbrawl: %s\n", settings.Error().c_str());
        return 2;
    }
    // The back end's settings; without them the game runs on its own, and says why.
    auto restSettings = kavo::RestSettings::From(settings.Value());
    if (!rest.empty()) {
        std::fprintf(stderr, "numbrawl: unknown argument \"%s\"\n%s", rest.front().c_str(), kUsage);
        return 2;
    }
    const Numbrawl::GameSettings gameSettings = Numbrawl::GameSettings::LoadFile(
        assets + "/" + std::string(Numbrawl::GameSettings::kFileName));
    const Numbrawl::QuestionsSettings questions = Numbrawl::QuestionsSettings::LoadFile(
        assets + "/" + std::string(Numbrawl::QuestionsSettings::kFileName));

    const bool offscreen = !args.screenshot.empty();
    // A screenshot shows the game as it is drawn, without talking to any back end.
    bool withPlatform = !args.noPlatform && !offscreen;
    if (withPlatform && !restSettings) {
        std::fprintf(stderr, "numbrawl: the KAVO platform is off (%s); the game runs on its own\n",
                     restSettings.Error().c_str());
        withPlatform = false;
    }
    if (!withPlatform && args.scene != SceneChoice::Numbrawl) {
        std::fprintf(stderr, "numbrawl: the sample scenes need the KAVO platform\n");
        return 2;
    }
    if (args.platformLog) {
        // The platform's diagnostic lines go to the engine log at the information level.
        kavo::PlatformDebugConsole::_showDebug = true;
        Log::SetConsoleLevel(LogLevel::Log);
    }
    if (args.width == 0) {
        args.width = offscreen ? 1080 : 540;
        args.height = offscreen ? 1920 : 960;
    }
    if (!offscreen && !HasDisplay()) {
        NoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
        return 1;
    }
    SdlSystem::Options systemOptions;
    systemOptions.useOffscreen = offscreen;
    SdlSystem sdl(systemOptions);
    if (!sdl.Ok()) {
        NoDisplay(sdl.Error());
        return 1;
    }
    SdlWindow::Options windowOptions;
    windowOptions.title = "Numbrawl";
    windowOptions.width = args.width;
    windowOptions.height = args.height;
    windowOptions.hidden = offscreen;
    windowOptions.software = offscreen;
    SdlWindow window(windowOptions);
    if (!window.Ok()) {
        NoDisplay(window.Error());
        return 1;
    }
    if (const char* driver = std::getenv("SDL_VIDEODRIVER");
        !offscreen && driver != nullptr &&
        (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
        std::fprintf(stderr,
                     "numbrawl: SDL_VIDEODRIVER=%s: the game runs without showing a window%s\n",
                     driver, args.seconds > 0 ? "" : " (stop it with Ctrl-C, or pass --seconds S)");
    }

    SdlDesktopServices desktop("KAVO", "Numbrawl");
    // The best score lives in the preference store of the app's data folder; a screenshot
    // run keeps nothing.
    std::unique_ptr<Prefs> prefs;
    std::filesystem::path folder;
    if (offscreen) {
        prefs = std::make_unique<MemoryPrefs>();
    } else {
        folder =
            settings.Value().data_dir.empty() ? desktop.DataFolder() : settings.Value().data_dir;
        if (folder.empty()) {
            std::fprintf(stderr, "numbrawl: no data folder; pass --data-dir DIR\n");
            return 1;
        }
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        auto opened = SqlitePrefs::Open(folder / kavo::PlatformSettings::kPrefsFileName);
        if (!opened) {
            std::fprintf(stderr, "numbrawl: cannot keep preferences in %s: %s\n",
                         folder.string().c_str(), opened.Error().c_str());
            return 1;
        }
        prefs = std::move(opened).Value();
    }
    const std::vector<std::string> locales = desktop.PreferredLocales();
    Culture culture(locales.empty() ? std::string("en") : locales.front());
    kavo::StorageKeys keys{settings.Value().KEY_1, settings.Value().KEY_2};
    Random random(std::random_device{}());

    FontLibrary fonts(FontSettings::FromEnvironment());
    UIRoot ui;
    SystemClock clock;
    Engine engine(clock);

    // The KAVO platform: built under the game's connector when the game loads it. It is made
    // after the engine and goes before it, tearing the scene down first.
    CurlHttpTransport transport;
    std::unique_ptr<DesktopPlatform> platform;
    kavo::KAVOPlatformGameConnector::PlatformTemplate platformTemplate;
    if (withPlatform) {
        DesktopPlatform::Options options;
        options.engine = &engine;
        options.ui = &ui;
        options.transport = &transport;
        options.prefs = prefs.get();
        options.clock = &clock;
        options.device = &desktop;
        options.dataFolder = folder;
        options.storageKeys = keys;
        options.arguments = LaunchArguments::FromMain(argc, argv);
        options.appVersion = NUMBRAWL_APP_VERSION;
        options.seed = std::random_device{}();
        options.assetFolder = assets;
        options.formatTokens = [&culture](int64_t tokens) { return culture.FormatN0(tokens); };
        options.decodePicture = [](const std::string& bytes, std::string* error) {
            return ImageCodec::Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()), error);
        };
        auto made = DesktopPlatform::Create(settings.Value(), std::move(options));
        if (!made) {
            std::fprintf(stderr, "numbrawl: %s\n", made.Error().c_str());
            return 2;
        }
        platform = std::move(made).Value();
        platformTemplate = platform->Template();
    }

    Numbrawl::GameScene scene;
    if (args.scene == SceneChoice::Numbrawl) {
        Numbrawl::GameSceneContext context{ui,           *prefs, random,          keys,
                                           culture,      questions, gameSettings, assets,
                                           platformTemplate};
        scene = Numbrawl::BuildGameScene(engine.GetScene(), context);
    } else if (args.scene == SceneChoice::Demo) {
        kavo::BuildDemoExampleScene(engine.GetScene(),
                                    {ui, gameSettings.connector, platformTemplate});
    } else {
        kavo::BuildPlatformOnlyScene(engine.GetScene(),
                                     {ui, gameSettings.connector, platformTemplate});
    }
    SdlFrontend frontend(engine, ui, window, fonts);
    ui.SetScreenSize(window.PixelSize());

    if (offscreen) {
        for (int i = 0; i < args.frames; ++i)
            engine.StepFrame(1.0 / 60.0);
        if (!frontend.SaveScreenshot(args.screenshot))
            return 1;
        std::printf("numbrawl: saved %s (%dx%d)\n", args.screenshot.c_str(), args.width,
                    args.height);
        return 0;
    }

    if (Numbrawl::KeyboardControls* keyboard = scene.keyboard; keyboard != nullptr) {
        keyboard->SetTakesKeyboard(true);
        frontend.Input().BackPressed().Subscribe(
            [keyboard] { keyboard->Press(Numbrawl::GameKey::Pause); });
    }
    ApplicationShell shell(engine, 60.0);
    shell.Run(args.seconds);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "numbrawl: %s\n", e.what());
        return 1;
    }
}

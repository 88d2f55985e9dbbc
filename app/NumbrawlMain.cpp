// Numbrawl on the desktop: a window, the game's scene and the frame loop.
//
//   numbrawl                           plays in a window (540 x 960; mouse, touch or keys)
//   numbrawl --screenshot FILE.png     draws the play screen offscreen and saves it
//   numbrawl --scene demo              the platform's sample integration instead of the game
//   numbrawl --scene platform-only     the platform without a game
//   options: --size WxH, --frames N (frames before the screenshot), --seconds S (close after
//            S seconds), --platform-log (the platform's debug lines on standard error),
//            --no-platform (the game on its own), --mute (no sound this run; the stored
//            effects and music switches stay), --console (the developer console, on the
//            back-quote key or a three-finger touch; --console-open starts it open),
//            --lang CODE (the platform's screens in that language), --test-loop-scenario 1
//            (the automated test loop walks the platform and ends the app with its verdict;
//            --test-loop-shots DIR saves a picture after each step), and the platform's
//            settings flags
//            (--settings, --key1, --key2, --data-dir, --rest-domain, --probe-url,
//            --probe-timeout, --digest-secret).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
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
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlFrontend.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/services/CryptoLibrary.h"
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
#include "platform/core/SoundSettings.h"
#include "platform/facade/SampleScenes.h"
#include "platform/rest/RestSettings.h"
#include "tools/console/Console.h"
#include "tools/console/DeveloperConsole.h"
#include "tools/testloop/FirebaseGameLoopScript.h"
#include "tools/testloop/FirebaseGameLoopSettings.h"
#include "tools/testloop/FirebaseGameLoopTest.h"

#include "DataFolderLock.h"
#include "DesktopPlatform.h"
#include "PanelScreenshots.h"

namespace {

constexpr const char* kUsage =
    "usage: numbrawl [--screenshot FILE.png] [--size WxH] [--frames N] [--seconds S]\n"
    "                [--scene numbrawl|demo|platform-only] [--platform-log] [--no-platform]\n"
    "                [--mute] [--console] [--console-open]\n"
    "                [--settings FILE] [--key1 TEXT] [--key2 TEXT] [--data-dir DIR]\n"
    "                [--rest-domain URL] [--probe-url URL] [--probe-timeout S]\n"
    "                [--digest-secret TEXT] [--lang CODE]\n"
    "                [--test-loop-scenario N] [--test-loop-shots DIR]\n"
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
    bool mute = false;
    // A platform panel or pop-up instead of the play screen.
    std::string panel;
    std::string popup;
    std::string language = "en";
    bool languageGiven = false;
    std::string screenshotsDir;
    // The automated test loop's scenario (-1: none) and where it saves its pictures.
    int testLoopScenario = -1;
    std::string testLoopShots;
    bool console = false;
    bool consoleOpen = false;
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
            args.languageGiven = true;
        } else if (flag == "--test-loop-scenario" && (v = value())) {
            // Read again, with its checks, from the launch arguments the device service keeps.
            args.testLoopScenario =
                engine::LaunchArguments({"--test-loop-scenario", *v}).TestLoopScenario();
        } else if (flag == "--test-loop-shots" && (v = value())) {
            args.testLoopShots = *v;
        } else if (flag == "--screenshots" && (v = value())) {
            args.screenshotsDir = *v;
        } else if (flag == "--platform-log") {
            args.platformLog = true;
        } else if (flag == "--no-platform") {
            args.noPlatform = true;
        } else if (flag == "--mute") {
            args.mute = true;
        } else if (flag == "--console" || flag == "--console-open") {
            args.console = true;
            args.consoleOpen = args.consoleOpen || flag == "--console-open";
        } else if (flag == "--help" || flag == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (flag == "--screenshot" || flag == "--frames" || flag == "--seconds" ||
                   flag == "--size" || flag == "--scene" || flag == "--panel" ||
                   flag == "--popup" || flag == "--lang" || flag == "--screenshots" ||
                   flag == "--test-loop-scenario" || flag == "--test-loop-shots") {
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

// What the program was asked to show, with the settings it reads.
struct Setup {
    Args args;
    std::string assets;
    kavo::PlatformSettings settings;
    Numbrawl::GameSettings game;
    Numbrawl::QuestionsSettings questions;
    // The game keeps a reference to them for its whole life.
    engine::StorageKeys keys;
    bool offscreen = false;
    bool withPlatform = false;
};

// Reads the flags and every settings file; the exit status on a problem (already reported).
std::optional<int> ReadSetup(int argc, char** argv, Setup& setup) {
    std::vector<std::string> rest(argv + 1, argv + argc);
    if (!ParseArgs(rest, setup.args))
        return 2;
    setup.assets = AssetFolder();
    kavo::PlatformSettings::Sources sources;
    sources.defaultFile = kavo::PlatformSettings::DefaultFile(setup.assets);
    sources.arguments = &rest;
    auto settings = kavo::PlatformSettings::Load(sources);
    if (!settings) {
        std::fprintf(stderr, "numbrawl: %s\n", settings.Error().c_str());
        return 2;
    }
    if (!rest.empty()) {
        std::fprintf(stderr, "numbrawl: unknown argument \"%s\"\n%s", rest.front().c_str(), kUsage);
        return 2;
    }
    setup.settings = settings.Value();
    setup.keys = engine::StorageKeys{setup.settings.KEY_1, setup.settings.KEY_2};
    setup.game = Numbrawl::GameSettings::LoadFile(setup.assets + "/" +
                                                  std::string(Numbrawl::GameSettings::kFileName));
    setup.questions = Numbrawl::QuestionsSettings::LoadFile(
        setup.assets + "/" + std::string(Numbrawl::QuestionsSettings::kFileName));
    return std::nullopt;
}

// A platform panel or pop-up (or all of them) drawn with sample data instead of the game.
bool WantsPanelPictures(const Args& args) {
    return !args.panel.empty() || !args.popup.empty() || !args.screenshotsDir.empty();
}

int SavePanelPictures(const Setup& setup) {
    PanelShotOptions shot;
    shot.assets = setup.assets;
    shot.file = setup.args.screenshot;
    shot.panel = setup.args.panel;
    shot.popup = setup.args.popup;
    shot.language = setup.args.language;
    if (setup.args.width > 0) {
        shot.width = setup.args.width;
        shot.height = setup.args.height;
    }
    shot.allFolder = setup.args.screenshotsDir;
    if (shot.allFolder.empty() && shot.file.empty()) {
        std::fprintf(stderr, "numbrawl: --panel and --popup need --screenshot FILE.png\n");
        return 2;
    }
    return RunPanelScreenshots(shot);
}

// Whether `code` names one of the term tables; only letters and dashes reach the file name.
bool KnownLanguage(const std::string& assets, const std::string& code) {
    if (code.empty() || code.size() > 8)
        return false;
    for (char c : code)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'))
            return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(assets + "/i18n/" + code + ".json", ec);
}

// Decides what runs: offscreen or in a window, with or without the platform, at what size.
std::optional<int> ChooseMode(Setup& setup) {
    Args& args = setup.args;
    if (args.languageGiven && !KnownLanguage(setup.assets, args.language)) {
        std::fprintf(stderr, "numbrawl: --lang %s: there is no such term table in %s/i18n\n",
                     args.language.c_str(), setup.assets.c_str());
        return 2;
    }
    if (args.testLoopScenario > 0 && !args.screenshot.empty()) {
        std::fprintf(stderr, "numbrawl: the test loop runs the platform; not with --screenshot\n");
        return 2;
    }
    setup.offscreen = !args.screenshot.empty();
    // A screenshot shows the game as it is drawn, without talking to any back end.
    setup.withPlatform = !args.noPlatform && !setup.offscreen;
    // The back end's settings; without them the game runs on its own, and says why.
    if (auto rest = kavo::RestSettings::From(setup.settings); setup.withPlatform && !rest) {
        std::fprintf(stderr, "numbrawl: the KAVO platform is off (%s); the game runs on its own\n",
                     rest.Error().c_str());
        setup.withPlatform = false;
    }
    if (!setup.withPlatform && args.testLoopScenario > 0) {
        std::fprintf(stderr, "numbrawl: the test loop walks the KAVO platform, which is off\n");
        return 2;
    }
    if (!setup.withPlatform && args.scene != SceneChoice::Numbrawl) {
        std::fprintf(stderr, "numbrawl: the sample scenes need the KAVO platform\n");
        return 2;
    }
    if (args.platformLog) {
        // The platform's diagnostic lines go to the engine log at the information level.
        kavo::PlatformDebugConsole::_showDebug = true;
        engine::Log::SetConsoleLevel(engine::LogLevel::Log);
    }
    if (args.width == 0) {
        args.width = setup.offscreen ? 1080 : 540;
        args.height = setup.offscreen ? 1920 : 960;
    }
    if (!setup.offscreen && !HasDisplay()) {
        NoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
        return 1;
    }
    return std::nullopt;
}

engine::SdlWindow::Options WindowOptions(const Setup& setup) {
    engine::SdlWindow::Options options;
    options.title = "Numbrawl";
    options.width = setup.args.width;
    options.height = setup.args.height;
    options.hidden = setup.offscreen;
    options.software = setup.offscreen;
    return options;
}

// A player who asked for a driver that shows nothing hears that nothing will show.
void WarnOfInvisibleWindow(const Setup& setup) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (setup.offscreen || driver == nullptr ||
        (std::string(driver) != "offscreen" && std::string(driver) != "dummy"))
        return;
    std::fprintf(stderr, "numbrawl: SDL_VIDEODRIVER=%s: the game runs without showing a window%s\n",
                 driver,
                 setup.args.seconds > 0 ? "" : " (stop it with Ctrl-C, or pass --seconds S)");
}

// Where the game keeps what it keeps: the data folder, held by this game alone, and its
// preference store. A screenshot run keeps nothing.
struct Store {
    std::filesystem::path folder;
    std::optional<DataFolderLock> lock;
    std::unique_ptr<engine::Prefs> prefs;
};

std::optional<int> OpenStore(const Setup& setup, engine::SdlDesktopServices& desktop,
                             Store& store) {
    if (setup.offscreen) {
        store.prefs = std::make_unique<engine::MemoryPrefs>();
        return std::nullopt;
    }
    store.folder = setup.settings.data_dir.empty() ? desktop.DataFolder() : setup.settings.data_dir;
    if (store.folder.empty()) {
        std::fprintf(stderr, "numbrawl: no data folder; pass --data-dir DIR\n");
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(store.folder, ec);
    auto lock = DataFolderLock::Acquire(store.folder);
    if (!lock) {
        std::fprintf(stderr, "numbrawl: %s\n", lock.Error().c_str());
        return 1;
    }
    store.lock.emplace(std::move(lock).Value());
    auto opened = engine::SqlitePrefs::Open(store.folder / kavo::PlatformSettings::kPrefsFileName);
    if (!opened) {
        std::fprintf(stderr, "numbrawl: cannot keep preferences in %s: %s\n",
                     store.folder.string().c_str(), opened.Error().c_str());
        return 1;
    }
    store.prefs = std::move(opened).Value();
    return std::nullopt;
}

// Builds the chosen scene; the game's parts (for the keyboard) when it is the game.
Numbrawl::GameScene BuildScene(const Setup& setup, engine::Engine& engine, engine::UIRoot& ui,
                               engine::Prefs& prefs, engine::Random& random,
                               const engine::Culture& culture,
                               const kavo::KAVOPlatformGameConnector::PlatformTemplate& platform,
                               const Numbrawl::GameSounds::Sources& sounds) {
    switch (setup.args.scene) {
        case SceneChoice::Numbrawl: {
            Numbrawl::GameSceneContext context{ui,         prefs,        random,
                                               setup.keys, culture,      setup.questions,
                                               setup.game, setup.assets, platform};
            return Numbrawl::BuildGameScene(engine.GetScene(), context, sounds);
        }
        case SceneChoice::Demo:
            kavo::BuildDemoExampleScene(engine.GetScene(), {ui, setup.game.connector, platform});
            break;
        case SceneChoice::PlatformOnly:
            kavo::BuildPlatformOnlyScene(engine.GetScene(), {ui, setup.game.connector, platform});
            break;
    }
    return {};
}

int SaveScreenshot(const Setup& setup, engine::Engine& engine, engine::SdlFrontend& frontend) {
    for (int i = 0; i < setup.args.frames; ++i)
        engine.StepFrame(1.0 / 60.0);
    if (!frontend.SaveScreenshot(setup.args.screenshot))
        return 1;
    std::printf("numbrawl: saved %s (%dx%d)\n", setup.args.screenshot.c_str(), setup.args.width,
                setup.args.height);
    return 0;
}

// The keyboard plays as a finger does; the window's back (Escape on a phone) pauses.
void WireKeyboard(const Numbrawl::GameScene& scene, engine::SdlFrontend& frontend) {
    Numbrawl::KeyboardControls* keyboard = scene.keyboard;
    if (keyboard == nullptr)
        return;
    keyboard->SetTakesKeyboard(true);
    frontend.Input().BackPressed().Subscribe(
        [keyboard] { keyboard->Press(Numbrawl::GameKey::Pause); });
}

// Returns from a run only once the background loads of libcrypto and libcurl have finished,
// whichever way it returns: the libraries' exit clean-up races a loader still inside their
// set-up. (A run that ends the process at once runs no exit clean-up.)
struct FinishLibraryLoads {
    ~FinishLibraryLoads() {
        engine::CryptoLibrary::FinishBackgroundLoad();
        engine::CurlHttpTransport::FinishLibraryLoad();
    }
};

int Run(int argc, char** argv) {
    using namespace engine;
    const FinishLibraryLoads finishLibraryLoads;
    Setup setup;
    if (auto status = ReadSetup(argc, argv, setup))
        return *status;
    if (WantsPanelPictures(setup.args))
        return SavePanelPictures(setup);
    if (auto status = ChooseMode(setup))
        return *status;

    SdlSystem::Options systemOptions;
    systemOptions.useOffscreen = setup.offscreen;
    SdlSystem sdl(systemOptions);
    if (!sdl.Ok()) {
        NoDisplay(sdl.Error());
        return 1;
    }
    SdlWindow window(WindowOptions(setup));
    if (!window.Ok()) {
        NoDisplay(window.Error());
        return 1;
    }
    WarnOfInvisibleWindow(setup);
    // libcrypto loads and OpenSSL starts while the store opens and the scene's first parts are
    // made, which need no cipher yet. Not sooner: the dynamic loader serves one opener at a
    // time, and SDL opens libraries of its own while it starts and makes the window (started
    // before SDL, the load made SDL wait and the first frame came later).
    CryptoLibrary::LoadInBackground();

    SdlDesktopServices desktop("KAVO", "Numbrawl");
    Store store;
    if (auto status = OpenStore(setup, desktop, store))
        return *status;
    const std::vector<std::string> locales = desktop.PreferredLocales();
    Culture culture(locales.empty() ? std::string("en") : locales.front());
    Random random(std::random_device{}());

    // The effects and music switches live in the preference store; a muted run and a
    // screenshot open no audio device. The device goes after the scene that plays on it.
    kavo::SoundSettings soundSettings(*store.prefs);
    soundSettings.SetMuted(setup.args.mute || setup.offscreen);
    // The device opens once the first frame is on screen (see below): finding no sound
    // server can take longer than everything else before that frame.
    std::unique_ptr<SdlAudio> audio =
        soundSettings.Muted() ? nullptr : std::make_unique<SdlAudio>(SdlAudio::Opening::Later);

    FontLibrary fonts(FontSettings::FromEnvironment());
    UIRoot ui;
    SystemClock clock;
    Engine engine(clock);
    // What the first frame does not need waits until it is on screen: from the second frame
    // on, before its updates (so that the game's sounds load in the frame the device opens),
    // the audio device opens and libcurl and its libraries start loading on a thread of
    // their own. A transfer asked for sooner loads libcurl itself.
    engine.AddStageHandler(FrameStage::PlatformEvents,
                           [&engine, sink = audio.get(), started = false]() mutable {
                               if (started || engine.Time().frameCount < 2)
                                   return;
                               started = true;
                               CurlHttpTransport::LoadLibraryInBackground();
                               if (sink != nullptr)
                                   sink->Open();
                           });

    // The KAVO platform: built under the game's connector when the game loads it. It is made
    // after the engine and goes before it, tearing the scene down first.
    CurlHttpTransport transport;
    std::unique_ptr<DesktopPlatform> platform;
    if (setup.withPlatform) {
        DesktopPlatform::Options options;
        options.dataFolder = store.folder;
        options.arguments = LaunchArguments::FromMain(argc, argv);
        options.appVersion = NUMBRAWL_APP_VERSION;
        options.seed = std::random_device{}();
        options.assetFolder = setup.assets;
        options.soundSettings = &soundSettings;
        options.audio = audio.get();
        options.startLanguage = setup.args.languageGiven ? setup.args.language : std::string();
        options.formatTokens = [&culture](int64_t tokens) { return culture.FormatN0(tokens); };
        options.decodePicture = [](const std::string& bytes, std::string* error) {
            return ImageCodec::Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()), error);
        };
        auto made = DesktopPlatform::Create(setup.settings,
                                            {engine, ui, transport, *store.prefs, clock, desktop},
                                            std::move(options));
        if (!made) {
            std::fprintf(stderr, "numbrawl: %s\n", made.Error().c_str());
            return 2;
        }
        platform = std::move(made).Value();
    }
    const Numbrawl::GameScene scene = BuildScene(
        setup, engine, ui, *store.prefs, random, culture,
        platform ? platform->Template() : kavo::KAVOPlatformGameConnector::PlatformTemplate(),
        {audio.get(), &soundSettings});
    SdlFrontend frontend(engine, ui, window, fonts);
    if (!store.folder.empty())
        frontend.Renderer().SetPictureCache(store.folder / "pictures");
    ui.SetScreenSize(window.PixelSize());
    // The developer console, for test builds: a flag or its settings file turns it on.
    std::optional<devtools::DeveloperConsole> console;
    if (setup.args.console || devtools::DeveloperConsole::EnabledInSettings(setup.assets))
        console.emplace(engine.GetScene(), ui, frontend.Input(), setup.assets, locales);
    if (console && setup.args.consoleOpen)
        console->View().console->ToggleWindow();
    if (setup.offscreen)
        return SaveScreenshot(setup, engine, frontend);

    WireKeyboard(scene, frontend);
    int status = 0;
    devtools::FirebaseGameLoopTest* testLoop = nullptr;
    if (platform && devtools::FirebaseGameLoopTest::Detect(setup.args.testLoopScenario)) {
        auto loopSettings = devtools::FirebaseGameLoopSettings::LoadFile(
            setup.assets + "/" + std::string(devtools::FirebaseGameLoopSettings::kFileName));
        auto& loop =
            engine.GetScene()
                .CreateObject("FirebaseGameLoopTest")
                .AddComponent<devtools::FirebaseGameLoopTest>(
                    ui, std::move(loopSettings), devtools::FirebaseGameLoopScript::PlatformCrawl());
        testLoop = &loop;
        if (!setup.args.testLoopShots.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(setup.args.testLoopShots, ec);
            loop.SetShots(setup.args.testLoopShots, [&frontend](const std::string& file) {
                return frontend.SaveScreenshot(file);
            });
        }
        status = 1;  // until the loop reports
        loop.SetOnFinished([&](const devtools::FirebaseGameLoopTest::Result& result) {
            std::printf("%s\n", result.Summary().c_str());
            std::fflush(stdout);
            status = result.failed ? 1 : 0;
            // Finishing the activity: the loop's end is the app's.
            engine.RequestQuit();
        });
    }
    ApplicationShell shell(engine, 60.0);
    shell.Run(setup.args.seconds);
    if (testLoop != nullptr && !testLoop->Finished())
        std::fprintf(stderr, "numbrawl: the app ended before the test loop did\n");
    // Everything the game keeps is on disk already: the preference store and the platform's
    // databases commit every change as it is made, and its files are written whole. What is
    // left is memory, which the system takes back at once, faster than the scene would free
    // it object by object.
    sdl.EndProcess(status);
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

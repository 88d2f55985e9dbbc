/*
 * Builds the scene of a game in code and connects its parts. BuildGameScene makes the background,
 * play screen, symbols and menus in turn, then the questions manager and platform connector, and
 * gathers their pointers in a Wiring. The order matters: GameManager's constructor throws on a
 * missing part, so it is added once those parts exist, and the keyboard controls and pause button,
 * which call into it, follow. The returned GameScene only points at the parts and does not own
 * them.
 */
#include "game/GamePrefabs.h"

#include <array>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UIRoot.h"
#include "game/ArtSprites.h"
#include "game/BackgroundFiller.h"
#include "game/GameManager.h"
#include "game/KeyboardControls.h"
#include "game/MenuGameOver.h"
#include "game/MenuPause.h"
#include "game/OperatorParticles.h"
#include "game/QuestionsManager.h"

namespace Numbrawl {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

// The operator symbols, in the order of the settings' particle colours.
constexpr std::array<const char*, 4> kOperatorArt{"plus.svg", "minus.svg", "times.svg",
                                                  "divide.svg"};
// Where the symbols burst from: the brain, measured from the centre of the screen.
constexpr Vector2 kBurstPosition{0.0f, 370.0f};

}  // namespace

engine::Canvas& BuildBackground(engine::UIBuilder& kit, const GameSceneContext& context) {
    const GameSettings& s = context.settings;
    auto& root = RectTransform::Create(kit.scene(), "BackgroundCanvas");
    auto& canvas = root.gameObject().AddComponent<engine::Canvas>(context.ui);
    // Below the effects canvas, which uses 20.
    canvas.SetSortingOrder(0);

    auto& fillRt = kit.Fill("Background", root);
    // No picture is passed, so the rectangle has only its colour, the same start colour that
    // BackgroundFiller receives.
    auto& image = kit.PictureOn(fillRt, nullptr, s.background.startColor);
    // Darker towards the bottom, so the buttons sit on a floor and the brain in the light.
    image.SetGradient({0.55f, 0.55f, 0.62f, 1.0f}, Color::White());
    fillRt.gameObject().AddComponent<BackgroundFiller>(
        image, s.background.startColor, s.background.endColor, s.background.lerpLength);

    // Faint symbols in the dark.
    struct Deco {
        // Index into both kOperatorArt and the particle colours, so it must stay from 0 to 3; 2 is
        // the times sign.
        int art;
        Vector2 anchor;
        Vector2 position;
        float size;
        float angle;
    };
    // Each symbol is placed from a corner or side, so it keeps its distance from there when the
    // screen's shape changes. Anchor {0, 1} with position {120, -420} means 120 to the right of
    // the top left corner and 420 below it.
    const Deco decos[] = {
        {0, {0.0f, 1.0f}, {120, -420}, 150, 12}, {2, {1.0f, 1.0f}, {-110, -560}, 130, -18},
        {3, {0.0f, 0.5f}, {90, 40}, 120, -8},    {1, {1.0f, 0.5f}, {-100, 130}, 140, 20},
        {2, {0.0f, 0.0f}, {80, 140}, 110, 30},   {0, {1.0f, 0.0f}, {-90, 120}, 120, -25}};
    for (const Deco& d : decos) {
        auto& rt = kit.Place("Symbol", root, d.anchor, {d.size, d.size}, d.position);
        rt.SetLocalEulerAngles({0.0f, 0.0f, d.angle});
        // The symbol takes the colour of its particles, at an alpha of 0.07 so that it stays
        // faint.
        kit.PictureOn(rt, kit.Art(kOperatorArt[static_cast<size_t>(d.art)]),
                      s.particles.colors[static_cast<size_t>(d.art)].WithAlpha(0.07f));
    }
    return canvas;
}

// The canvas goes back through the reference parameter, because the return value is the particle
// component.
OperatorParticles& BuildOperatorParticles(engine::UIBuilder& kit, const GameSceneContext& context,
                                          engine::Canvas*& canvas) {
    const GameSettings::Particles& p = context.settings.particles;
    auto& root = RectTransform::Create(kit.scene(), "EffectsCanvas");
    canvas = &root.gameObject().AddComponent<engine::Canvas>(context.ui);
    canvas->SetSortingOrder(20);  // over the play screen, under the menus; takes no touches

    auto& burst = kit.Place("OperatorParticles", root, {0.5f, 0.5f}, {40, 40}, kBurstPosition);
    std::vector<engine::ParticleSystem*> systems;
    // One system for each symbol, since a system is given a single sprite and colour pair. Index i
    // picks both, so the art and the colours must keep the same order.
    for (size_t i = 0; i < kOperatorArt.size(); ++i) {
        auto& rt = kit.Fill(std::string("Symbols") + std::to_string(i), burst);
        auto& system = rt.gameObject().AddComponent<engine::ParticleSystem>();
        engine::ParticleSystem::Settings ps;
        ps.lifetimeMin = p.lifetimeMin;
        ps.lifetimeMax = p.lifetimeMax;
        ps.speedMin = p.speedMin;
        ps.speedMax = p.speedMax;
        ps.sizeMin = p.sizeMin;
        ps.sizeMax = p.sizeMax;
        ps.endSizeFactor = 0.5f;
        ps.direction = 90.0f;
        ps.spread = 170.0f;
        ps.gravity = {0.0f, p.gravity};
        // The range is even around 0, so symbols turn either way.
        ps.spinMin = -240.0f;
        ps.spinMax = 240.0f;
        ps.rate = p.rate;
        // The limit holds for one system, so the four together can show up to 640 symbols.
        ps.maxParticles = 160;
        ps.startColor = p.colors[i];
        // The same colour at alpha 0, so a symbol fades out without changing hue.
        ps.endColor = p.colors[i].WithAlpha(0.0f);
        system.SetSettings(ps);
        system.SetSprite(kit.Art(kOperatorArt[i]));
        system.SetAdditive(true);
        // The symbols are drawn over the play screen and must not catch touches meant for the
        // answer buttons.
        system.SetRaycastTarget(false);
        // A seed of its own for each system, so the four do not all follow one pattern.
        system.SetSeed(context.random.Next());
        systems.push_back(&system);
    }
    return burst.gameObject().AddComponent<OperatorParticles>(std::move(systems), context.random);
}

GameScene BuildGameScene(engine::Scene& scene, const GameSceneContext& context,
                         const GameSounds::Sources& sounds) {
    GameScene built;
    engine::UIBuilder kit(scene, context.settings.theme, context.assetFolder);
    {
        // The inner block sets how long this scope lasts: it closes after the last subscription
        // below and before the scene is returned.
        engine::Scene::BuildScope scope(scene);
        built.backgroundCanvas = &BuildBackground(kit, context);
        built.play = BuildPlayScreen(kit, context);
        built.particles = &BuildOperatorParticles(kit, context, built.effectsCanvas);
        built.menus = BuildMenus(kit, context);

        // An object apart from the panels, so that hiding the play screen or a menu does not stop
        // the controller.
        auto& game = scene.CreateObject("Game");
        built.questionsManager =
            &game.AddComponent<QuestionsManager>(context.questions, context.random);
        auto& connectorObject = scene.CreateObject("KAVOPlatformGameConnector", &game);
        built.connector = &connectorObject.AddComponent<kavo::KAVOPlatformGameConnector>(
            context.settings.connector, context.platformTemplate);
        built.connector->SetGameEventSystem(&context.ui.Events());
        // Without sound settings built.sounds stays null, the one missing part that GameManager
        // accepts.
        if (sounds.settings != nullptr)
            built.sounds = &game.AddComponent<GameSounds>(
                sounds.sink, *sounds.settings, context.assetFolder + "/" + GameSounds::kFolder);

        // Filled field by field, so a pointer added to Wiring must be set here too; left null, it
        // fails the constructor's check if it is required.
        GameManager::Wiring wiring;
        wiring.platformConnector = built.connector;
        wiring.questionManager = built.questionsManager;
        wiring.panelGame = built.play.panelGame;
        wiring.menuGameOver = built.menus.menuGameOver;
        wiring.menuPause = built.menus.menuPause;
        wiring.textScore = built.play.textScore;
        wiring.textTime = built.play.textTime;
        wiring.textQuestion = built.play.textQuestion;
        wiring.floatingTextTime = built.play.floatingTextTime;
        wiring.floatingTextScore = built.play.floatingTextScore;
        wiring.particlesOperators = built.particles;
        wiring.brain = built.play.brain;
        wiring.clock = built.play.clock;
        wiring.checkmark = built.play.checkmark;
        wiring.imageFill = built.play.imageFill;
        wiring.buttonsAnswer = built.play.buttonsAnswer;
        wiring.grGame = built.play.raycaster;
        wiring.grUI = built.menus.raycaster;
        wiring.platformColor = context.settings.platformColor;
        wiring.sounds = built.sounds;
        // The wiring can go out of scope after this, as the constructor copies its members. The
        // preferences and the random source are held by reference and must live on.
        built.gameManager = &game.AddComponent<GameManager>(wiring, context.prefs, context.random,
                                                            context.storageKeys);
        // The keyboard's focus must be on an object under a canvas that is always shown.
        auto& keys = RectTransform::Create(scene, "Keyboard", &built.menus.canvas->rectTransform());
        // No size is needed, as the object is only there to carry the keyboard component.
        keys.SetSizeDelta({0.0f, 0.0f});
        built.keyboard = &keys.gameObject().AddComponent<KeyboardControls>(
            *built.gameManager, *built.menus.menuGameOver, *built.menus.menuPause,
            *built.play.raycaster, *built.menus.raycaster, context.ui.Events());

        // The pointer is copied for the lambda because built is a local variable, and a reference
        // to it would not outlast this function.
        GameManager* manager = built.gameManager;
        built.play.pauseButton->onClick().Subscribe([manager] { manager->PauseButtonPressed(); });
    }
    return built;
}

}  // namespace Numbrawl

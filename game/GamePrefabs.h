#pragma once

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/GameSettings.h"
#include "game/GameSounds.h"
#include "game/QuestionsSettings.h"
#include "platform/account/StorageKeys.h"
#include "platform/core/KAVOPlatformGameConnector.h"

namespace engine {
class Button;
class Canvas;
class Culture;
class GameObject;
class GraphicRaycaster;
class Image;
class Prefs;
class RectTransform;
class Scene;
class Text;
class UIBuilder;
class UIRoot;
}  // namespace engine

namespace Numbrawl {

class Brain;
class ButtonAnswer;
class Checkmark;
class Clock;
class FloatingText;
class GameManager;
class KeyboardControls;
class MenuGameOver;
class MenuPause;
class OperatorParticles;
class QuestionsManager;

// What the game's scene is built from. Everything here must outlive the scene.
struct GameSceneContext {
    engine::UIRoot& ui;
    engine::Prefs& prefs;                  // keeps the best score
    engine::Random& random;                // questions, answer places, shakes, symbols
    const kavo::StorageKeys& storageKeys;  // encipher the game's values
    const engine::Culture& culture;        // number formats of the menus
    const QuestionsSettings& questions;
    const GameSettings& settings;
    std::string assetFolder;  // holds art/ and settings/
    // Builds the KAVO platform under the connector; empty for a build without it.
    kavo::KAVOPlatformGameConnector::PlatformTemplate platformTemplate;
};

// The play screen: score, clock, brain, check mark, question and answer buttons.
struct PlayScreenParts {
    engine::Canvas* canvas = nullptr;
    engine::GraphicRaycaster* raycaster = nullptr;  // the play screen's input receiver
    engine::GameObject* panelGame = nullptr;
    engine::Text* textScore = nullptr;
    engine::Text* textTime = nullptr;
    engine::Text* textQuestion = nullptr;
    FloatingText* floatingTextTime = nullptr;
    FloatingText* floatingTextScore = nullptr;
    Brain* brain = nullptr;
    Clock* clock = nullptr;
    Checkmark* checkmark = nullptr;
    engine::Image* imageFill = nullptr;
    std::vector<ButtonAnswer*> buttonsAnswer;
    engine::Button* pauseButton = nullptr;
};

// The game-over and pause menus, on one canvas.
struct MenuParts {
    engine::Canvas* canvas = nullptr;
    engine::GraphicRaycaster* raycaster = nullptr;  // the menus' input receiver
    MenuGameOver* menuGameOver = nullptr;
    engine::Button* tryAgainButton = nullptr;
    MenuPause* menuPause = nullptr;
    engine::Button* resumeButton = nullptr;
    engine::Button* newGameButton = nullptr;
};

// The whole scene, wired.
struct GameScene {
    engine::Canvas* backgroundCanvas = nullptr;
    engine::Canvas* effectsCanvas = nullptr;
    PlayScreenParts play;
    MenuParts menus;
    OperatorParticles* particles = nullptr;
    QuestionsManager* questionsManager = nullptr;
    kavo::KAVOPlatformGameConnector* connector = nullptr;
    GameManager* gameManager = nullptr;
    KeyboardControls* keyboard = nullptr;
    GameSounds* sounds = nullptr;  // null for a silent scene
};

// Each prefab function builds its part of the scene under a new canvas. Call them inside a
// Scene::BuildScope (BuildGameScene opens one) so that components awake fully wired.
engine::Canvas& BuildBackground(engine::UIBuilder& kit, const GameSceneContext& context);
PlayScreenParts BuildPlayScreen(engine::UIBuilder& kit, const GameSceneContext& context);
OperatorParticles& BuildOperatorParticles(engine::UIBuilder& kit, const GameSceneContext& context,
                                          engine::Canvas*& canvas);
MenuParts BuildMenus(engine::UIBuilder& kit, const GameSceneContext& context);

// The scene of a game of Numbrawl: background, play screen, effects and menus, the questions
// manager, the platform connector, the game controller and the keyboard controls. The
// controller prepares the first game at the first frame. The effects are decoded from
// `sounds` while the scene is built.
GameScene BuildGameScene(engine::Scene& scene, const GameSceneContext& context,
                         const GameSounds::Sources& sounds = {});

}  // namespace Numbrawl

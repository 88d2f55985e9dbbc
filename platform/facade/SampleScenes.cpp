/*
 * Builds two small scenes in code: one with a demo game's buttons and one that runs the platform
 * alone. Both builders open a build scope, lay out a canvas with backdrop and title, add the
 * connector, and last create the component that drives it, since that component needs the
 * connector and widgets to exist already. The small helpers do the layout and styling, so both
 * scenes share one look. The returned structs hold bare pointers to objects created in the scene
 * and are usable only while those objects live.
 */
#include "platform/facade/SampleScenes.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRoot.h"
#include "platform/facade/DemoExample.h"
#include "platform/facade/PlatformOnly.h"

namespace kavo {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

constexpr Color kBackground = Color::FromHex(0x16123A);
constexpr Color kButton = Color::FromHex(0x8C7BFF);
constexpr Color kText = Color::White();

// With both anchors and the pivot at the centre, the size delta is the full size and the position
// is the offset between the two centres. A {720, 170} button at {0, 80} is centred 80 units off
// its parent's middle.
RectTransform& Place(engine::Scene& scene, const std::string& name, RectTransform& parent,
                     Vector2 size, Vector2 position) {
    auto& rt = RectTransform::Create(scene, name, &parent);
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

engine::Text& Label(RectTransform& rt, const std::string& text, float size) {
    auto& label = rt.gameObject().AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(kText);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    // Labels take no pointer hits, so a press over a button's text lands on the button's own image
    // beneath it.
    label.SetRaycastTarget(false);
    return label;
}

// A full-screen canvas with a backdrop; returns its root.
RectTransform& SampleCanvas(engine::Scene& scene, engine::UIRoot& ui, const std::string& title,
                            engine::Canvas*& canvas) {
    auto& root = RectTransform::Create(scene, "SampleCanvas");
    // The canvas goes back through the reference parameter, because the return value is already
    // used for the root that callers attach their widgets to.
    canvas = &root.gameObject().AddComponent<engine::Canvas>(ui);
    root.gameObject().AddComponent<engine::GraphicRaycaster>();
    auto& backdrop = RectTransform::Create(scene, "Backdrop", &root);
    backdrop.Stretch();
    auto& image = backdrop.gameObject().AddComponent<engine::Image>();
    image.SetColor(kBackground);
    image.SetRaycastTarget(false);
    Label(Place(scene, "Title", root, {1000, 160}, {0, 700}), title, 90);
    return root;
}

engine::Button& SampleButton(engine::Scene& scene, RectTransform& parent, const std::string& name,
                             const std::string& text, Vector2 position) {
    auto& rt = Place(scene, name, parent, {720, 170}, position);
    auto& base = rt.gameObject().AddComponent<engine::Image>();
    base.SetSprite(engine::ProceduralSprites::RoundedRect(85));
    // Sliced drawing keeps the rounded corners unscaled while the middle stretches to the button's
    // 720 by 170.
    base.SetType(engine::Image::Type::Sliced);
    base.SetColor(kButton);
    auto& labelRect = RectTransform::Create(scene, "Label", &rt);
    labelRect.Stretch();
    Label(labelRect, text, 64);
    auto& button = rt.gameObject().AddComponent<engine::Button>();
    // The button refers to the image added above, so the image has to be created first.
    button.SetTargetGraphic(&base);
    return button;
}

KAVOPlatformGameConnector& Connector(engine::Scene& scene, const SampleSceneContext& context) {
    auto& object = scene.CreateObject("KAVOPlatformGameConnector");
    auto& connector =
        object.AddComponent<KAVOPlatformGameConnector>(context.connector, context.platformTemplate);
    // Connector and canvas are given the same UI root, so both work with one event system.
    connector.SetGameEventSystem(&context.ui.Events());
    return connector;
}

}  // namespace

DemoExampleScene BuildDemoExampleScene(engine::Scene& scene, const SampleSceneContext& context) {
    engine::Scene::BuildScope build(scene);
    DemoExampleScene built;
    auto& root = SampleCanvas(scene, context.ui, "KAVO platform demo", built.canvas);
    built.status =
        &Label(Place(scene, "Status", root, {1000, 300}, {0, 420}), "loading the platform", 52);
    // Button centres are 220 apart and each button is 170 high, which leaves a gap of 50. A taller
    // button needs wider steps here.
    built.startButton = &SampleButton(scene, root, "StartButton", "START GAME", {0, 80});
    built.endButton = &SampleButton(scene, root, "EndButton", "END GAME", {0, -140});
    built.adButton = &SampleButton(scene, root, "AdButton", "GAME-OVER AD", {0, -360});
    built.connector = &Connector(scene, context);

    DemoExample::Wiring wiring;
    wiring.connector = built.connector;
    // The wiring's mainCamera field takes the canvas, not a camera object.
    wiring.mainCamera = built.canvas;
    wiring.status = built.status;
    wiring.startButton = built.startButton;
    wiring.endButton = built.endButton;
    wiring.adButton = built.adButton;
    built.demo = &scene.CreateObject("DemoExample").AddComponent<DemoExample>(wiring);
    return built;
}

PlatformOnlyScene BuildPlatformOnlyScene(engine::Scene& scene, const SampleSceneContext& context) {
    engine::Scene::BuildScope build(scene);
    PlatformOnlyScene built;
    auto& root = SampleCanvas(scene, context.ui, "KAVO platform", built.canvas);
    Label(Place(scene, "Hint", root, {1000, 200}, {0, 0}), "the platform runs without a game", 52);
    built.connector = &Connector(scene, context);
    // PlatformOnly keeps a reference to the connector, so the connector must be created before it
    // and stay alive as long.
    built.platformOnly =
        &scene.CreateObject("PlatformOnly").AddComponent<PlatformOnly>(*built.connector);
    return built;
}

}  // namespace kavo

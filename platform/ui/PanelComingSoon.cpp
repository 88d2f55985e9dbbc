/*
 * Builds the coming-soon screen with its night scene and drives the scene from the panel's
 * lifecycle. Build assembles the stars, moon, hills and mask, hands them to Soon and leaves the
 * scene inactive. Open loads the music if it can and activates the scene, each slide step passes
 * its progress on to Soon, and CloseComplete deactivates the scene. Build must have run first,
 * since these methods use the Soon pointer without a test.
 */
#include "platform/ui/PanelComingSoon.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UIBuilder.h"
#include "platform/core/ComingSoonMusic.h"
#include "platform/ui/PanelKit.h"
#include "platform/ui/Soon.h"

namespace kavo {

namespace {
constexpr float kSceneHeight = 900;
// Where the stars stand in the scene (x, y from its top-left) and their sizes.
constexpr std::array<engine::Vector3, 10> kStars{{{90, 80, 14},
                                                  {250, 160, 10},
                                                  {400, 60, 16},
                                                  {560, 190, 10},
                                                  {900, 90, 14},
                                                  {820, 250, 10},
                                                  {130, 300, 12},
                                                  {660, 40, 12},
                                                  {320, 330, 8},
                                                  {950, 380, 10}}};
}  // namespace

PanelComingSoon& PanelComingSoon::Build(PanelKit& k, engine::AudioSink* sink,
                                        SoundSettings* settings, const std::string& musicFile) {
    auto [panel, body, header] =
        k.MakePanel<PanelComingSoon>("PanelComingSoon", {.titleTerm = "soon_title"});
    engine::UIBuilder& ui = k.ui();
    View& v = panel._view;
    v.buttonBack = &k.BackButton(header);
    auto& scene = ui.Column(body, {.name = "Soon", .size = {-1, kSceneHeight}});
    scene.gameObject().AddComponent<engine::RectMask>();
    Soon::Parts parts;
    const auto starSprite = engine::ProceduralSprites::Circle(16);
    for (const engine::Vector3& s : kStars) {
        auto& rt = ui.At("Star", scene, s.x, s.y, s.z, s.z);
        // The scene is a column, which would otherwise stack the star with its siblings; ignoring
        // the layout keeps the position given to At. The moon, hills and mask need the same.
        rt.gameObject().AddComponent<engine::LayoutElement>().SetIgnoreLayout(true);
        parts.stars.push_back(&ui.PictureOn(rt, starSprite, k.theme().colors.text));
    }
    // The moon shows from its left edge as its rectangle widens; the picture keeps its size.
    auto& moon = ui.At("Moon", scene, 640, 120, 260, 260);
    moon.gameObject().AddComponent<engine::LayoutElement>().SetIgnoreLayout(true);
    moon.gameObject().AddComponent<engine::RectMask>();
    moon.SetPivot({0, 0.5f});
    // Half the width of 260 is 130: with the pivot moved from the centre to the left edge, this
    // shift keeps the moon in place, and a later change of width moves its right edge only.
    moon.SetAnchoredPosition({moon.anchoredPosition().x - 130, moon.anchoredPosition().y});
    auto& moonPicture = ui.Node("MoonPicture", &moon);
    moonPicture.SetAnchors({0, 0.5f}, {0, 0.5f});
    moonPicture.SetPivot({0, 0.5f});
    moonPicture.SetSizeDelta({260, 260});
    ui.PictureOn(moonPicture, ui.Art("moon.svg"), engine::Color::White());
    parts.moon = &moon;
    auto& hills = ui.Place("Hills", scene, {0.5f, 0}, {1200, 420}, {0, 200});
    hills.gameObject().AddComponent<engine::LayoutElement>().SetIgnoreLayout(true);
    ui.PictureOn(hills, ui.Art("night_hills.svg"), engine::Color::White());
    parts.hills = &hills;
    // Added last, so it draws over the stars, the moon and the hills.
    auto& mask = ui.Fill("Mask", scene);
    mask.gameObject().AddComponent<engine::LayoutElement>().SetIgnoreLayout(true);
    parts.mask = &ui.PictureOn(mask, nullptr, k.theme().colors.groundBottom);
    k.Heading(body, "soon_heading");
    k.Body(body, "soon_body");
    ui.Column(body, {.name = "Rest", .flexible = 1});

    panel._sink = sink;
    panel._settings = settings;
    panel._musicFile = musicFile;
    v.soon = &scene.gameObject().AddComponent<Soon>(std::move(parts));
    scene.gameObject().SetActive(false);
    return panel;
}

void PanelComingSoon::LoadMusicWhenOpen() {
    // Without a device there is nothing to load yet; a later open tries again.
    if (_musicLoaded || _sink == nullptr || _settings == nullptr || _musicFile.empty() ||
        !_sink->Available())
        return;
    // Set before the load, so a file that fails to load is tried and logged once and not again at
    // each open.
    _musicLoaded = true;
    auto music = _sink->Load(_musicFile);
    if (!music) {
        engine::Log::Warning("The coming-soon music did not load: " + music.Error());
        return;
    }
    _view.soon->SetMusic(
        &_view.soon->gameObject().AddComponent<ComingSoonMusic>(_sink, music.Value(), *_settings));
}

void PanelComingSoon::Open(TransitionTypes type) {
    Panel::Open(type);
    // Runs before the scene is activated, so an inactive scene already has its music, if that
    // loaded, when it starts.
    LoadMusicWhenOpen();
    _view.soon->gameObject().SetActive(true);
    // Without a slide there is no wipe: the scene shows at once.
    if (type == TransitionTypes::Immediate)
        _view.soon->SetTransitionPercent(1, true);
}

void PanelComingSoon::CloseComplete() {
    Panel::CloseComplete();
    // Done here and not in Close, so the scene stays visible while the panel slides out.
    _view.soon->gameObject().SetActive(false);
}

void PanelComingSoon::TransitionPercentUpdated(float percent) {
    // IsOpen is already false when a close starts, so the same progress, say 0.3, reaches Soon
    // marked as part of an opening or of a closing.
    _view.soon->SetTransitionPercent(percent, IsOpen());
}

}  // namespace kavo

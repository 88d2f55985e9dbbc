/*
 * Builds three sliding explainer pages, lays live dots over the first page's picture and keeps
 * setting off pulses in them. Build makes the widgets and fills the view with pointers; Initialize
 * then hands them the settings and materials, so it has to come after Build. Open resets dots,
 * pages and pulse count and starts the particles, and Update counts a timer down to the next
 * pulse. The materials given out in Initialize are the ones SetFade changes, which is how the
 * network and symbols fade along with the panel.
 */
#include "platform/ui/PanelWhatIsIOTA.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Material.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/UIBuilder.h"
#include "platform/ui/PanelKit.h"
#include "platform/ui/TutorialPages.h"
#include "platform/ui/widgets/Dot.h"
#include "platform/ui/widgets/InfoParticles.h"
#include "platform/ui/widgets/Move.h"
#include "platform/ui/widgets/SlideHorizontal.h"
#include "platform/ui/widgets/UISettings.h"

namespace kavo {

namespace {
// The network's nodes on the first page's picture (984 x 620, y down), and its links; the
// lines are drawn in iota_network.svg at the same places.
constexpr std::array<engine::Vector2, 9> kNodes{{{170, 150},
                                                 {420, 90},
                                                 {690, 170},
                                                 {860, 330},
                                                 {560, 330},
                                                 {300, 360},
                                                 {120, 470},
                                                 {450, 540},
                                                 {760, 520}}};
// Pairs of indices into kNodes. Each link stands here once, and Build enters it for both ends:
// node 4 appears in five pairs and so gets nodes 1, 2, 3, 5 and 7 as neighbours. Moving or
// reordering a node means changing these pairs and the drawing as well.
constexpr std::array<std::pair<int, int>, 14> kLinks{{{0, 1},
                                                      {1, 2},
                                                      {2, 3},
                                                      {1, 4},
                                                      {2, 4},
                                                      {4, 3},
                                                      {0, 5},
                                                      {5, 4},
                                                      {5, 6},
                                                      {6, 7},
                                                      {5, 7},
                                                      {7, 4},
                                                      {7, 8},
                                                      {8, 3}}};
// A dot's width and height in the picture's units. Half of it, 22, is taken off a node's position
// to centre the dot there.
constexpr float kDot = 44;
constexpr float kMoon = 150;  // the touch target of the moon, and its art
}  // namespace

PanelWhatIsIOTA& PanelWhatIsIOTA::Build(PanelKit& k, uint64_t seed) {
    auto [panel, body, header] =
        k.MakePanel<PanelWhatIsIOTA>("PanelWhatIsIOTA", {.titleTerm = "iota_title"}, seed);
    View& v = panel._view;
    v.buttonSkip = &k.BackButton(header);
    auto pages =
        TutorialPages::Build(k, body,
                             {{"iota_network.svg", "iota_network_heading", "iota_network_body"},
                              {"iota_coins.svg", "iota_coins_heading", "iota_coins_body"},
                              {"iota_wallet.svg", "iota_wallet_heading", "iota_wallet_body"}});
    v.slideHorizontal = &pages.slide;
    // Dots and moon become children of the first page's picture, so they move with that page when
    // the player slides on.
    engine::RectTransform& picture = *pages.pictures.front();
    const auto sprite = engine::ProceduralSprites::Circle(static_cast<int>(kDot));
    for (const engine::Vector2& n : kNodes) {
        // The position passed is the dot's top left corner: the node at 170, 150 puts it at 148,
        // 128.
        auto& rt = k.ui().At("Dot", picture, n.x - kDot / 2, n.y - kDot / 2, kDot, kDot);
        // The node table fixes the place, so a layout group must not move the dot.
        rt.gameObject().AddComponent<engine::LayoutElement>().SetIgnoreLayout(true);
        k.ui().PictureOn(rt, sprite, k.theme().colors.clockRing);
        v.dots.push_back(&rt.gameObject().AddComponent<Dot>(panel._random));
    }
    // Filled after the loop above because a link may point to a later node, whose dot has to exist
    // first. The dots were added in kNodes order, so an index means the same node in both lists.
    std::vector<std::vector<Dot*>> neighbours(kNodes.size());
    for (auto [a, b] : kLinks) {
        neighbours[static_cast<size_t>(a)].push_back(v.dots[static_cast<size_t>(b)]);
        neighbours[static_cast<size_t>(b)].push_back(v.dots[static_cast<size_t>(a)]);
    }
    for (size_t i = 0; i < v.dots.size(); ++i)
        v.dots[i]->SetConnectedDots(neighbours[i]);
    // The moon rises over the network's quiet top right corner and bobs a little.
    auto& moonHolder =
        k.ui().Place("Moon", picture, {1, 1}, {kMoon, kMoon}, {-kMoon * 0.55f, -kMoon * 0.55f});
    // Keeps the layout from moving the holder off its corner offset of 82.5 units (150 * 0.55) on
    // each axis.
    moonHolder.gameObject().AddComponent<engine::LayoutElement>().SetIgnoreLayout(true);
    v.buttonMoon = &k.ui().Button(
        moonHolder,
        {.name = "ButtonMoon", .kind = engine::ButtonKind::Plain, .size = {kMoon, kMoon}});
    auto& moonArt = k.ui().Fill("MoonArt", engine::RectTransform::Of(v.buttonMoon->gameObject()));
    k.ui().PictureOn(moonArt, k.ui().Art("moon.svg"), engine::Color::White());
    // The button bobs in its fixed holder, where it rests at the holder's centre whatever the
    // layout does to the page.
    v.buttonMoon->gameObject().AddComponent<Move>(engine::Vector2{0, 3.2f}, engine::Vector2{0, 12});
    v.particles = &InfoParticles::Build(
        k.ui(), body, {InfoParticles::Symbol::Cross, InfoParticles::Symbol::Ring}, seed);
    v.buttonLearnMore = &k.ui().Button(body, {.term = "learn_more_btn"});
    return panel;
}

// Settings may be null: the pages and dots then stay without them and no materials are handed out,
// but dragging is still reported to the panel.
void PanelWhatIsIOTA::Initialize(PanelManager* panelManager, const UISettings* settings,
                                 PopUpManager* popUpManager) {
    Panel::Initialize(panelManager, settings, popUpManager);
    if (settings != nullptr) {
        _view.slideHorizontal->Initialize(*settings);
        for (Dot* d : _view.dots)
            d->Initialize(*settings);
    }
    _view.slideHorizontal->OnIsDraggingToggled().Subscribe(
        [this](bool dragging) { SetIsDragging(dragging); });
    if (settings != nullptr) {
        // Has to run before the materials are read below, so that the particles and dots get this
        // panel's instances, the ones SetFade later changes.
        settings->SetInstanceMaterialsForRoot(gameObject());
        _view.particles->UseMaterials(settings->InstanceMaterials());
        // The network fades with the panel through its own material.
        for (Dot* d : _view.dots)
            if (auto* image = d->gameObject().GetComponent<engine::Image>())
                image->SetMaterial(settings->InstanceMaterials().Stencil);
    }
}

// Starts each visit afresh: a new delay is drawn, so no pulse left over from the last visit fires
// at once, and the pulse numbers begin at 0 again.
void PanelWhatIsIOTA::Open(TransitionTypes type) {
    Panel::Open(type);
    _pulseTimer = NextPulseDelay();
    for (Dot* d : _view.dots)
        d->Reset();
    _pulseIndex = 0;
    _view.slideHorizontal->Reset();
    _view.particles->Play();
}

void PanelWhatIsIOTA::Close(TransitionTypes type) {
    Panel::Close(type);
    _view.particles->Stop();
}

void PanelWhatIsIOTA::SetFade(float alpha) {
    Panel::SetFade(alpha);
    if (_settings == nullptr)
        return;
    const UISettings::Materials& m = _settings->InstanceMaterials();
    // A material that isn't there is skipped, so the others still fade.
    for (const auto& material : {m.Stencil, m.ParticleCross, m.ParticleO})
        if (material)
            material->SetAlpha(alpha);
}

void PanelWhatIsIOTA::OpenComplete() {
    Panel::OpenComplete();
    // The distances between the dots are known once the page is laid out.
    if (_settings != nullptr) {
        // Repeats the dots' set-up from Initialize, which ran before the page had its final
        // layout.
        for (Dot* d : _view.dots)
            d->Initialize(*_settings);
    }
}

// Counts down in seconds and fires at zero or below: with a delay of 2 and frames of 0.5, the
// fourth frame pulses. Time overshot is dropped, since the next delay replaces the timer instead
// of being added to it.
void PanelWhatIsIOTA::Update() {
    _pulseTimer -= static_cast<float>(Time().deltaTime);
    if (_pulseTimer > 0 || _view.dots.empty())
        return;
    const int chosen = _random.Range(0, static_cast<int>(_view.dots.size()));
    // The dot gets the number before it is raised, so the first pulse after Open is number 0.
    _view.dots[static_cast<size_t>(chosen)]->Pulse(_pulseIndex);
    _pulseTimer = NextPulseDelay();
    ++_pulseIndex;
}

// Draws the wait anew for every pulse, between 2 and 4 seconds when there are no settings to give
// the limits.
float PanelWhatIsIOTA::NextPulseDelay() {
    const engine::Vector2 limits =
        _settings != nullptr ? _settings->LimitsPulseInterval : engine::Vector2{2, 4};
    return _random.Range(limits.x, limits.y);
}

void PanelWhatIsIOTA::UpdateBlockInteractions() {
    Panel::UpdateBlockInteractions();
    // The slider is null until Build has filled the view, so a change of the block before that is
    // passed over here.
    if (_view.slideHorizontal != nullptr)
        _view.slideHorizontal->SetIsInteractionBlocked(IsInteractionBlocked());
}

}  // namespace kavo

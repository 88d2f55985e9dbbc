/*
 * Builds the tutorial panel and ties its page slider and drifting symbols to the panel's life
 * cycle. Build fills the View and must come before Initialize, Open and Close, which use the
 * slider or the symbols without a null check. Opening and closing start and stop the symbols and
 * report the tutorial's start and end to analytics. Fading and blocking run the base's step first,
 * then pass the result on to the symbols' materials and the slider.
 */
#include "platform/ui/PanelHowItWorks.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Material.h"
#include "engine/ui/UIBuilder.h"
#include "platform/ui/IUIAnalytics.h"
#include "platform/ui/PanelKit.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/TutorialPages.h"
#include "platform/ui/widgets/InfoParticles.h"
#include "platform/ui/widgets/SlideHorizontal.h"
#include "platform/ui/widgets/UISettings.h"

namespace kavo {

PanelHowItWorks& PanelHowItWorks::Build(PanelKit& k, uint64_t seed) {
    // No back button: the tutorial is left by skip or get started.
    auto made = k.MakePanel<PanelHowItWorks>("PanelHowItWorks", {.titleTerm = "hiw_title"});
    PanelHowItWorks& panel = made.panel;
    engine::RectTransform& body = made.body;
    View& v = panel._view;
    v.slideHorizontal =
        &TutorialPages::Build(k, body,
                              {{"hiw_play.svg", "hiw_play_heading", "hiw_play_body"},
                               {"hiw_pot.svg", "hiw_pot_heading", "hiw_pot_body"},
                               {"hiw_convert.svg", "hiw_convert_heading", "hiw_convert_body"},
                               {"hiw_withdraw.svg", "hiw_withdraw_heading", "hiw_withdraw_body"}})
             .slide;
    // The XOR gives the symbols a scatter of their own while distinct seeds stay distinct: the
    // default seed 1 becomes 0x5EEC.
    v.particles = &InfoParticles::Build(
        k.ui(), body,
        {InfoParticles::Symbol::Cross, InfoParticles::Symbol::Ring, InfoParticles::Symbol::Dollar},
        // Not the explainer's sky.
        seed ^ 0x5EEDu);
    // The body is a column, so the order of these calls is the order on screen, with skip at the
    // foot.
    v.buttonGetStarted = &k.MainAction(body, "get_started_btn");
    v.buttonSkip = &k.ui().Button(body, {.term = "skip_btn", .kind = engine::ButtonKind::Plain});
    return panel;
}

void PanelHowItWorks::Initialize(PanelManager* panelManager, const UISettings* settings,
                                 PopUpManager* popUpManager) {
    Panel::Initialize(panelManager, settings, popUpManager);
    if (settings != nullptr)
        _view.slideHorizontal->Initialize(*settings);
    _view.slideHorizontal->OnIsDraggingToggled().Subscribe(
        [this](bool dragging) { SetIsDragging(dragging); });
    if (settings != nullptr) {
        // The symbols take their materials from the same instance set that SetFade changes, which
        // is how the panel's alpha reaches them.
        settings->SetInstanceMaterialsForRoot(gameObject());
        _view.particles->UseMaterials(settings->InstanceMaterials());
    }
}

void PanelHowItWorks::Open(TransitionTypes type) {
    Panel::Open(type);
    _view.particles->Play();
    _view.slideHorizontal->Reset();
    if (_panelManager != nullptr && _panelManager->Analytics() != nullptr)
        _panelManager->Analytics()->RecordInfoEvent(IUIAnalytics::InfoEvent::TutorialStart);
}

void PanelHowItWorks::Close(TransitionTypes type) {
    Panel::Close(type);
    _view.particles->Stop();
    if (_panelManager != nullptr && _panelManager->Analytics() != nullptr)
        _panelManager->Analytics()->RecordInfoEvent(IUIAnalytics::InfoEvent::TutorialEnd);
}

void PanelHowItWorks::SetFade(float alpha) {
    Panel::SetFade(alpha);
    // Without settings there are no instance materials to reach, so only the base's fade applies.
    if (_settings == nullptr)
        return;
    const UISettings::Materials& m = _settings->InstanceMaterials();
    for (const auto& material : {m.ParticleCross, m.ParticleO, m.ParticleDollar})
        if (material)
            material->SetAlpha(alpha);
}

void PanelHowItWorks::UpdateBlockInteractions() {
    Panel::UpdateBlockInteractions();
    // The slider is null until Build has filled the View, so an update arriving before that only
    // runs the base's part.
    if (_view.slideHorizontal != nullptr)
        _view.slideHorizontal->SetIsInteractionBlocked(IsInteractionBlocked());
}

}  // namespace kavo

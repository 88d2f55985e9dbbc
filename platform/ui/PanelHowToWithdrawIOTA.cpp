/*
 * Lays out the wallet help panel and reports to analytics once its opening has completed. Build
 * stacks the picture, the card of steps and the two buttons down the body in call order, and keeps
 * the button handles in the View for the handler to bind.
 */
#include "platform/ui/PanelHowToWithdrawIOTA.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIBuilder.h"
#include "platform/ui/IUIAnalytics.h"
#include "platform/ui/PanelKit.h"
#include "platform/ui/PanelManager.h"

namespace kavo {

PanelHowToWithdrawIOTA& PanelHowToWithdrawIOTA::Build(PanelKit& k) {
    auto [panel, body, header] = k.MakePanel<PanelHowToWithdrawIOTA>("PanelHowToWithdrawIOTA",
                                                                     {.titleTerm = "wallet_title"});
    View& v = panel._view;
    v.buttonSkip = &k.BackButton(header);
    k.ui().Picture(
        body, {.sprite = k.ui().Art("iota_wallet.svg"), .size = {-1, 440}, .preserveAspect = true});
    auto& card = k.ui().Card(body);
    for (const char* step : {"wallet_step_install", "wallet_step_copy", "wallet_step_paste"})
        k.ui().Label(card, step, {.align = engine::TextAnchor::MiddleLeft});
    // A column with nothing in it but a flexible share takes up the free height, which pushes the
    // two buttons below it to the foot of the body.
    k.ui().Column(body, {.name = "Rest", .flexible = 1});
    v.buttonLearnMore = &k.ui().Button(body, {.term = "learn_more_btn"});
    v.buttonDownload = &k.MainAction(body, "wallet_download_btn");
    return panel;
}

void PanelHowToWithdrawIOTA::OpenComplete() {
    Panel::OpenComplete();
    // With no manager or no analytics the event is dropped, and the log line with it.
    if (_panelManager == nullptr || _panelManager->Analytics() == nullptr)
        return;
    engine::Log::Info("GameAnalytics about to be called from HowToWithdrawIOTA");
    _panelManager->Analytics()->RecordInfoEvent(IUIAnalytics::InfoEvent::HowToWithdrawOpen);
}

}  // namespace kavo

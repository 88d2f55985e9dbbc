#include "platform/ui/balance/PanelStreaks.h"

#include "engine/ui/Button.h"
#include "platform/streaks/Streaks.h"
#include "platform/ui/PanelKit.h"
#include "platform/ui/PanelManager.h"

namespace kavo {

PanelStreaks& PanelStreaks::Build(PanelKit& k, const Streaks& streaks) {
    auto [panel, body, header] =
        k.MakePanel<PanelStreaks>("PanelStreaks", {.titleTerm = "streaks_title"});
    panel._view.back = &k.BackButton(header);
    if (streaks.inventory != nullptr && streaks.settings != nullptr) {
        // Any product's waiting day may be claimed here: the back end names the day.
        kavo::Streaks::Build(k.ui(), body, *streaks.inventory, *streaks.settings,
                             streaks.assetFolder, std::string(), streaks.claim);
        return panel;
    }
    auto& card = k.ui().Card(body);
    k.Body(card, "streaks_coming");
    k.ui().Column(body, {.name = "Rest", .flexible = 1});
    return panel;
}

void PanelStreaks::Start() {
    // Back always leads to the balance panel, whichever way the streaks were reached.
    if (_view.back != nullptr) {
        Bind(*_view.back, [this] {
            if (_panelManager == nullptr)
                return;
            _panelManager->ClosePanel(PanelTypes::Streaks, TransitionTypes::Right);
            _panelManager->OpenPanel(PanelTypes::Balance, TransitionTypes::Right);
        });
    }
}

}  // namespace kavo

#include "platform/ui/balance/PanelStreaks.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "platform/streaks/Streaks.h"
#include "platform/ui/PanelKit.h"
#include "platform/ui/PanelManager.h"

namespace kavo {

PanelStreaks& PanelStreaks::Build(PanelKit& k, const Streaks& streaks) {
    auto [panel, body, header] =
        k.MakePanel<PanelStreaks>("PanelStreaks", {.titleTerm = "streaks_title"});
    panel._view.back = &k.BackButton(header);
    if (streaks.inventory != nullptr && streaks.settings != nullptr) {
        // The claim sends this product's day, so the window offers that day only; the product
        // is known once the game has started the platform.
        kavo::Streaks& view =
            kavo::Streaks::Build(k.ui(), body, *streaks.inventory, *streaks.settings,
                                 streaks.assetFolder, std::string(), streaks.claim);
        if (streaks.product)
            view.SetProductSource(streaks.product);
        // The body stacks its children: the views take all of its height, so that the claim
        // window is centred in the panel rather than over the views' first row.
        auto* room = view.gameObject().GetComponent<engine::LayoutElement>();
        if (room == nullptr)
            room = &view.gameObject().AddComponent<engine::LayoutElement>();
        room->SetFlexible(1.0f, 1.0f);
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

/*
 * Builds the conversion model, at first and again on Relink, with its pop-ups routed through this
 * controller.
 */
#include "platform/ui/balance/ConvertNowPlatformEvents.h"

namespace kavo {

ConvertNowPlatformEvents::ConvertNowPlatformEvents(PanelBalance& panel,
                                                   ConvertNowModel::Links links)
    : LayerPlatformEvents(panel),
      _model(std::make_unique<ConvertNowModel>(WithPopUps(std::move(links)))) {}

ConvertNowModel::Links ConvertNowPlatformEvents::WithPopUps(ConvertNowModel::Links links) {
    // Replaces any hook the caller set. It captures this controller, which owns the model that
    // holds it.
    links.showPopUp = [this](const MoneyPopUp& popUp, std::function<void()> onButton) {
        ShowPopUp(popUp, std::move(onButton));
    };
    return links;
}

void ConvertNowPlatformEvents::Relink(ConvertNowModel::Links links) {
    // Read before the old model is destroyed by the assignment below.
    const CurrencyType currency = _model->Currency();
    _model = std::make_unique<ConvertNowModel>(WithPopUps(std::move(links)));
    _model->SetCurrencyType(currency);
}

}  // namespace kavo

#pragma once

#include <memory>

#include "platform/economy/ConvertNowModel.h"
#include "platform/ui/balance/LayerPlatformEvents.h"

namespace kavo {

// The convert drawer's controller: it owns the conversion's model (when to ask for a rate,
// what a press sends, how each reply ends), hands it the convert button's taps and the
// frames while the drawer shows, and shows the pop-ups it asks for.
class ConvertNowPlatformEvents final : public LayerPlatformEvents {
  public:
    // The links are copied; their pop-up hook becomes this controller's.
    ConvertNowPlatformEvents(PanelBalance& panel, ConvertNowModel::Links links);

    ConvertNowModel& Model() { return *_model; }
    const ConvertNowModel& Model() const { return *_model; }
    // A fresh model over other links (another account), keeping the currency; the old
    // model's replies are dropped.
    void Relink(ConvertNowModel::Links links);

    // The convert button's tap: the model checks the rate and the currency and sends.
    ConvertNowModel::PressResult OnPressedConvert() { return _model->Press(); }
    // One frame of `seconds` while the drawer shows: the rate bar, and a fresh rate once the
    // old one has expired.
    void Update(float seconds) { _model->Update(seconds); }

  private:
    ConvertNowModel::Links WithPopUps(ConvertNowModel::Links links);

    std::unique_ptr<ConvertNowModel> _model;
};

}  // namespace kavo

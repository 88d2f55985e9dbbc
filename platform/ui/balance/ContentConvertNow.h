#pragma once

#include <memory>
#include <string>

#include "engine/core/Routine.h"

#include "platform/account/CurrencyType.h"
#include "platform/ui/balance/Content.h"
#include "platform/ui/balance/ConvertNowPlatformEvents.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace kavo {

class LayerConfirmedConvertNow;

// The convert drawer: the token count, what they would give in the panel's currency at the
// quoted rate, the rate-expiry bar, and the convert button. What it decides comes from its
// controller, ConvertNowPlatformEvents, and its model; the content shows it once a frame and
// runs the shared progress bar after a press. A second press while a conversion is in flight
// sends nothing (the panel waits, and the model guards it too).
class ContentConvertNow final : public Content {
  public:
    struct View {
        engine::Text* tokens = nullptr;
        engine::Text* conversion = nullptr;
        engine::Image* rateFill = nullptr;
        engine::Button* convertEnabled = nullptr;
        engine::Button* convertDisabled = nullptr;
        LayerConfirmedConvertNow* receipt = nullptr;
    };

    // The controller's links are copied; the panel and what they point to must outlive the
    // content.
    ContentConvertNow(PanelBalance& panel, ConvertNowModel::Links links);
    void SetView(const View& view) { _view = view; }
    const View& GetView() const { return _view; }
    ConvertNowPlatformEvents& Events() { return *_convertPlatformEvents; }
    ConvertNowModel& Model() { return _convertPlatformEvents->Model(); }
    const ConvertNowModel& Model() const { return _convertPlatformEvents->Model(); }
    // A fresh model over other links (another account); the old one's replies are dropped.
    void Relink(ConvertNowModel::Links links) { _convertPlatformEvents->Relink(std::move(links)); }

    CurrencyType GetCurrencyType() const { return Model().Currency(); }
    void SetCurrencyType(CurrencyType currency);
    // Shows the quoted value in the content's currency (frozen while converting).
    void UpdateCurrencyData();
    void ButtonPressedConvert();
    void ProgressBarRoutineComplete() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    // The receipt shows the conversion just made, never an older one: when the refreshed
    // list has not brought it by the end of the bar, the receipt waits for it (a while).
    static constexpr float kReceiptWaitSeconds = 10.0F;
    void ShowButtons();
    void ShowReceipt(const TransactionData& t);
    engine::Routine WaitForReceipt();
    std::string NewestId() const;

    View _view;
    std::unique_ptr<ConvertNowPlatformEvents> _convertPlatformEvents;
    std::string _newestBeforePress;
};

}  // namespace kavo

#pragma once

#include "platform/ui/balance/ContentWithdraw.h"

namespace kavo {

class WithdrawIOTAPlatformEvents;

// The IOTA withdraw drawer: the IOTA balance, the smallest withdrawal the back end allows,
// the amount (shown with the culture's group separators as it is typed, Max puts the whole
// balance) and the address, remembered between openings.
class ContentWithdrawIOTA final : public ContentWithdraw {
  public:
    // The controller's links are copied; the panel and what they point to must outlive the
    // content.
    ContentWithdrawIOTA(PanelBalance& panel, WithdrawModel::Links links);
    CurrencyType CurCurrencyType() const override { return CurrencyType::IOTA; }
    void UpdateBalance() override;
    void UpdateMinWithdraw();
    void ButtonPressedMax();
    // Rewrites the amount with group separators, keeping the caret where it was.
    void OnValueChangedAmount();
    void UpdateIOTAAdressInputField(bool forceDBValue);
    WithdrawIOTAPlatformEvents& IOTAEvents() { return *_withdrawIOTAPlatformEvents; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

  private:
    WithdrawIOTAPlatformEvents* _withdrawIOTAPlatformEvents = nullptr;  // owned by the base
};

}  // namespace kavo

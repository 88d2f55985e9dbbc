#pragma once

#include "platform/ui/balance/ContentWithdraw.h"

namespace kavo {

// The IOTA withdraw drawer: the IOTA balance, the smallest withdrawal the back end allows,
// the amount (shown with the culture's group separators as it is typed, Max puts the whole
// balance) and the address, remembered between openings.
class ContentWithdrawIOTA final : public ContentWithdraw {
  public:
    using ContentWithdraw::ContentWithdraw;
    CurrencyType CurCurrencyType() const override { return CurrencyType::IOTA; }
    void UpdateBalance() override;
    void UpdateMinWithdraw();
    void ButtonPressedMax();
    // Rewrites the amount with group separators, keeping the caret where it was.
    void OnValueChangedAmount();
    void UpdateIOTAAdressInputField(bool forceDBValue);

  protected:
    WithdrawModel::PressResult Press() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
};

}  // namespace kavo

#pragma once

#include "platform/ui/balance/ContentWithdraw.h"

namespace kavo {

// The cash withdraw drawer: the cash balance and the e-mail the fixed payout goes to,
// remembered between openings.
class ContentWithdrawUSD final : public ContentWithdraw {
  public:
    using ContentWithdraw::ContentWithdraw;
    CurrencyType CurCurrencyType() const override { return CurrencyType::CASH; }
    void UpdateBalance() override;
    void UpdateCashEmailInputField();

  protected:
    WithdrawModel::PressResult Press() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace kavo

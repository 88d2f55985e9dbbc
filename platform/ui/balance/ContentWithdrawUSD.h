#pragma once

#include "platform/ui/balance/ContentWithdraw.h"

namespace kavo {

// The cash withdraw drawer: the cash balance and the e-mail the fixed payout goes to,
// remembered between openings.
class ContentWithdrawUSD final : public ContentWithdraw {
  public:
    // The controller's links are copied; the panel and what they point to must outlive the
    // content.
    ContentWithdrawUSD(PanelBalance& panel, WithdrawModel::Links links);
    CurrencyType CurCurrencyType() const override { return CurrencyType::CASH; }
    void UpdateBalance() override;
    void UpdateCashEmailInputField();

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace kavo

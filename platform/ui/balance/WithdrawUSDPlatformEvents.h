#pragma once

#include "platform/ui/balance/WithdrawPlatformEvents.h"

namespace kavo {

class ContentWithdrawUSD;

// The cash withdraw drawer's controller: a press reads the e-mail the fixed payout goes to.
class WithdrawUSDPlatformEvents final : public WithdrawPlatformEvents {
  public:
    static constexpr int64_t MIN_AMOUNT_DEFAULT = WithdrawModel::kCashPayoutDollars;

    WithdrawUSDPlatformEvents(PanelBalance& panel, ContentWithdrawUSD& content,
                              WithdrawModel::Links links);

  protected:
    WithdrawModel::PressResult Press() override;

  private:
    ContentWithdrawUSD& _contentWithdrawUSD;
};

}  // namespace kavo

#pragma once

#include "platform/ui/balance/WithdrawPlatformEvents.h"

namespace kavo {

class ContentWithdrawIOTA;

// The IOTA withdraw drawer's controller: a press reads the amount and the address; the
// question button leads to the help on IOTA withdrawals.
class WithdrawIOTAPlatformEvents final : public WithdrawPlatformEvents {
  public:
    WithdrawIOTAPlatformEvents(PanelBalance& panel, ContentWithdrawIOTA& content,
                               WithdrawModel::Links links);
    void ButtonPressedQuestion();

  protected:
    WithdrawModel::PressResult Press() override;

  private:
    ContentWithdrawIOTA& _contentWithdrawIOTA;
};

}  // namespace kavo

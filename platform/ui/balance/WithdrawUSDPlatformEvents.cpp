/*
 * Supplies the cash variant of a press: the base class guards the tap and handles the result,
 * while Press() passes on the address field alone, since no amount is read here.
 */
#include "platform/ui/balance/WithdrawUSDPlatformEvents.h"

#include "engine/ui/InputField.h"
#include "platform/ui/balance/ContentWithdrawUSD.h"

namespace kavo {

WithdrawUSDPlatformEvents::WithdrawUSDPlatformEvents(PanelBalance& panel,
                                                     ContentWithdrawUSD& content,
                                                     WithdrawModel::Links links)
    : WithdrawPlatformEvents(panel, content, std::move(links)), _contentWithdrawUSD(content) {}

WithdrawModel::PressResult WithdrawUSDPlatformEvents::Press() {
    const ContentWithdraw::View& v = _contentWithdrawUSD.GetView();
    // The field may be missing from the view, so it is checked first.
    return Model().PressWithdrawCash(v.address != nullptr ? v.address->text() : "");
}

}  // namespace kavo

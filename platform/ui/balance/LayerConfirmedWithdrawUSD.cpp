/*
 * Fills the receipt of a cash payout from one transaction, with the amount formatted in the
 * panel's culture and any text the view lacks skipped.
 */
#include "platform/ui/balance/LayerConfirmedWithdrawUSD.h"

#include "engine/ui/Text.h"
#include "platform/account/UserAccountData.h"
#include "platform/economy/MoneyText.h"
#include "platform/rest/TransactionData.h"
#include "platform/ui/balance/PanelBalance.h"

namespace kavo {

void LayerConfirmedWithdrawUSD::InitializeWithData(const TransactionData& t) {
    Layer::InitializeWithData(t);
    if (_view.amount != nullptr)
        _view.amount->SetText(MoneyText::CashWhole(t.cashAmnt, _panel.GetCulture()));
    if (_view.date != nullptr)
        _view.date->SetText(t.transactionTimeStr);
    if (_view.address != nullptr) {
        // The transaction's own e-mail comes first, so an old receipt keeps it after the account's
        // has changed; the account's is the fallback.
        const UserAccountData* user = _panel.UserData();
        _view.address->SetText(!t.cashEmail.empty() ? t.cashEmail
                               : user != nullptr    ? user->CashEmail()
                                                    : std::string());
    }
}

}  // namespace kavo

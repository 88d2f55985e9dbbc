/*
 * Fills the receipt of an IOTA payout from one transaction and opens its ledger message on
 * request. Filling writes the texts the view has, stores the message's link for a later tap and
 * lights one of the three status lines. The tap handler reads only that stored link, so it does
 * nothing until a receipt with a link has been filled.
 */
#include "platform/ui/balance/LayerConfirmedWithdrawIOTA.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "platform/account/UserAccountData.h"
#include "platform/economy/MoneyText.h"
#include "platform/rest/TransactionData.h"
#include "platform/ui/balance/PanelBalance.h"

namespace kavo {

void LayerConfirmedWithdrawIOTA::InitializeWithData(const TransactionData& t) {
    Layer::InitializeWithData(t);
    if (_view.amount != nullptr)
        _view.amount->SetText(MoneyText::Iota(t.iotaAmnt, _panel.GetCulture()));
    if (_view.date != nullptr && !t.transactionTimeStr.empty())
        _view.date->SetText(t.transactionTimeStr);
    if (_view.messageID != nullptr) {
        if (!t.iotaMessageID.empty()) {
            _view.messageID->SetText("<u>" + t.iotaMessageID + "</u>");
            _iotaMessageUrl = t.iotaMessageUrl;
        } else {
            _view.messageID->SetTerm("receipt_pending");
            // The layer is reused from one receipt to the next, so a link left from an earlier one
            // would open from a pending payout.
            _iotaMessageUrl.clear();
        }
    }
    if (_view.address != nullptr) {
        const UserAccountData* user = _panel.UserData();
        _view.address->SetText(!t.iotaAddress.empty() ? t.iotaAddress
                               : user != nullptr      ? user->IOTAAddress()
                                                      : std::string());
    }
    // A payout the ledger has not taken yet is not confirmed, whatever the back end's status
    // says: the receipt must not claim money has arrived beside a pending message.
    const bool failed = t.payoutStatus == -1;
    // One flag of the three holds at a time: status -1 with a message id shows failed, status 0
    // without an id shows in progress.
    const bool confirmed = !failed && !t.iotaMessageID.empty();
    if (_view.statusConfirmed != nullptr)
        _view.statusConfirmed->gameObject().SetActive(confirmed);
    if (_view.statusInProgress != nullptr)
        _view.statusInProgress->gameObject().SetActive(!failed && !confirmed);
    if (_view.statusFailed != nullptr)
        _view.statusFailed->gameObject().SetActive(failed);
}

void LayerConfirmedWithdrawIOTA::ButtonPressedMessageID() {
    if (!_iotaMessageUrl.empty())
        _panel.OpenUrl(_iotaMessageUrl);
}

}  // namespace kavo

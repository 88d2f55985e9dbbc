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
            _iotaMessageUrl.clear();
        }
    }
    if (_view.address != nullptr) {
        const UserAccountData* user = _panel.UserData();
        _view.address->SetText(!t.iotaAddress.empty() ? t.iotaAddress
                               : user != nullptr      ? user->IOTAAddress()
                                                      : std::string());
    }
    if (_view.statusConfirmed != nullptr)
        _view.statusConfirmed->gameObject().SetActive(t.payoutStatus != -1);
    if (_view.statusFailed != nullptr)
        _view.statusFailed->gameObject().SetActive(t.payoutStatus == -1);
}

void LayerConfirmedWithdrawIOTA::ButtonPressedClose() {
    gameObject().SetActive(false);
}

void LayerConfirmedWithdrawIOTA::ButtonPressedMessageID() {
    if (!_iotaMessageUrl.empty())
        _panel.OpenUrl(_iotaMessageUrl);
}

}  // namespace kavo

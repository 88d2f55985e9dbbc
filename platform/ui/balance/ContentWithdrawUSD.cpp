/*
 * Fills the cash withdraw drawer with the balance and the e-mail, and stores the typed e-mail in
 * the user data when the drawer closes. The next opening prefers that entry over the account's own
 * e-mail.
 */
#include "platform/ui/balance/ContentWithdrawUSD.h"

#include <string>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "platform/account/UserAccountData.h"
#include "platform/economy/MoneyText.h"
#include "platform/ui/balance/PanelBalance.h"
#include "platform/ui/balance/WithdrawUSDPlatformEvents.h"

namespace kavo {

ContentWithdrawUSD::ContentWithdrawUSD(PanelBalance& panel, WithdrawModel::Links links) {
    SetEvents(std::make_unique<WithdrawUSDPlatformEvents>(panel, *this, std::move(links)));
}

void ContentWithdrawUSD::OnEnable() {
    ContentWithdraw::OnEnable();
    UpdateCashEmailInputField();
}

void ContentWithdrawUSD::OnDisable() {
    Content::OnDisable();
    if (_panelBalance == nullptr || _panelBalance->UserData() == nullptr ||
        _view.address == nullptr)
        return;
    std::string entry = _view.address->text();
    const auto b = entry.find_first_not_of(' ');
    // Only spaces are cut from the ends: "  ab " gives b = 2 and a last position of 3, so two
    // characters remain.
    entry = b == std::string::npos ? std::string()
                                   : entry.substr(b, entry.find_last_not_of(' ') - b + 1);
    // One space records a field the user left blank, as opposed to an empty entry, which means
    // none was remembered.
    _panelBalance->UserData()->SetLastCashEmailEntry(entry.empty() ? " " : entry);
}

void ContentWithdrawUSD::UpdateBalance() {
    if (_panelBalance == nullptr || _view.available == nullptr)
        return;
    const UserAccountData* user = _panelBalance->UserData();
    _view.available->SetText(
        MoneyText::Cash(user != nullptr ? user->CashBalance() : 0.0, _panelBalance->GetCulture()));
}

void ContentWithdrawUSD::UpdateCashEmailInputField() {
    const UserAccountData* user = _panelBalance != nullptr ? _panelBalance->UserData() : nullptr;
    if (_view.address == nullptr)
        return;
    // Cleared first, so without user data or any known e-mail the field does not keep its earlier
    // text.
    _view.address->SetTextWithoutNotify("");
    if (user == nullptr)
        return;
    const std::string& last = user->LastCashEmailEntry();
    // A remembered entry wins, even a blank one; the account's e-mail is used only when there is
    // none.
    if (!last.empty())
        _view.address->SetTextWithoutNotify(last == " " ? std::string() : last);
    else if (!user->CashEmail().empty())
        _view.address->SetTextWithoutNotify(user->CashEmail());
}

}  // namespace kavo

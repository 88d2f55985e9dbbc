/*
 * Fills the IOTA withdraw drawer and keeps its two input fields in order. Opening it clears the
 * amount and restores the address; closing it stores the typed address in the user data for the
 * next opening. While the amount is typed, it is parsed and written back with the culture's
 * separators.
 */
#include "platform/ui/balance/ContentWithdrawIOTA.h"

#include <algorithm>
#include <string>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "platform/account/UserAccountData.h"
#include "platform/core/DataHelper.h"
#include "platform/economy/MoneyText.h"
#include "platform/ui/balance/PanelBalance.h"
#include "platform/ui/balance/WithdrawIOTAPlatformEvents.h"

namespace kavo {

ContentWithdrawIOTA::ContentWithdrawIOTA(PanelBalance& panel, WithdrawModel::Links links) {
    auto events = std::make_unique<WithdrawIOTAPlatformEvents>(panel, *this, std::move(links));
    // Taken before the move, which leaves the local pointer empty; the base owns the controller
    // from then on.
    _withdrawIOTAPlatformEvents = events.get();
    SetEvents(std::move(events));
}

namespace {

std::string Trimmed(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    // For "  ab " b is 2 and e is 3, so two characters are kept.
    return std::string(s.substr(b, e - b + 1));
}

}  // namespace

void ContentWithdrawIOTA::Start() {
    if (_view.amount != nullptr)
        _view.amount->onValueChanged().Subscribe(
            [this](const std::string&) { OnValueChangedAmount(); });
}

void ContentWithdrawIOTA::OnEnable() {
    ContentWithdraw::OnEnable();
    UpdateIOTAAdressInputField(false);
    Model().ShowIOTA();
    UpdateMinWithdraw();
}

void ContentWithdrawIOTA::OnDisable() {
    Content::OnDisable();
    if (_panelBalance != nullptr && _panelBalance->UserData() != nullptr &&
        _view.address != nullptr) {
        const std::string entry = Trimmed(_view.address->text());
        // A cleared field is stored as one space, because an empty entry means that nothing was
        // remembered and brings the account's address back.
        _panelBalance->UserData()->SetLastIOTAEntry(entry.empty() ? " " : entry);
    }
}

void ContentWithdrawIOTA::UpdateBalance() {
    if (_panelBalance == nullptr || _view.available == nullptr)
        return;
    const UserAccountData* user = _panelBalance->UserData();
    _view.available->SetText(
        MoneyText::Iota(user != nullptr ? user->IOTABalance() : 0, _panelBalance->GetCulture()));
}

void ContentWithdrawIOTA::UpdateMinWithdraw() {
    Model().UpdateMinWithdraw();
    if (_view.minimum != nullptr && _panelBalance != nullptr)
        _view.minimum->SetText(MoneyText::Iota(Model().MinAmount(), _panelBalance->GetCulture()));
}

void ContentWithdrawIOTA::UpdateIOTAAdressInputField(bool forceDBValue) {
    if (_view.amount != nullptr)
        _view.amount->SetTextWithoutNotify("");
    const UserAccountData* user = _panelBalance != nullptr ? _panelBalance->UserData() : nullptr;
    if (user == nullptr || _view.address == nullptr)
        return;
    const std::string& last = user->LastIOTAAddressEntry();
    // The account's address is used when it is forced or nothing was remembered; if the account
    // has none, the field keeps its text.
    if (forceDBValue || last.empty()) {
        if (!user->IOTAAddress().empty())
            _view.address->SetTextWithoutNotify(user->IOTAAddress());
    } else {
        _view.address->SetTextWithoutNotify(last == " " ? std::string() : last);
    }
}

void ContentWithdrawIOTA::ButtonPressedMax() {
    if (IsInteractionBlocked() || _panelBalance == nullptr || _view.amount == nullptr)
        return;
    // The whole balance goes in as plain digits, without separators.
    if (const UserAccountData* user = _panelBalance->UserData())
        _view.amount->SetText(std::to_string(user->IOTABalance()));
}

void ContentWithdrawIOTA::OnValueChangedAmount() {
    if (_view.amount == nullptr || _panelBalance == nullptr)
        return;
    const std::string before = _view.amount->text();
    const std::optional<int64_t> amount = WithdrawModel::ParseAmount(before);
    // Text that does not parse as an amount stays as typed.
    if (!amount)
        return;
    const std::string after = MoneyText::Tokens(*amount, _panelBalance->GetCulture());
    if (after == before)
        return;
    // Keeps the caret's distance from the end: in "1234" with the caret at 4, grouping to "1,234"
    // gives 4 + 5 - 4 = 5. The sum is signed because a shorter text can take it below zero, which
    // the clamp below catches.
    const auto caret = static_cast<int64_t>(_view.amount->caretPosition()) +
                       static_cast<int64_t>(after.size()) - static_cast<int64_t>(before.size());
    // Written without notifying, so the rewrite does not call this handler again.
    _view.amount->SetTextWithoutNotify(after);
    _view.amount->SetCaretPosition(
        static_cast<size_t>(std::clamp<int64_t>(caret, 0, static_cast<int64_t>(after.size()))));
}

}  // namespace kavo

/*
 * Fills one row of the transaction list from a transaction record and forwards presses on it to
 * the panel. The record's kind selects the arrow, caption term and amount, which are then written
 * to whichever labels the row has. The index and kind are stored on each fill, so a press reports
 * the transaction the row shows at that moment.
 */
#include "platform/ui/balance/TransactionItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "platform/account/CurrencyType.h"
#include "platform/economy/BalanceDataManager.h"
#include "platform/economy/MoneyText.h"
#include "platform/rest/TransactionData.h"
#include "platform/ui/balance/PanelBalance.h"

namespace kavo {

namespace {

constexpr const char* kArrowWithdraw = "\xee\x97\x98";  // U+E5D8 arrow_upward
constexpr const char* kArrowInstant = "\xee\x85\xa6";   // U+E166 bolt-like swap
constexpr const char* kArrowAuto = "\xee\x97\x95";      // U+E5D5 refresh

}  // namespace

UITransactionType TransactionItem::GetUiTransactionType(const TransactionData& t) {
    return UITransactionTypeOf(t);
}

void TransactionItem::SetInfo(const TransactionData& t, int transactionIndex) {
    _transactionIndex = transactionIndex;
    _uiTransactionType = GetUiTransactionType(t);
    const engine::Culture& culture = _panel.GetCulture();
    // Pending is read from the raw transaction type, apart from the UI kind, so a pending row
    // keeps its kind's arrow and caption and only its amount gives way to a term.
    const bool pending = t.transactionType == BalanceDataManager::kPendingAutoConversionType;
    const char* arrow = nullptr;
    const char* term = nullptr;
    std::string amount;
    switch (_uiTransactionType) {
        case UITransactionType::WITHDRAWAL_IOTA:
            arrow = kArrowWithdraw;
            term = "tx_withdraw_iota";
            amount = MoneyText::Iota(t.iotaAmnt, culture);
            break;
        case UITransactionType::WITHDRAWAL_USD:
            arrow = kArrowWithdraw;
            term = "tx_withdraw_usd";
            // Cash withdrawals go through CashWhole, while cash conversions below use Cash.
            amount = MoneyText::CashWhole(t.cashAmnt, culture);
            break;
        case UITransactionType::CONVERSION_IOTA:
            arrow = kArrowInstant;
            term = "tx_conversion_iota";
            amount = MoneyText::Iota(t.creditsIOTAValue, culture);
            break;
        case UITransactionType::CONVERSION_USD:
            arrow = kArrowInstant;
            term = "tx_conversion_usd";
            amount = MoneyText::Cash(t.creditsCashValue, culture);
            break;
        case UITransactionType::AUTO_CONVERSION_USD:
            arrow = kArrowAuto;
            term = "tx_auto_usd";
            amount = MoneyText::Cash(t.creditsCashValue, culture);
            break;
        case UITransactionType::AUTO_CONVERSION_IOTA:
            arrow = kArrowAuto;
            term = "tx_auto_iota";
            amount = MoneyText::Iota(t.creditsIOTAValue, culture);
            break;
        // Leaves arrow and term null and the amount empty, so the row's arrow, caption and amount
        // are blanked; the date is still shown.
        case UITransactionType::NONE:
            break;
    }
    // A reused row must not keep the previous transaction's caption or amount.
    if (_view.arrow != nullptr)
        _view.arrow->SetText(arrow != nullptr ? arrow : "");
    if (_view.caption != nullptr) {
        if (term != nullptr)
            _view.caption->SetTerm(term);
        else
            _view.caption->SetText("");
    }
    if (_view.amount != nullptr) {
        if (pending && term != nullptr)
            _view.amount->SetTerm("tx_pending");
        else
            _view.amount->SetText(amount);
    }
    if (_view.date != nullptr) {
        // An IOTA payout waits for the ledger: its row says so until the message is known,
        // and says when the ledger refused it, so nobody takes either for money received.
        const char* status = nullptr;
        if (_uiTransactionType == UITransactionType::WITHDRAWAL_IOTA) {
            // Refusal is tested first because a refused payout may also lack a message ID. Status
            // -1 with an empty ID reads as failed, any other status with an empty ID as in
            // progress, and any other status with an ID shows the plain date.
            if (t.payoutStatus == -1)
                status = "tx_payout_failed";
            else if (t.iotaMessageID.empty())
                status = "tx_payout_in_progress";
        }
        if (status != nullptr) {
            // The date is put in as the replacement before the term is set, so the status text can
            // carry it in place of "<date>".
            _view.date->SetReplacement("<date>", t.transactionTimeStr);
            _view.date->SetTerm(status);
        } else {
            _view.date->SetText(t.transactionTimeStr);
        }
    }
}

// Relies on SetInfo having run for this row, since it passes on the index and kind stored there; a
// row of kind NONE is forwarded too.
void TransactionItem::ButtonPressed() {
    _panel.ButtonPressedTransactionItem(_transactionIndex, _uiTransactionType);
}

}  // namespace kavo

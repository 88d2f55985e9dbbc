/*
 * Settles the payouts that are due, all within one transaction, so that a payout marked failed and
 * its refund are committed together. An empty list returns before a transaction is opened.
 */
#include "devserver/IotaLedgerSimulator.h"

#include "devserver/Crypto.h"
#include "devserver/DevState.h"
#include "devserver/SqliteTransaction.h"
#include "devserver/TransactionStore.h"
#include "devserver/UserStore.h"

namespace devserver {

int IotaLedgerSimulator::ProcessDue(int64_t nowMillis) {
    auto due = transactions_.DueOnLedger(nowMillis);
    if (due.empty()) {
        return 0;
    }
    SqliteTransaction tx(db_);
    for (const auto& payout : due) {
        // Asked once per payout, so one run can mix failures and successes.
        if (state_.TakeIotaFailure()) {
            transactions_.FinishOnLedger(payout.id, -1, "", "", nowMillis);
            // Without a user there is nobody to refund, but the payout stays marked as failed.
            if (auto user = users_.FindById(payout.userId)) {
                user->iotaBalance += payout.iotaAmount;  // the refund
                users_.Save(*user);
            }
            continue;
        }
        const std::string messageId = Crypto::HexLower(Crypto::RandomBytes(32));
        transactions_.FinishOnLedger(payout.id, 1, messageId, explorerBaseUrl_ + messageId,
                                     nowMillis);
    }
    tx.Commit();
    // Failed payouts count as settled too.
    return static_cast<int>(due.size());
}

}  // namespace devserver

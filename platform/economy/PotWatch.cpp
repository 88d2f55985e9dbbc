/*
 * Each frame, Update ages a local countdown, picks the label to show from it and from the
 * balance's state, then runs up to three polls, each with its own timer. Replies are not read
 * here: fresh values are picked up from the balance and the account record on later frames. While
 * a pot is converting, the numbers are refreshed before the polls, so the polls act on the newest
 * countdown.
 */
#include "platform/economy/PotWatch.h"

#include "platform/account/UserAccountData.h"
#include "platform/core/DataHelper.h"
#include "platform/core/PlatformDebugConsole.h"
#include "platform/economy/BalanceDataManager.h"
#include "platform/rest/RESTAPIConnector.h"

namespace kavo {

void PotWatch::RefreshCountdown() {
    if (_links.balance != nullptr)
        _countdown = _links.balance->SecondsToPotEnd();
}

// The countdown is read again after the callback, so it is current even when no callback is set.
void PotWatch::RefreshNumbers() {
    if (_links.updateNumbers)
        _links.updateNumbers();
    RefreshCountdown();
}

void PotWatch::Update(double seconds) {
    BalanceDataManager* balance = _links.balance;
    if (balance == nullptr)
        return;
    if (_countdown > 0.0)
        _countdown -= seconds;
    // The local countdown can run out before the balance reports calculating: 0.01 s left minus a
    // 0.016 s frame already switches the label.
    const bool calculating = _countdown <= 0.0 || balance->PotIsCalculating();
    const bool timeError = balance->ErrorWithPotTime();
    const int64_t lastPotTokens =
        _links.userData != nullptr ? _links.userData->GetCurrentTokenFromLastPot() : 0;
    if (!calculating || timeError) {
        // Set again on each frame of the error, so the label stands still at a full day.
        if (timeError)
            _countdown = kTimeErrorCountdown;
        if (_links.setPotText) {
            const std::string time = _links.terms != nullptr
                                         ? DataHelper::GetPotEndTimeText(_countdown, *_links.terms)
                                         : std::string();
            _links.setPotText("balance_pot_remaining_time", "<time>", time);
        }
        if (balance->ShowingPendingAutoConversion())
            balance->RemovePendingAutoConversion();
    } else {
        if (_links.setPotText)
            _links.setPotText("automatically_converting_tokens", "<X>",
                              std::to_string(lastPotTokens));
        RefreshNumbers();
    }
    if (timeError)
        return;
    // RefreshNumbers may just have made this positive again, which ends the poll for new times.
    if (_countdown <= 0.0) {
        _timeWithoutNewPotTime += seconds;
        if (_timeWithoutNewPotTime > kPollSeconds) {
            _timeWithoutNewPotTime = 0.0;
            if (_links.restAPI != nullptr)
                _links.restAPI->GetProductInfo(_links.productName);
            CheckForNewPotTokenValue();
        }
    }
    if (!balance->PotIsCalculating() || _links.userData == nullptr)
        return;
    if (!balance->HasPendingAutoConversion() && lastPotTokens > 0) {
        balance->AddPendingAutoConversion();
        if (_links.updateTransactions)
            _links.updateTransactions();
    }
    // Between 30 and 60 seconds neither poll below runs and their timers stand still.
    const double sinceStart = balance->GetNewPotDuration();
    if (sinceStart <= 30.0) {
        _timeWithoutNewTokenValue += seconds;
        if (_timeWithoutNewTokenValue > kPollSeconds) {
            _timeWithoutNewTokenValue = 0.0;
            PlatformDebugConsole::Print("PotWatch: checking for the converted token count");
            CheckForNewPotTokenValue();
        }
    }
    if (sinceStart >= 60.0) {
        _timeWithoutNewAutoTransaction += seconds;
        if (_timeWithoutNewAutoTransaction > kPollSeconds) {
            _timeWithoutNewAutoTransaction = 0.0;
            if (_links.restAPI != nullptr) {
                _links.restAPI->GetUserData();
                // The reply holds its own copy of the callback, so it does not reach into this
                // object when it arrives.
                auto refresh = _links.updateTransactions;
                _links.restAPI->GetMostRecentListOfTransactions([refresh](std::string_view) {
                    if (refresh)
                        refresh();
                });
            }
        }
    }
}

void PotWatch::CheckForNewPotTokenValue() {
    UserAccountData* user = _links.userData;
    if (user == nullptr)
        return;
    const int64_t lastPotTokens = user->GetCurrentTokenFromLastPot();
    // With 500 tokens in both counts the account is asked for again; once the current count
    // differs, the requests stop.
    if (lastPotTokens > 0 && user->CurrentTokens() == lastPotTokens && _links.restAPI != nullptr)
        _links.restAPI->GetUserData();
}

}  // namespace kavo

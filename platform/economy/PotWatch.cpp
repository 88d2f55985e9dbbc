#include "platform/economy/PotWatch.h"

#include "platform/account/UserAccountData.h"
#include "platform/core/DataHelper.h"
#include "platform/core/PlatformDebugConsole.h"
#include "platform/economy/BalanceDataManager.h"
#include "platform/rest/RESTAPIConnector.h"

namespace kavo {

void PotWatch::RefreshCountdown() {
    if (links_.balance != nullptr)
        countdown_ = links_.balance->SecondsToPotEnd();
}

void PotWatch::RefreshNumbers() {
    if (links_.updateNumbers)
        links_.updateNumbers();
    RefreshCountdown();
}

void PotWatch::Update(double seconds) {
    BalanceDataManager* balance = links_.balance;
    if (balance == nullptr)
        return;
    if (countdown_ > 0.0)
        countdown_ -= seconds;
    const bool calculating = countdown_ <= 0.0 || balance->PotIsCalculating();
    const bool timeError = balance->ErrorWithPotTime();
    const int64_t lastPotTokens =
        links_.userData != nullptr ? links_.userData->GetCurrentTokenFromLastPot() : 0;
    if (!calculating || timeError) {
        if (timeError)
            countdown_ = kTimeErrorCountdown;
        if (links_.setPotText) {
            const std::string time = links_.terms != nullptr
                                         ? DataHelper::GetPotEndTimeText(countdown_, *links_.terms)
                                         : std::string();
            links_.setPotText("balance_pot_remaining_time", "<time>", time);
        }
        if (balance->ShowingPendingAutoConversion())
            balance->RemovePendingAutoConversion();
    } else {
        if (links_.setPotText)
            links_.setPotText("automatically_converting_tokens", "<X>",
                              std::to_string(lastPotTokens));
        RefreshNumbers();
    }
    if (timeError)
        return;
    if (countdown_ <= 0.0) {
        _timeWithoutNewPotTime += seconds;
        if (_timeWithoutNewPotTime > kPollSeconds) {
            _timeWithoutNewPotTime = 0.0;
            if (links_.restAPI != nullptr)
                links_.restAPI->GetProductInfo(links_.productName);
            CheckForNewPotTokenValue();
        }
    }
    if (!balance->PotIsCalculating() || links_.userData == nullptr)
        return;
    if (!balance->HasPendingAutoConversion() && lastPotTokens > 0) {
        balance->AddPendingAutoConversion();
        if (links_.updateTransactions)
            links_.updateTransactions();
    }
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
            if (links_.restAPI != nullptr) {
                links_.restAPI->GetUserData();
                auto refresh = links_.updateTransactions;
                links_.restAPI->GetMostRecentListOfTransactions([refresh](std::string_view) {
                    if (refresh)
                        refresh();
                });
            }
        }
    }
}

void PotWatch::CheckForNewPotTokenValue() {
    UserAccountData* user = links_.userData;
    if (user == nullptr)
        return;
    const int64_t lastPotTokens = user->GetCurrentTokenFromLastPot();
    if (lastPotTokens > 0 && user->CurrentTokens() == lastPotTokens && links_.restAPI != nullptr)
        links_.restAPI->GetUserData();
}

}  // namespace kavo

#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/TermSource.h"

namespace kavo {

class BalanceDataManager;
class RESTAPIConnector;
class UserAccountData;

// The balance panel's watch over the pot, run once a frame while the panel is open: the
// countdown to the pot's end, or the automatic-conversion notice while the back end converts
// the tokens of a pot that has ended; the pending automatic conversion in the list meanwhile;
// and the polling that brings the next pot's times (every 5 s once the pot has ended), the
// converted token count (every 5 s in the new pot's first 30 s) and the real conversion
// (every 5 s from 60 s into the new pot).
//
// Collaborators are not owned and must outlive the watch; each may be missing. Main thread.
class PotWatch {
  public:
    static constexpr double kPollSeconds = 5.0;
    // The countdown shown when the device clock disagrees with the pot's times.
    static constexpr double kTimeErrorCountdown = 86400.0;

    struct Links {
        BalanceDataManager* balance = nullptr;
        UserAccountData* userData = nullptr;
        RESTAPIConnector* restAPI = nullptr;
        std::string productName;
        // The unit words of the countdown; without them the time text is empty.
        const engine::ITermSource* terms = nullptr;
        // The pot label: a localisation term, and a placeholder of its text with its value.
        std::function<void(const std::string& term, const std::string& placeholder,
                           const std::string& value)>
            setPotText;
        // The panel refreshes its numbers (and with them the countdown).
        std::function<void()> updateNumbers;
        // The panel refreshes its transaction rows.
        std::function<void()> updateTransactions;
    };

    explicit PotWatch(Links links) : _links(std::move(links)) {}

    // The countdown becomes the time to the pot's end, as the panel's numbers refresh it.
    void RefreshCountdown();
    double Countdown() const { return _countdown; }
    // One frame of `seconds`.
    void Update(double seconds);
    // Asks for the user's data while the converted count has not reached the account.
    void CheckForNewPotTokenValue();

  private:
    void RefreshNumbers();

    Links _links;
    double _countdown = 0.0;
    double _timeWithoutNewPotTime = 0.0;
    double _timeWithoutNewTokenValue = 0.0;
    double _timeWithoutNewAutoTransaction = 0.0;
};

}  // namespace kavo

#pragma once

#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/core/TermSource.h"

namespace kavo {

// Checks and text formats shared by the platform: validation of what the player types,
// the date and time texts of the balance panel and transaction list, and the translation of
// the back end's multilingual messages. Stateless; main thread only (log lines).
class DataHelper {
public:
    static constexpr int PASSWORD_MIN_CHAR = 5;

    // IsEmailValid(email).
    static bool ValidateEmail(std::string_view email);
    // False for the empty text; otherwise whether the whole text is an accepted address.
    static bool IsEmailValid(std::string_view emailAddress);
    // The password has at least PASSWORD_MIN_CHAR characters.
    static bool ValidatePassword(std::string_view password);
    // True when any character is not a lower-case ASCII letter or a digit.
    static bool HasSpecialCharacters(std::string_view subjectStr);
    // Eight letters or digits once every "-" is removed; upper case is accepted.
    static bool ValidateReferralCode(std::string_view referralCode);
    // Non-empty and at least 60 characters; a shorter address is logged and refused.
    static bool ValidIOTAAddress(std::string_view address);
    // The text with every character removed that is not a letter, a digit or "_".
    static std::string GetIOTAAmountString(std::string_view amountStr);

    // Whole minutes and whole remaining seconds, two digits each at least: 65.5 gives
    // "01:05". Negative or undefined times read "00:00".
    static std::string GetTimeString(float time);
    // The time left until the pot ends in the largest unit that applies ("2 hours"), with the
    // unit words in the current language.
    static std::string GetPotEndTimeText(double totalSecondsToEndTime,
                                         const engine::ITermSource& terms);
    // t2 - t1 in seconds (positive when t2 is later).
    static double getTimeDifferenceInSeconds(engine::UtcTime t1, engine::UtcTime t2);
    // True for the value of an unset date-time.
    static bool IsDateTimeEmpty(engine::UtcTime dateTime);
    // The first maxLength characters (a character is never cut in two); a negative limit
    // gives the empty text.
    static std::string TruncateLongString(std::string_view str, int maxLength);
};

}  // namespace kavo

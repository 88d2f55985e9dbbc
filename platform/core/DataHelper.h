#pragma once

#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/core/TermSource.h"
#include "engine/services/Culture.h"
#include "engine/services/DateTime.h"
#include "engine/services/Device.h"
#include "engine/services/Result.h"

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

    // "July 4, 2024 3:05 PM": the month's short name ("July" has four letters), the day, the
    // year and the culture's short time of a local date-time.
    static std::string GetTransactionTimeString(engine::DateTime localDateTime,
                                                const engine::Culture& culture);
    // Whole minutes and whole remaining seconds, two digits each at least: 65.5 gives
    // "01:05". Negative or undefined times read "00:00".
    static std::string GetTimeString(float time);
    // The time left until the pot ends in the largest unit that applies ("2 hours"), with the
    // unit words in the current language.
    static std::string GetPotEndTimeText(double totalSecondsToEndTime,
                                         const engine::ITermSource& terms);
    // t2 - t1 in seconds (positive when t2 is later).
    static double getTimeDifferenceInSeconds(engine::DateTime t1, engine::DateTime t2);
    // True for the value of an unset date-time (the minimum date).
    static bool IsDateTimeEmpty(engine::DateTime dateTime);
    // The first maxLength characters (a character is never cut in two); a negative limit
    // gives the empty text.
    static std::string TruncateLongString(std::string_view str, int maxLength);

    // Whether the app's version (versionApp, such as "1.2.10") is at least the oldest version
    // the back end still accepts (versionDB). The texts are compared part by part, each part
    // between the dots as a whole number, a missing part counting as 0: 1.2.10 is newer than
    // 1.2.9, 1.10.0 newer than 1.9.9, and 2.0 newer than 1.2.3. Fails, naming the text, when
    // a part is empty or not a whole number.
    static engine::Result<bool> ValidateAppVersion(std::string_view versionDB,
                                                   std::string_view versionApp);

    // The device's unique identifier; the argument is not used.
    static std::string GetUniqueIdentifier(std::string_view editorID, engine::Device& device);

    // Reads a multilingual message of the back end (a dictionary text with single quotes,
    // such as {'en': 'Closed', 'fr': 'Ferme'}) and puts into `output` its text in
    // `languageCode` (the localisation's current language; English when that language has
    // no text of its own). False, with `output` empty, for an empty input, a text that does
    // not read, or a message without an English text.
    static bool ValidateAndTranslateSystemMessage(std::string_view input, std::string& output,
                                                  std::string_view languageCode);
    // The dictionary text of the back end as JSON: the quotes around the language keys and
    // the values become double quotes.
    static std::string SystemMessageToJson(std::string_view input);
};

}  // namespace kavo

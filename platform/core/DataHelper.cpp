/*
 * Turns raw text, times and back-end messages into a verdict or a display text, keeping no state
 * between calls. The validators answer with a bool, except the version check, which can also fail
 * with a reason. Characters are counted through TextUnits, while tests against ASCII sets work on
 * bytes. System messages take the longest path: single-quoted text is rewritten as JSON, read into
 * a record, and the wanted language is then picked from it.
 */
#include "platform/core/DataHelper.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/services/JsonRecordReader.h"
#include "platform/core/EmailAddressMatcher.h"
#include "platform/core/PlatformDebugConsole.h"
#include "platform/core/PluralForms.h"
#include "platform/core/SystemDBMessage.h"
#include "platform/core/TextUnits.h"

namespace kavo {
namespace {

constexpr std::string_view kPlainCharacters = "1234567890qwertyuiopasdfghjklzxcvbnm";
constexpr size_t kReferralCodeLength = 8;
constexpr size_t kIotaAddressMinLength = 60;

using engine::Mathf::SaturatingToInt64;

std::string CountText(int64_t count, const engine::ITermSource& terms, std::string_view one,
                      std::string_view many) {
    return std::to_string(count) + " " + PluralForms::Word(terms, count, one, many);
}

// Builds the result in a second string and resumes the search after each match, so replaced text
// is not scanned again. `from` must not be empty: an empty match would leave pos where it is and
// the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (true) {
        size_t hit = text.find(from, pos);
        if (hit == std::string::npos)
            break;
        out.append(text, pos, hit - pos).append(to);
        pos = hit + from.size();
    }
    out.append(text, pos, std::string::npos);
    text = std::move(out);
}

// The parts of a version text as numbers, or why it does not read.
engine::Result<std::vector<uint64_t>> VersionParts(std::string_view version) {
    std::vector<uint64_t> parts;
    size_t start = 0;
    while (true) {
        size_t dot = version.find('.', start);
        std::string_view part = version.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // Blanks around a part are dropped, so "1. 2" reads as 1 and 2; a blank inside a part
        // still fails the digit test below.
        while (!part.empty() && (part.front() == ' ' || part.front() == '\t'))
            part.remove_prefix(1);
        while (!part.empty() && (part.back() == ' ' || part.back() == '\t'))
            part.remove_suffix(1);
        // An empty text, a doubled dot and a leading or trailing dot all end up here: "1.2."
        // leaves an empty third part.
        if (part.empty())
            return engine::Failure{"the version \"" + std::string(version) +
                                   "\" has an empty part"};
        uint64_t value = 0;
        for (char c : part) {
            // The bound is checked before the multiplication, so value * 10 + 9 still fits in 64
            // bits and cannot wrap round to a small number. A part too large for that is refused
            // like one with a letter in it.
            if (c < '0' || c > '9' || value > (std::numeric_limits<uint64_t>::max() - 9) / 10)
                return engine::Failure{"the version \"" + std::string(version) +
                                       "\" has a part that is not a whole number"};
            value = value * 10 + static_cast<uint64_t>(c - '0');
        }
        parts.push_back(value);
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    return parts;
}

}  // namespace

engine::Result<bool> DataHelper::ValidateAppVersion(std::string_view versionDB,
                                                    std::string_view versionApp) {
    auto required = VersionParts(versionDB);
    if (!required)
        return engine::Failure{required.Error()};
    auto app = VersionParts(versionApp);
    if (!app)
        return engine::Failure{app.Error()};
    const std::vector<uint64_t>& r = required.Value();
    const std::vector<uint64_t>& a = app.Value();
    // Runs over the longer of the two lists, so 1.2 and 1.2.0 compare as equal and the app is
    // accepted.
    for (size_t i = 0; i < std::max(r.size(), a.size()); ++i) {
        uint64_t ri = i < r.size() ? r[i] : 0;
        uint64_t ai = i < a.size() ? a[i] : 0;
        // The first part that differs decides: with 1.2.3 required, an app at 2.0 passes on 2 > 1
        // and its later parts are not looked at.
        if (ai != ri)
            return ai > ri;
    }
    return true;
}

bool DataHelper::ValidateEmail(std::string_view email) {
    return IsEmailValid(email);
}

bool DataHelper::IsEmailValid(std::string_view emailAddress) {
    if (emailAddress.empty())
        return false;
    return EmailAddressMatcher::Matches(emailAddress);
}

bool DataHelper::ValidatePassword(std::string_view password) {
    return TextUnits::Length(password) >= static_cast<size_t>(PASSWORD_MIN_CHAR);
}

bool DataHelper::HasSpecialCharacters(std::string_view subjectStr) {
    // Every byte of a multi-byte character is outside the plain set, so a byte test suffices.
    return subjectStr.find_first_not_of(kPlainCharacters) != std::string_view::npos;
}

bool DataHelper::ValidateReferralCode(std::string_view referralCode) {
    if (referralCode.empty() || TextUnits::IsAllWhiteSpace(referralCode))
        return false;
    std::string code;
    code.reserve(referralCode.size());
    for (char c : referralCode) {
        if (c == '-')
            continue;
        // Lower-cases ASCII letters only, because HasSpecialCharacters accepts no upper case:
        // "AB12-cd34" becomes "ab12cd34" and passes. Other bytes are kept as they are and make
        // that check fail.
        code.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return TextUnits::Length(code) == kReferralCodeLength && !HasSpecialCharacters(code);
}

bool DataHelper::ValidIOTAAddress(std::string_view address) {
    if (address.empty())
        return false;
    size_t length = TextUnits::Length(address);
    if (length >= kIotaAddressMinLength)
        return true;
    PlatformDebugConsole::PrintError("IOTA Address " + std::string(address) + " is too short " +
                                     std::to_string(length) + " characters");
    return false;
}

std::string DataHelper::GetIOTAAmountString(std::string_view amountStr) {
    std::string kept;
    kept.reserve(amountStr.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(amountStr.data());
    const auto length = static_cast<int32_t>(amountStr.size());
    int32_t i = 0;
    while (i < length) {
        int32_t start = i;
        UChar32 c = 0;
        // U8_NEXT moves i past the whole character, or past ill-formed bytes with c negative. The
        // bytes from start to i are therefore exactly one character and can be copied unchanged:
        // "a_1 b!" gives "a_1b".
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            continue;  // a stray byte is not a letter or digit
        if (c == '_' || u_isalpha(c) || u_isdigit(c)) {
            kept.append(
                amountStr.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
        }
    }
    return kept;
}

std::string DataHelper::GetTransactionTimeString(engine::DateTime localDateTime,
                                                 const engine::Culture& culture) {
    static constexpr std::array<std::string_view, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "July", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The calendar date is read straight from the stored value without a zone conversion, so the
    // caller must already have made it local. Flooring, unlike truncation, also puts times before
    // 1970 on the right day.
    const std::chrono::year_month_day date{
        std::chrono::floor<std::chrono::days>(localDateTime.Utc())};
    // Months count from 1 and the table from 0.
    std::string text(kMonths[static_cast<unsigned>(date.month()) - 1]);
    text += " " + std::to_string(static_cast<unsigned>(date.day())) + ", " +
            std::to_string(static_cast<int>(date.year())) + " " + culture.ShortTime(localDateTime);
    return text;
}

std::string DataHelper::GetTimeString(float time) {
    // Written as a negated comparison so that NaN, for which every ordering test is false, becomes
    // 0 as well.
    if (!(time > 0.0f))
        time = 0.0f;
    // Minutes are not carried into hours: 125.9 gives "02:05" and 3600 gives "60:00". The buffer
    // has room for two 64-bit numbers, since the width of two is only a minimum.
    int64_t minutes = SaturatingToInt64(std::floor(time / 60.0f));
    int64_t seconds = SaturatingToInt64(std::floor(std::fmod(time, 60.0f)));
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", static_cast<long long>(minutes),
                  static_cast<long long>(seconds));
    return buffer;
}

std::string DataHelper::GetPotEndTimeText(double totalSecondsToEndTime,
                                          const engine::ITermSource& terms) {
    const double s = totalSecondsToEndTime;
    // An undefined count (NaN) reads as nothing left rather than as a garbage number.
    if (!(s > 0.0))
        return "0 " + PluralForms::Word(terms, 0, "", "seconds");
    // The divisions are made in single precision on purpose: the texts shown at the unit
    // boundaries depend on it.
    const float seconds = static_cast<float>(s);
    // The unit is chosen from the double value, and only the division uses the single-precision
    // copy. Days round down, so 90000 seconds (25 hours) reads as 1 day.
    if (s >= 86400.0) {
        int64_t days = SaturatingToInt64(std::floor(seconds / 86400.0f));
        if (days >= 1)
            return CountText(days, terms, "day", "days");
    }
    // Hours, minutes and seconds round up, so that time still left does not read as 0. 3601
    // seconds gives 2 hours, and 86399 gives 24 hours rather than 1 day.
    if (s >= 3600.0)
        return CountText(SaturatingToInt64(std::ceil(seconds / 3600.0f)), terms, "hour", "hours");
    if (s >= 60.0) {
        return CountText(SaturatingToInt64(std::ceil(seconds / 60.0f)), terms, "minute", "minutes");
    }
    // "seconds" is also the word for one second; a language with more forms adds its own.
    return CountText(SaturatingToInt64(std::ceil(seconds)), terms, "", "seconds");
}

double DataHelper::getTimeDifferenceInSeconds(engine::DateTime t1, engine::DateTime t2) {
    // Counting in double keeps fractions of a second.
    return std::chrono::duration<double>(t2.Utc() - t1.Utc()).count();
}

bool DataHelper::IsDateTimeEmpty(engine::DateTime dateTime) {
    return dateTime.IsEmpty();
}

std::string DataHelper::TruncateLongString(std::string_view str, int maxLength) {
    if (str.empty())
        return std::string(str);
    // Must come before the cast below, which would turn a negative limit into a huge one.
    if (maxLength <= 0)
        return std::string();
    return TextUnits::Prefix(str, static_cast<size_t>(maxLength));
}

std::string DataHelper::GetUniqueIdentifier(std::string_view, engine::Device& device) {
    return device.UniqueIdentifier();
}

// Works by text replacement, not parsing: apart from the language keys, a quote changes only when
// it stands next to a colon, comma or closing brace in one of the listed spacings. An apostrophe
// inside a word therefore survives: {'en': 'It's on'} becomes {"en": "It's on"}.
std::string DataHelper::SystemMessageToJson(std::string_view input) {
    std::string text(input);
    for (std::string_view code :
         {"en", "fr", "de", "it", "ja", "ko", "pt", "ru", "es", "th", "zhcn", "zhtw"}) {
        // Keys go first, with both quotes at once. The comma rules below would otherwise change
        // only a key's opening quote, and none of them handles a closing quote before a colon.
        ReplaceAll(text, "'" + std::string(code) + "'", "\"" + std::string(code) + "\"");
    }
    ReplaceAll(text, ": '", ": \"");
    ReplaceAll(text, ":'", ":\"");
    ReplaceAll(text, ", '", ", \"");
    ReplaceAll(text, ",'", ",\"");
    ReplaceAll(text, "' ,", "\" ,");
    ReplaceAll(text, "',", "\",");
    ReplaceAll(text, "'}", "\"}");
    ReplaceAll(text, "' }", "\" }");
    return text;
}

bool DataHelper::ValidateAndTranslateSystemMessage(std::string_view input, std::string& output,
                                                   std::string_view languageCode) {
    // Cleared before any check, so that every early return leaves no text from an earlier call.
    output.clear();
    if (input.empty())
        return false;
    const std::string json = SystemMessageToJson(input);
    PlatformDebugConsole::Print("ValidateAndTranslateSystemMessage messageStr " + json);
    SystemDBMessage message;
    if (engine::Status status = engine::JsonRecordReader::Read(json, message); !status) {
        PlatformDebugConsole::PrintError("ValidateAndTranslateSystemMessage Error = " +
                                         status.Error());
        return false;
    }
    // English is the fallback for languages without a text, so a message lacking it is refused
    // even when the requested language is present.
    if (message.en.empty())
        return false;
    output = message.ForLanguage(languageCode);
    return true;
}

}  // namespace kavo

#include "platform/core/DataHelper.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/core/EmailAddressMatcher.h"
#include "platform/core/PlatformDebugConsole.h"
#include "platform/core/TextUnits.h"

namespace kavo {
namespace {

constexpr std::string_view kPlainCharacters = "1234567890qwertyuiopasdfghjklzxcvbnm";
constexpr size_t kReferralCodeLength = 8;
constexpr size_t kIotaAddressMinLength = 60;

// A rounded single-precision value as a whole number; values beyond the range of a 64-bit
// integer saturate and undefined values read 0, so hostile input cannot overflow.
int64_t ToWhole(float rounded) {
    if (std::isnan(rounded)) return 0;
    if (rounded >= 9.2e18f) return std::numeric_limits<int64_t>::max();
    if (rounded <= -9.2e18f) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(rounded);
}

std::string CountText(int64_t count, const engine::ITermSource& terms, std::string_view one,
                      std::string_view many) {
    return std::to_string(count) + " " + terms.TermText(count == 1 ? one : many);
}

}  // namespace

bool DataHelper::ValidateEmail(std::string_view email) { return IsEmailValid(email); }

bool DataHelper::IsEmailValid(std::string_view emailAddress) {
    if (emailAddress.empty()) return false;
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
    if (referralCode.empty() || TextUnits::IsAllWhiteSpace(referralCode)) return false;
    std::string code;
    code.reserve(referralCode.size());
    for (char c : referralCode) {
        if (c == '-') continue;
        code.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return TextUnits::Length(code) == kReferralCodeLength && !HasSpecialCharacters(code);
}

bool DataHelper::ValidIOTAAddress(std::string_view address) {
    if (address.empty()) return false;
    size_t length = TextUnits::Length(address);
    if (length >= kIotaAddressMinLength) return true;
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
        U8_NEXT(bytes, i, length, c);
        if (c < 0) continue;  // a stray byte is not a letter or digit
        if (c == '_' || u_isalpha(c) || u_isdigit(c)) {
            kept.append(amountStr.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
        }
    }
    return kept;
}

std::string DataHelper::GetTimeString(float time) {
    if (!(time > 0.0f)) time = 0.0f;
    int64_t minutes = ToWhole(std::floor(time / 60.0f));
    int64_t seconds = ToWhole(std::floor(std::fmod(time, 60.0f)));
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", static_cast<long long>(minutes),
                  static_cast<long long>(seconds));
    return buffer;
}

std::string DataHelper::GetPotEndTimeText(double totalSecondsToEndTime,
                                          const engine::ITermSource& terms) {
    const double s = totalSecondsToEndTime;
    // An undefined count (NaN) reads as nothing left rather than as a garbage number.
    if (!(s > 0.0)) return "0 " + terms.TermText("seconds");
    // The divisions are made in single precision on purpose: the texts shown at the unit
    // boundaries depend on it.
    const float seconds = static_cast<float>(s);
    if (s >= 86400.0) {
        int64_t days = ToWhole(std::floor(seconds / 86400.0f));
        if (days >= 1) return CountText(days, terms, "day", "days");
    }
    if (s >= 3600.0) return CountText(ToWhole(std::ceil(seconds / 3600.0f)), terms, "hour", "hours");
    if (s >= 60.0) {
        return CountText(ToWhole(std::ceil(seconds / 60.0f)), terms, "minute", "minutes");
    }
    return std::to_string(ToWhole(std::ceil(seconds))) + " " + terms.TermText("seconds");
}

double DataHelper::getTimeDifferenceInSeconds(engine::UtcTime t1, engine::UtcTime t2) {
    return std::chrono::duration<double>(t2 - t1).count();
}

bool DataHelper::IsDateTimeEmpty(engine::UtcTime dateTime) { return dateTime == engine::UtcTime{}; }

std::string DataHelper::TruncateLongString(std::string_view str, int maxLength) {
    if (str.empty()) return std::string(str);
    if (maxLength <= 0) return std::string();
    return TextUnits::Prefix(str, static_cast<size_t>(maxLength));
}

}  // namespace kavo

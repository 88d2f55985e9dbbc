/*
 * Keeps the current user's state in memory and mirrors part of it to protected preferences.
 * LoadLastUserValues refills credentials, entries and language from there; sign-in passes through
 * the token overloads of SetUserData, and back-end replies through the record overloads, which
 * overwrite balances and mostly end in RecordCurrentTokens. The verified flag set at sign-in
 * decides whether a later user record makes the user a verified member, so credentials come before
 * records. ClearUserData drops the credentials from both memory and storage.
 */
#include "platform/account/UserAccountData.h"

#include <utility>

#include "engine/core/AsciiText.h"

#include "platform/core/PlatformConstants.h"
#include "platform/core/PlatformDebugConsole.h"

namespace kavo {
namespace {

using PC = PlatformConstants;

// Any number but 1 gives IOTA, including the 0 that a UserData holds by default.
CurrencyType CurrencyOf(int64_t defaultCurrency) {
    return defaultCurrency == 1 ? CurrencyType::CASH : CurrencyType::IOTA;
}

// A form field left empty is kept as a single space, which the forms show as empty.
std::string EntryText(std::string_view entry) {
    return entry.empty() ? std::string(" ") : std::string(entry);
}

}  // namespace

UserAccountData::UserAccountData(ProtectedPreferences& prefs, Links links)
    : _prefs(&prefs), _links(std::move(links)) {}

// Restores stored text only: the user id and user type are not touched, so loading alone makes
// nobody a member. The refresh token is read from LAST_USER_PASS_KEY, the key SetRefreshToken
// writes.
void UserAccountData::LoadLastUserValues() {
    // A damaged value reads as absent and leaves its field as it was.
    if (auto v = _prefs->ReadText(PC::LAST_USER_FIRE_ACCESS_TOKEN_KEY))
        _userToken = *v;
    if (auto v = _prefs->ReadText(PC::LAST_USER_EMAIL_KEY))
        _userEmail = *v;
    if (auto v = _prefs->ReadText(PC::LAST_USER_PASS_KEY))
        _refreshToken = *v;
    if (auto v = _prefs->ReadText(PC::LAST_IOTA_ADDRESS_ENTRY_KEY))
        _lastIOTAAddressEntry = *v;
    if (auto v = _prefs->ReadText(PC::LAST_CASH_EMAIL_ENTRY_KEY))
        _lastCashEmailEntry = *v;
    LoadLanguageChoice();
}

void UserAccountData::LoadLanguageChoice() {
    int index = _prefs->ReadInt(PC::LAST_REPORTED_USER_LANGUAGE_KEY, -1);
    const int count = static_cast<int>(PC::LanguagesAvailable.size());
    // No choice yet (-1), or an index this build does not know: the device's language when
    // the platform speaks it, else English; stored back so the next start reads a valid
    // choice and a later change of the device's language leaves the player's as it is.
    if (index < 0 || index >= count) {
        // With no systemLanguage link the result is -1, the same as for a locale that fits no
        // table, and both end in English. The index is therefore within the table when it is used
        // below.
        index = _links.systemLanguage ? LanguageIndexForLocale(_links.systemLanguage()) : -1;
        if (index < 0)
            index = PC::ENGLISH_LANGUAGE_INDEX;
    }
    SetNewLanguageChoice(index, PC::LanguagesAvailable[static_cast<size_t>(index)]);
}

// Lower-cases the locale and turns '_' into '-', so "pt_BR" becomes "pt-br" with the language part
// "pt". A locale without a separator is its own language part, because substr accepts npos as a
// length.
int UserAccountData::LanguageIndexForLocale(std::string_view locale) {
    std::string code = engine::ToLowerAscii(locale);
    for (char& c : code)
        if (c == '_')
            c = '-';
    const std::string_view lang = std::string_view(code).substr(0, code.find('-'));
    // Chinese is settled by script or region before the table is searched: "zh-Hant-TW" and
    // "zh_HK" give 1, plain "zh" gives 0. These are fixed positions, so reordering
    // LanguagesAvailable would break them.
    if (lang == "zh") {
        // Traditional characters are written in Taiwan, Hong Kong and Macau.
        const bool traditional =
            code.find("hant") != std::string::npos || code.find("-tw") != std::string::npos ||
            code.find("-hk") != std::string::npos || code.find("-mo") != std::string::npos;
        return traditional ? 1 : 0;
    }
    // Remembers the first table of the same language, but the search goes on because a later entry
    // may match the whole code, and an exact match wins.
    int sameLanguage = -1;
    for (size_t i = 0; i < PC::LanguagesAvailable.size(); ++i) {
        const std::string known = engine::ToLowerAscii(PC::LanguagesAvailable[i]);
        if (known == code)
            return static_cast<int>(i);
        if (sameLanguage < 0 && std::string_view(known).substr(0, known.find('-')) == lang)
            sameLanguage = static_cast<int>(i);
    }
    return sameLanguage;
}

void UserAccountData::SetNewLanguageChoice(
    int index, std::string_view languageCodeStr,
    const std::function<void()>& onLocalizationLanguageChange) {
    // The view is copied into the member first; the link then receives the record's own string,
    // and the callback runs last, when the new language is already stored and set.
    _languageCode = std::string(languageCodeStr);
    _languageIndex = index;
    _prefs->WriteInt(PC::LAST_REPORTED_USER_LANGUAGE_KEY, index);
    if (_links.setLanguage)
        _links.setLanguage(_languageCode);
    if (onLocalizationLanguageChange)
        onLocalizationLanguageChange();
}

void UserAccountData::SetUserData(std::string_view token, std::string_view email,
                                  std::string_view password) {
    // An empty token empties the one in memory but leaves the stored one, unlike an empty e-mail
    // or password, which changes nothing.
    _userToken = std::string(token);
    if (!token.empty())
        _prefs->WriteText(PC::LAST_USER_FIRE_ACCESS_TOKEN_KEY, token);
    if (!email.empty()) {
        _userEmail = std::string(email);
        SetLastUserEmail(email);
    }
    // The password stays in memory for the sign-in that uses it; it is never stored.
    if (!password.empty())
        _userPass = std::string(password);
    _userType = UserType::UnVerifiedMember;
}

void UserAccountData::SetUserData(std::string_view token, std::string_view email,
                                  std::string_view password, bool emailIsVerified) {
    // Must run first: it sets the type to UnVerifiedMember, which would otherwise overwrite the
    // VerifiedMember set below.
    SetUserData(token, email, password);
    _userEmailIsVerified = emailIsVerified;
    if (emailIsVerified)
        _userType = UserType::VerifiedMember;
}

void UserAccountData::SetRefreshToken(std::string_view refreshToken) {
    if (refreshToken.empty())
        return;
    _refreshToken = std::string(refreshToken);
    _prefs->WriteText(PC::LAST_USER_PASS_KEY, refreshToken);
}

void UserAccountData::SetLastUserEmail(std::string_view userEmail) {
    if (!userEmail.empty())
        _prefs->WriteText(PC::LAST_USER_EMAIL_KEY, userEmail);
}

std::string UserAccountData::GetLastUsedEmail() const {
    return _prefs->ReadText(PC::LAST_USER_EMAIL_KEY).value_or(std::string());
}

// Passing false clears the flag but does not lower the user type.
void UserAccountData::SetUserEmailIsVerified(bool verified) {
    _userEmailIsVerified = verified;
    if (verified)
        _userType = UserType::VerifiedMember;
}

// Updates memory only. Callers decide whether the new count is also recorded, which is how the
// conversion reply differs from the others.
void UserAccountData::TakeBalances(int64_t currentCredit, double cashBalance, int64_t iotaBalance,
                                   std::string_view iotaAddress) {
    _currentTokens = currentCredit;
    _cashBalance = cashBalance;
    _iotaBalance = iotaBalance;
    _iotaAddress = std::string(iotaAddress);
}

// Works for any record type with these field names; UserData and UpdateUserResponseData both use
// it. Values are taken as they come, so an empty string or zero in the record replaces what was
// held.
template <class Record>
void UserAccountData::TakeUserRecord(const Record& record) {
    _iotaAddress = record.iota_address;
    _cashBalance = record.cash_balance;
    _iotaBalance = record.iota_balance;
    _cashEmail = record.cash_email;
    _refCode = record.ref_code;
    _refUsed = record.ref_used;
    _refStatus = record.ref_status;
    _userPolicyVersionAccepted = record.policy_version_accepted;
    // Goes through SetCurrency so that the currency number and the currency type cannot drift
    // apart.
    SetCurrency(record.default_currency);
    _currentTokens = record.current_credit;
    _hasDBData = true;
    // Comes after _currentTokens is assigned, since it stores that member.
    RecordCurrentTokens();
}

void UserAccountData::SetUserData(const UserData& userData) {
    _userID = userData.user_id;
    _userEmail = userData.email;
    TakeUserRecord(userData);
    // The record's e-mail replaces the one in memory even when empty, but SetLastUserEmail ignores
    // an empty one, so the stored last e-mail survives.
    SetLastUserEmail(_userEmail);
    // The flag comes from the sign-in calls, not from the record. If it is set only afterwards,
    // SetUserEmailIsVerified raises the type but does not call recordVerified.
    if (_userEmailIsVerified) {
        if (_links.recordVerified)
            _links.recordVerified();
        _userType = UserType::VerifiedMember;
    }
}

// The reply to an update names the user too, but the record keeps the id and e-mail it has.
void UserAccountData::SetUserData(const UpdateUserResponseData& updateUserData) {
    TakeUserRecord(updateUserData);
}

void UserAccountData::SetUserData(const UserTokenData& userTokenAddData) {
    TakeBalances(userTokenAddData.current_credit, userTokenAddData.cash_balance,
                 userTokenAddData.iota_balance, userTokenAddData.iota_address);
    RecordCurrentTokens();
}

void UserAccountData::SetUserData(const PayoutResponseData& payoutResponseData) {
    TakeBalances(payoutResponseData.current_credit, payoutResponseData.cash_balance,
                 payoutResponseData.iota_balance, payoutResponseData.iota_address);
    RecordCurrentTokens();
}

// Without recording, GetCurrentTokenFromLastPot keeps returning the count from before the
// conversion: with 500 stored and a reply of 0, CurrentTokens gives 0 and the stored count stays
// 500.
void UserAccountData::SetUserData(const ConvertTokensResponseData& convertResponseData) {
    TakeBalances(convertResponseData.current_credit, convertResponseData.cash_balance,
                 convertResponseData.iota_balance, convertResponseData.iota_address);
}

// The prices and the expiry in the reply are not kept here.
void UserAccountData::SetUserData(const TokenValueData& tokenValueData) {
    _currentTokens = tokenValueData.current_credit;
    RecordCurrentTokens();
}

void UserAccountData::SetUserData(const IOTAInfoData&) {}

void UserAccountData::SetCurrency(int64_t currencyType) {
    _defaultCurrency = currencyType;
    _userCurrencyType = CurrencyOf(currencyType);
}

void UserAccountData::UpdateUserIOTAAddress(std::string_view iotaAddress) {
    if (_iotaAddress != iotaAddress)
        _iotaAddress = std::string(iotaAddress);
}

// While the pot is being calculated only the stored count is held back; _currentTokens already has
// the new value.
void UserAccountData::RecordCurrentTokens() {
    if (_links.potIsCalculating && _links.potIsCalculating())
        return;
    PlatformDebugConsole::Print("UserAccountData RecordCurrentTokens() _currentTokens = " +
                                std::to_string(_currentTokens));
    _prefs->WriteLong(PC::LAST_REPORTED_CURRENT_TOKEN_KEY, _currentTokens);
}

int64_t UserAccountData::GetCurrentTokenFromLastPot() const {
    return _prefs->ReadLong(PC::LAST_REPORTED_CURRENT_TOKEN_KEY, 0);
}

// The padded text goes to both memory and storage, so a reload gives the same entry as before.
void UserAccountData::SetLastIOTAEntry(std::string_view entry) {
    _lastIOTAAddressEntry = EntryText(entry);
    _prefs->WriteText(PC::LAST_IOTA_ADDRESS_ENTRY_KEY, _lastIOTAAddressEntry);
}

void UserAccountData::SetLastCashEmailEntry(std::string_view entry) {
    _lastCashEmailEntry = EntryText(entry);
    _prefs->WriteText(PC::LAST_CASH_EMAIL_ENTRY_KEY, _lastCashEmailEntry);
}

void UserAccountData::SetUserViewingHowItWorks() {
    _seenHowItWorks = true;
    _prefs->WriteInt(PC::SEEN_HOWITWORKS_KEY, 1);
}

// Once true, the answer comes from memory; while false, each call reads the preference again. Only
// a stored 1 counts as seen.
bool UserAccountData::SawHowItWorks() {
    if (_seenHowItWorks)
        return true;
    _seenHowItWorks = _prefs->ReadInt(PC::SEEN_HOWITWORKS_KEY, 0) == 1;
    return _seenHowItWorks;
}

// A user without an e-mail, such as a guest after ClearUserData, has nothing to verify.
bool UserAccountData::UserEmailNeedsVerification() const {
    if (_userType == UserType::VerifiedMember || _userEmail.empty() || _userEmailIsVerified) {
        return false;
    }
    return true;
}

// An accepted version of -1, as ClearUserData leaves it, means the back end's answer is not known,
// so the device's value decides alone. Otherwise either side is enough: accepted 0 with local 1
// updates the record as well, while accepted 1 with local 0 only writes the device's copy.
bool UserAccountData::HasAgreedToTerms() {
    const int64_t accepted = _userPolicyVersionAccepted;
    const int32_t local = _prefs->ReadInt(PC::POLICY_VERSION_AGREEMENT_KEY, 0);
    if (accepted == -1)
        return local > 0;
    if (local <= 0 && accepted <= 0)
        return false;
    // The device knows of an acceptance that the back end lacks: record it.
    SetUserAgreedToTerms(accepted <= 0 && local > 0);
    return true;
}

// The device gets the current policy version, not the version that was accepted earlier.
void UserAccountData::SetUserAgreedToTerms(bool updateDB) {
    _prefs->WriteInt(PC::POLICY_VERSION_AGREEMENT_KEY, PC::CURRENT_POLICY_VERSION);
    if (updateDB && _userID >= 0)
        _userPolicyVersionAccepted = PC::CURRENT_POLICY_VERSION;
}

// The stored token and refresh token must go along with the members, or the next
// LoadLastUserValues would bring them back.
void UserAccountData::ClearUserData() {
    PlatformDebugConsole::Print("UserAccountManager ClearUserData()");
    _userToken.clear();
    _prefs->Clear(PC::LAST_USER_FIRE_ACCESS_TOKEN_KEY);
    _prefs->Clear(PC::LAST_USER_PASS_KEY);
    // -1 rather than 0, because AccountIsValid accepts ids from 0 up.
    _userID = -1;
    PlatformDebugConsole::Print("UserAccountManager ClearUserData() USER ID SET TO " +
                                std::to_string(_userID));
    _userEmail.clear();
    _userPass.clear();
    _refreshToken.clear();
    _currentTokens = 0;
    _cashBalance = 0.0;
    _iotaBalance = 0;
    _iotaAddress.clear();
    _cashEmail.clear();
    _refCode.clear();
    _userType = UserType::Guest;
    _userPolicyVersionAccepted = -1;
}

}  // namespace kavo

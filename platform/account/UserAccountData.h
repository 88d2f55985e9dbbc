#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/account/ConvertTokensResponseData.h"
#include "platform/account/CurrencyType.h"
#include "platform/account/IOTAInfoData.h"
#include "platform/account/PayoutResponseData.h"
#include "platform/account/ProtectedPreferences.h"
#include "platform/account/TokenValueData.h"
#include "platform/account/UpdateUserResponseData.h"
#include "platform/account/UserData.h"
#include "platform/account/UserTokenData.h"
#include "platform/account/UserType.h"

namespace kavo {

// The one record of the current user on the device: who the user is on the auth service and
// on the back end, the token count and balances, referral state, payout currency, user kind,
// terms acceptance, the last payout entries and the display language. One instance lives as
// long as the process; every platform component that needs the user holds a reference to it.
// It keeps a subset of its fields as protected preferences and reloads them at platform start.
//
// The account password is kept in memory only, for the sign-in that uses it; what is stored
// to sign in again is the identity service's refresh token.
//
// Holds a reference to the protected preferences, which must outlive it. Main thread only.
class UserAccountData {
  public:
    // What the record asks of other subsystems. Each may be left empty.
    struct Links {
        // Whether the back end is converting the pot right now (token counts are then not
        // recorded). Empty: never.
        std::function<bool()> potIsCalculating;
        // The first-time "e-mail verified" analytics event.
        std::function<void()> recordVerified;
        // Makes a language code the localisation's current language.
        std::function<void(std::string_view languageCode)> setLanguage;
        // The device's system language (BCP 47, "pt-BR"; "de_DE" is read alike). Empty:
        // unknown.
        std::function<std::string()> systemLanguage;
    };

    explicit UserAccountData(ProtectedPreferences& prefs, Links links = {});
    // The balance state, made with the scene after the record, answers potIsCalculating; it
    // unsets the link before it goes.
    void SetPotIsCalculating(std::function<bool()> potIsCalculating) {
        _links.potIsCalculating = std::move(potIsCalculating);
    }
    // The record is shared by reference; a copy would split the user's state in two.
    UserAccountData(const UserAccountData&) = delete;
    UserAccountData& operator=(const UserAccountData&) = delete;

    // Loading and language.
    // Loads the last user's token, e-mail, refresh token and last payout entries, then the
    // language choice.
    void LoadLastUserValues();
    // Selects the stored language and stores the choice back. With no valid choice stored (a
    // first launch) it is the system language when that is one of the twelve, else English.
    void LoadLanguageChoice();
    // The index in LanguagesAvailable of a locale's language ("th-TH", "pt_BR", "zh-Hant-TW"):
    // the exact code, else the table of the same language; -1 when none fits.
    static int LanguageIndexForLocale(std::string_view locale);
    // Sets and stores the language choice, makes it the current language, then calls
    // onLocalizationLanguageChange when given.
    void SetNewLanguageChoice(int index, std::string_view languageCodeStr,
                              const std::function<void()>& onLocalizationLanguageChange = {});

    // Credentials.
    // The fresh ID token is stored when not empty; a non-empty e-mail becomes the last
    // e-mail; a non-empty password is kept in memory only. The user becomes an unverified
    // member.
    void SetUserData(std::string_view token, std::string_view email, std::string_view password);
    // The above, then the verified flag; a verified user becomes a verified member.
    void SetUserData(std::string_view token, std::string_view email, std::string_view password,
                     bool emailIsVerified);
    // Keeps and stores (under the key that once held the password) the identity service's
    // refresh token, used to sign in again; an empty token changes nothing.
    void SetRefreshToken(std::string_view refreshToken);
    void SetLastUserEmail(std::string_view userEmail);
    // The last signed-in e-mail, or "" when none was stored.
    std::string GetLastUsedEmail() const;
    void SetUserEmailIsVerified(bool verified);

    // Back-end records.
    void SetUserData(const UserData& userData);
    void SetUserData(const UpdateUserResponseData& updateUserData);
    void SetUserData(const UserTokenData& userTokenAddData);
    void SetUserData(const PayoutResponseData& payoutResponseData);
    // Takes the balances; the token count is not recorded.
    void SetUserData(const ConvertTokensResponseData& convertResponseData);
    void SetUserData(const TokenValueData& tokenValueData);
    // Takes nothing.
    void SetUserData(const IOTAInfoData& getIOTAInfoResponseData);
    // Sets the currency number and the currency type (CASH for 1, otherwise IOTA).
    void SetCurrency(int64_t currencyType);
    void UpdateUserIOTAAddress(std::string_view iotaAddress);
    // Stores the token count unless the pot is being calculated.
    void RecordCurrentTokens();
    // The token count last recorded (0 when none).
    int64_t GetCurrentTokenFromLastPot() const;

    // Entries and flags.
    // An empty entry is kept as a single space.
    void SetLastIOTAEntry(std::string_view entry);
    void SetLastCashEmailEntry(std::string_view entry);
    void SetUserViewingHowItWorks();
    // Whether the terms count as accepted; brings the device's and the back end's knowledge
    // of an acceptance together (it sends nothing).
    bool HasAgreedToTerms();
    // Stores the acceptance on the device; with updateDB and a valid account also records
    // the current policy version in the record.
    void SetUserAgreedToTerms(bool updateDB);
    void SetLastUniqueEditorID() {}

    // Sign-out: forgets the credentials, the stored token and refresh token, and the
    // balances; the user becomes a guest. The last e-mail, the last entries and the
    // language stay.
    void ClearUserData();

    // Read-only views.
    bool AccountIsValid() const { return _userID >= 0; }
    bool UserIsAMember() const { return _userType == UserType::VerifiedMember; }
    bool UserIsAGuest() const { return _userType == UserType::Guest; }
    bool UserIsInSystem() const {
        return _userType == UserType::UnVerifiedMember || _userType == UserType::VerifiedMember;
    }
    bool EmailIsVerified() const { return _userEmailIsVerified; }
    bool ReferralPending() const { return _refUsed == 1 && _refStatus == 0; }
    bool ReferralUsed() const { return _refUsed == 1 && _refStatus == 1; }
    bool UserEmailNeedsVerification() const;
    // Reads the stored flag until it is seen once.
    bool SawHowItWorks();
    bool IsFirstLaunch() { return !SawHowItWorks(); }

    int32_t UserID() const { return _userID; }
    void UserID(int32_t id) { _userID = id; }
    const std::string& UserToken() const { return _userToken; }
    const std::string& UserAccountEmail() const { return _userEmail; }
    // The password of the sign-in in progress, in memory only.
    const std::string& UserPass() const { return _userPass; }
    // The identity service's refresh token of the signed-in user.
    const std::string& RefreshToken() const { return _refreshToken; }
    int64_t CurrentTokens() const { return _currentTokens; }
    double CashBalance() const { return _cashBalance; }
    int64_t IOTABalance() const { return _iotaBalance; }
    const std::string& IOTAAddress() const { return _iotaAddress; }
    const std::string& CashEmail() const { return _cashEmail; }
    const std::string& RefCode() const { return _refCode; }
    int32_t RefUsed() const { return _refUsed; }
    int32_t RefStatus() const { return _refStatus; }
    int64_t DefaultCurrency() const { return _defaultCurrency; }
    CurrencyType UserCurrencyType() const { return _userCurrencyType; }
    UserType userType() const { return _userType; }
    void userType(UserType type) { _userType = type; }
    int64_t UserPolicyVersionAccepted() const { return _userPolicyVersionAccepted; }
    void UserPolicyVersionAccepted(int64_t version) { _userPolicyVersionAccepted = version; }
    const std::string& LastIOTAAddressEntry() const { return _lastIOTAAddressEntry; }
    const std::string& LastCashEmailEntry() const { return _lastCashEmailEntry; }
    const std::string& LastUniqueEditorID() const { return _lastUniqueEditorID; }
    bool HasDBData() const { return _hasDBData; }
    void HasDBData(bool has) { _hasDBData = has; }
    int UserLanguageIndex() const { return _languageIndex; }
    const std::string& UserLanguageCode() const { return _languageCode; }

  private:
    // The fields that the back end's user record and its reply to an update share, then
    // RecordCurrentTokens.
    template <class Record>
    void TakeUserRecord(const Record& record);
    void TakeBalances(int64_t currentCredit, double cashBalance, int64_t iotaBalance,
                      std::string_view iotaAddress);

    ProtectedPreferences* _prefs;
    Links _links;

    bool _seenHowItWorks = false;
    int32_t _userID = 0;
    std::string _userToken;
    std::string _userEmail;
    std::string _userPass;
    std::string _refreshToken;
    int64_t _currentTokens = 0;
    double _cashBalance = 0.0;
    int64_t _iotaBalance = 0;
    std::string _iotaAddress;
    std::string _cashEmail;
    std::string _refCode;
    int32_t _refUsed = 0;
    int32_t _refStatus = 0;
    int64_t _defaultCurrency = 1;
    CurrencyType _userCurrencyType = CurrencyType::CASH;
    UserType _userType = UserType::Unknown;
    bool _userEmailIsVerified = false;
    int64_t _userPolicyVersionAccepted = 0;
    std::string _lastIOTAAddressEntry;
    std::string _lastCashEmailEntry;
    std::string _lastUniqueEditorID;
    bool _hasDBData = false;
    int _languageIndex = 2;
    std::string _languageCode = "en";
};

}  // namespace kavo

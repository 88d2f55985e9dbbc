/*
 * Checks how UserAccountData takes in sign-in credentials, back-end records and the player's
 * choices, and what of these survives in the preferences. The fixture joins the account to an
 * encrypted in-memory store and to callbacks that the tests steer or count. Tests change the
 * account, then compare its getters with the deciphered entries in the store. A second account
 * built on the same preferences and loaded from them stands for the next start of the program.
 * Rules with many cases, such as terms, user kinds, token counts and languages, are run from
 * tables.
 */
#include "platform/account/UserAccountData.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Encryption.h"
#include "engine/services/MemoryPrefs.h"
#include "platform/core/PlatformConstants.h"

namespace kavo {
namespace {

using PC = PlatformConstants;

class AccountTest : public ::testing::Test {
  protected:
    AccountTest() { engine::Log::SetConsoleEcho(false); }
    ~AccountTest() override { engine::Log::SetConsoleEcho(true); }

    // The callbacks capture the fixture and look at its fields only when called, so a test can
    // change potCalculating_ or systemLanguage_ after account_ has been built.
    UserAccountData::Links MakeLinks() {
        UserAccountData::Links links;
        links.potIsCalculating = [this] { return potCalculating_; };
        links.recordVerified = [this] { ++verifiedEvents_; };
        links.setLanguage = [this](std::string_view code) { languages_.emplace_back(code); };
        links.systemLanguage = [this] { return systemLanguage_; };
        return links;
    }

    // Gives the exact text an entry must hold. Comparing for equality works because the same keys
    // and plain text give the same cipher text.
    std::string Cipher(std::string_view plain) const {
        return engine::Encryption::Encrypt(keys_.key1, keys_.key2, plain).Value();
    }
    // Deciphers the raw entry directly instead of going through prefs_, so a check on what was
    // stored does not lean on the reading code. Use it for keys that have been written.
    std::string Plain(std::string_view key) const {
        return engine::Encryption::Decrypt(keys_.key1, keys_.key2, store_.GetString(key)).Value();
    }

    // account_ comes last because it is built from prefs_ and from callbacks that use the fields
    // above it. Those fields must exist before the account does and outlive it.
    engine::StorageKeys keys_{"numbrawl-dev-k1", "numbrawl-dev-iv2"};
    engine::MemoryPrefs store_;
    ProtectedPreferences prefs_{store_, keys_};
    bool potCalculating_ = false;
    int verifiedEvents_ = 0;
    std::vector<std::string> languages_;
    std::string systemLanguage_;
    UserAccountData account_{prefs_, MakeLinks()};
};

// Nothing has been loaded at this point, so these are the values set by construction alone. User
// id 0 counts as valid here; it is -1, set by signing out, that makes an account invalid.
TEST_F(AccountTest, FreshRecordHoldsTheInitialValues) {
    EXPECT_TRUE(account_.AccountIsValid());
    EXPECT_EQ(account_.UserID(), 0);
    EXPECT_EQ(account_.userType(), UserType::Unknown);
    EXPECT_EQ(account_.DefaultCurrency(), 1);
    EXPECT_EQ(account_.UserCurrencyType(), CurrencyType::CASH);
    EXPECT_EQ(account_.UserLanguageIndex(), 2);
    EXPECT_EQ(account_.UserLanguageCode(), "en");
    EXPECT_EQ(account_.UserPolicyVersionAccepted(), 0);
    EXPECT_FALSE(account_.UserEmailNeedsVerification());
    EXPECT_EQ(store_.Size(), 0u);
}

TEST_F(AccountTest, PasswordIsKeptInMemoryOnlyAndTheRefreshTokenIsStored) {
    account_.SetUserData("id-token", "player@example.com", "hunter22", false);
    EXPECT_EQ(account_.UserPass(), "hunter22");
    EXPECT_FALSE(store_.HasKey(PC::LAST_USER_PASS_KEY));
    // The password must not slip into the store under another key either, so the entries written
    // by the same call are checked as well.
    for (std::string_view key : {PC::LAST_USER_FIRE_ACCESS_TOKEN_KEY, PC::LAST_USER_EMAIL_KEY}) {
        EXPECT_NE(Plain(key), "hunter22");
    }
    account_.SetRefreshToken("refresh-1");
    // In spite of its name, the entry under LAST_USER_PASS_KEY holds the refresh token. Code that
    // reads this key must not treat the value as a password.
    EXPECT_EQ(Plain(PC::LAST_USER_PASS_KEY), "refresh-1");
    EXPECT_EQ(Plain(PC::LAST_USER_FIRE_ACCESS_TOKEN_KEY), "id-token");
    EXPECT_EQ(Plain(PC::LAST_USER_EMAIL_KEY), "player@example.com");

    // This account shares only the preferences with the first one, so whatever it knows was
    // stored. The password is empty because it existed only in the first object's memory.
    UserAccountData next(prefs_);
    next.LoadLastUserValues();
    EXPECT_EQ(next.UserToken(), "id-token");
    EXPECT_EQ(next.UserAccountEmail(), "player@example.com");
    EXPECT_EQ(next.RefreshToken(), "refresh-1");
    EXPECT_EQ(next.UserPass(), "");
}

TEST_F(AccountTest, CredentialsWithEmptyEmailAndPasswordStoreOnlyTheToken) {
    account_.SetUserData("t1", "player@example.com", "secret1");
    // An empty email or password means "keep what you have", in memory and in the store, so a call
    // that brings only a new token does not wipe the rest.
    account_.SetUserData("t2", "", "");
    EXPECT_EQ(account_.UserAccountEmail(), "player@example.com");
    EXPECT_EQ(account_.UserPass(), "secret1");
    EXPECT_EQ(Plain(PC::LAST_USER_EMAIL_KEY), "player@example.com");
    EXPECT_EQ(Plain(PC::LAST_USER_FIRE_ACCESS_TOKEN_KEY), "t2");
    EXPECT_EQ(account_.userType(), UserType::UnVerifiedMember);
    // An empty token is taken but not stored.
    account_.SetUserData("", "", "");
    EXPECT_EQ(account_.UserToken(), "");
    // Memory and store now differ: the account has no token, but a later load would bring back t2.
    EXPECT_EQ(Plain(PC::LAST_USER_FIRE_ACCESS_TOKEN_KEY), "t2");
}

TEST_F(AccountTest, ClearUserDataForgetsCredentialsAndKeepsLastEmailAndEntries) {
    account_.SetUserData("id-token", "player@example.com", "hunter22", true);
    account_.SetRefreshToken("refresh-1");
    // The fields are filled with values that differ from the cleared ones, so that a reset can be
    // told apart from a field that was never set.
    UserData record;
    record.user_id = 17;
    record.email = "player@example.com";
    record.current_credit = 500;
    record.cash_balance = 2.5;
    record.iota_balance = 9;
    record.iota_address = "ADDR";
    record.cash_email = "cash@example.com";
    record.ref_code = "abcdefgh";
    record.ref_used = 1;
    record.ref_status = 1;
    record.default_currency = 2;
    record.policy_version_accepted = 1;
    account_.SetUserData(record);
    // The typed entries and the language are the player's own input on this device. They are set
    // before signing out to show that ClearUserData leaves them alone.
    account_.SetLastIOTAEntry("typed address");
    account_.SetLastCashEmailEntry("typed@example.com");
    account_.SetNewLanguageChoice(3, "fr");

    account_.ClearUserData();

    // Signing out does not return to the fresh state: the id becomes -1 instead of 0 and the kind
    // Guest instead of Unknown. The accepted policy version also becomes -1, which the terms cases
    // use for a signed-out user.
    EXPECT_EQ(account_.UserID(), -1);
    EXPECT_FALSE(account_.AccountIsValid());
    EXPECT_EQ(account_.userType(), UserType::Guest);
    EXPECT_EQ(account_.UserPolicyVersionAccepted(), -1);
    EXPECT_EQ(account_.UserToken(), "");
    EXPECT_EQ(account_.UserAccountEmail(), "");
    EXPECT_EQ(account_.UserPass(), "");
    EXPECT_EQ(account_.RefreshToken(), "");
    EXPECT_EQ(account_.CurrentTokens(), 0);
    EXPECT_EQ(account_.CashBalance(), 0.0);
    EXPECT_EQ(account_.IOTABalance(), 0);
    EXPECT_EQ(account_.IOTAAddress(), "");
    EXPECT_EQ(account_.CashEmail(), "");
    EXPECT_EQ(account_.RefCode(), "");
    // Untouched.
    EXPECT_TRUE(account_.ReferralUsed());
    EXPECT_EQ(account_.DefaultCurrency(), 2);
    EXPECT_EQ(account_.UserCurrencyType(), CurrencyType::IOTA);
    EXPECT_TRUE(account_.EmailIsVerified());
    EXPECT_TRUE(account_.HasDBData());
    EXPECT_EQ(account_.LastIOTAAddressEntry(), "typed address");
    EXPECT_EQ(account_.UserLanguageCode(), "fr");
    // The account's own email is already empty here, yet the last used one is still known. Its
    // stored entry is left in place, as the load below confirms.
    EXPECT_EQ(account_.GetLastUsedEmail(), "player@example.com");

    // Both credentials keys hold the cipher text of the empty text and stay present.
    EXPECT_EQ(store_.GetString(PC::LAST_USER_FIRE_ACCESS_TOKEN_KEY), Cipher(""));
    EXPECT_EQ(store_.GetString(PC::LAST_USER_PASS_KEY), Cipher(""));
    EXPECT_EQ(store_.GetString(PC::LAST_USER_FIRE_ACCESS_TOKEN_KEY).size(), 24u);

    // A start after signing out finds no credentials but still has the email, the typed entries
    // and the language to offer.
    UserAccountData next(prefs_);
    next.LoadLastUserValues();
    EXPECT_EQ(next.UserToken(), "");
    EXPECT_EQ(next.RefreshToken(), "");
    EXPECT_EQ(next.UserAccountEmail(), "player@example.com");
    EXPECT_EQ(next.LastIOTAAddressEntry(), "typed address");
    EXPECT_EQ(next.LastCashEmailEntry(), "typed@example.com");
    EXPECT_EQ(next.UserLanguageCode(), "fr");
}

// Terms acceptance: A is the back end's recorded version, L the device's flag.
struct TermsCase {
    // One row of the terms table: the state of both sides before the call, the answer, and the
    // state of both sides after it.
    const char* name;
    // An id of -1 makes the account invalid, which decides whether the version in the record may
    // be raised.
    int32_t userId;
    int64_t accepted;  // A
    bool localStored;  // L = 1 when stored, absent otherwise
    bool agreed;
    bool localAfter;  // L = 1 stored afterwards
    int64_t acceptedAfter;
};

// GoogleTest finds this overload by argument type and prints the case's name in its messages,
// where it would otherwise dump the struct's bytes.
void PrintTo(const TermsCase& c, std::ostream* os) {
    *os << c.name;
}

class TermsTable : public AccountTest, public ::testing::WithParamInterface<TermsCase> {};

TEST_P(TermsTable, HasAgreedToTermsBringsBothSidesTogether) {
    const TermsCase& c = GetParam();
    account_.UserID(c.userId);
    account_.UserPolicyVersionAccepted(c.accepted);
    if (c.localStored)
        prefs_.WriteInt(PC::POLICY_VERSION_AGREEMENT_KEY, 1);
    // The question has side effects: it also fills in the side that lacks the acceptance. The
    // store and the version can therefore only be checked after this call.
    EXPECT_EQ(account_.HasAgreedToTerms(), c.agreed);
    EXPECT_EQ(store_.HasKey(PC::POLICY_VERSION_AGREEMENT_KEY), c.localAfter);
    if (c.localAfter) {
        EXPECT_EQ(prefs_.ReadInt(PC::POLICY_VERSION_AGREEMENT_KEY, 0), 1);
    }
    EXPECT_EQ(account_.UserPolicyVersionAccepted(), c.acceptedAfter);
}

// Acceptance on either side is enough for a yes. With id 5, version 0 and the flag stored, the
// version rises to 1; with version 1 and no flag, the flag is stored. With id -1 the flag still
// gives a yes, but the version stays as it was, 0 or -1.
INSTANTIATE_TEST_SUITE_P(
    Table, TermsTable,
    ::testing::Values(TermsCase{"SignedOutNothingStored", -1, -1, false, false, false, -1},
                      TermsCase{"SignedOutDeviceAccepted", -1, -1, true, true, true, -1},
                      TermsCase{"NeitherSide", 5, 0, false, false, false, 0},
                      TermsCase{"DeviceOnlyUpdatesRecord", 5, 0, true, true, true, 1},
                      TermsCase{"DeviceOnlyFreshRecord", 0, 0, true, true, true, 1},
                      TermsCase{"DeviceOnlyInvalidAccount", -1, 0, true, true, true, 0},
                      TermsCase{"BackEndOnlyStoresOnDevice", 5, 1, false, true, true, 1},
                      TermsCase{"BothSides", 5, 1, true, true, true, 1}));

// Version 1 was accepted, but HasAgreedToTerms was not asked before signing out, so the flag never
// reached the device and the first answer is no. Agreeing afterwards sets the flag only; the
// version stays -1 because the account is invalid.
TEST_F(AccountTest, TermsAfterSignOutAnswerFromTheDeviceAlone) {
    account_.UserID(3);
    account_.UserPolicyVersionAccepted(1);
    account_.ClearUserData();
    EXPECT_FALSE(account_.HasAgreedToTerms());
    account_.SetUserAgreedToTerms(true);
    EXPECT_TRUE(account_.HasAgreedToTerms());
    EXPECT_EQ(account_.UserPolicyVersionAccepted(), -1);
}

// User kind transitions.
struct KindCase {
    const char* name;
    UserType from;
    std::function<void(UserAccountData&)> event;
    UserType to;
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class KindTransitions : public AccountTest, public ::testing::WithParamInterface<KindCase> {};

// The starting kind is set directly, so a case does not depend on the calls that would normally
// lead to it.
TEST_P(KindTransitions, MoveTheUserKind) {
    account_.userType(GetParam().from);
    GetParam().event(account_);
    EXPECT_EQ(account_.userType(), GetParam().to);
}

// The record itself says nothing about verification. The verified and unverified cases use the
// same one and differ only in the email flag set on the account beforehand.
UserData VerifiedUserRecord() {
    UserData d;
    d.user_id = 4;
    d.default_currency = 1;
    return d;
}

// Credentials passed without the fourth argument count as unverified, so they lower even a
// VerifiedMember. SetUserEmailIsVerified(false), by contrast, does not lower the kind, and a token
// record leaves it alone.
INSTANTIATE_TEST_SUITE_P(
    Table, KindTransitions,
    ::testing::Values(
        KindCase{"CredentialsMakeUnverified", UserType::VerifiedMember,
                 [](UserAccountData& a) { a.SetUserData("t", "e@x.com", "p"); },
                 UserType::UnVerifiedMember},
        KindCase{"VerifiedCredentials", UserType::Guest,
                 [](UserAccountData& a) { a.SetUserData("t", "e@x.com", "p", true); },
                 UserType::VerifiedMember},
        KindCase{"UnverifiedCredentials", UserType::Guest,
                 [](UserAccountData& a) { a.SetUserData("t", "e@x.com", "p", false); },
                 UserType::UnVerifiedMember},
        KindCase{"EmailVerified", UserType::UnVerifiedMember,
                 [](UserAccountData& a) { a.SetUserEmailIsVerified(true); },
                 UserType::VerifiedMember},
        KindCase{"EmailNotVerifiedChangesNothing", UserType::VerifiedMember,
                 [](UserAccountData& a) { a.SetUserEmailIsVerified(false); },
                 UserType::VerifiedMember},
        KindCase{"UserRecordWhileVerified", UserType::UnVerifiedMember,
                 [](UserAccountData& a) {
                     a.SetUserEmailIsVerified(true);
                     // The line above has already raised the kind to VerifiedMember. It is put
                     // back so that only the user record can bring about the expected change.
                     a.userType(UserType::UnVerifiedMember);
                     a.SetUserData(VerifiedUserRecord());
                 },
                 UserType::VerifiedMember},
        KindCase{"UserRecordWhileUnverified", UserType::UnVerifiedMember,
                 [](UserAccountData& a) { a.SetUserData(VerifiedUserRecord()); },
                 UserType::UnVerifiedMember},
        KindCase{"TokenRecordChangesNothing", UserType::Guest,
                 [](UserAccountData& a) { a.SetUserData(UserTokenData{}); }, UserType::Guest},
        KindCase{"SignOut", UserType::VerifiedMember, [](UserAccountData& a) { a.ClearUserData(); },
                 UserType::Guest}));

TEST_F(AccountTest, UserRecordWhileVerifiedRecordsTheAnalyticsEvent) {
    account_.SetUserEmailIsVerified(true);
    account_.SetUserData(VerifiedUserRecord());
    // Setting the flag and then taking the record give one event between them, not one each.
    EXPECT_EQ(verifiedEvents_, 1);
    EXPECT_TRUE(account_.UserIsAMember());
    EXPECT_TRUE(account_.UserIsInSystem());
    account_.userType(UserType::UnVerifiedMember);
    // Membership requires the verified kind, while being in the system holds for both kinds tried
    // here.
    EXPECT_FALSE(account_.UserIsAMember());
    EXPECT_TRUE(account_.UserIsInSystem());
}

// Which back-end records record the token count.
struct RecordCase {
    const char* name;
    std::function<void(UserAccountData&)> apply;
    bool records;
};

void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class TokenRecording : public AccountTest, public ::testing::WithParamInterface<RecordCase> {};

// Builds the event for any record type that has a current_credit field and a SetUserData overload.
// The braces in R record{} zero the plain fields, so the token count is the only number that is
// set.
template <class R>
std::function<void(UserAccountData&)> Apply() {
    return [](UserAccountData& a) {
        R record{};
        record.current_credit = 321;
        a.SetUserData(record);
    };
}

TEST_P(TokenRecording, WritesTheTokenCountUnlessThePotIsCalculating) {
    GetParam().apply(account_);
    // The count in memory is updated by each kind of record; only the stored copy depends on the
    // kind and on the pot. Without a stored copy, GetCurrentTokenFromLastPot gives 0.
    EXPECT_EQ(account_.CurrentTokens(), 321);
    EXPECT_EQ(store_.HasKey(PC::LAST_REPORTED_CURRENT_TOKEN_KEY), GetParam().records);
    EXPECT_EQ(account_.GetCurrentTokenFromLastPot(), GetParam().records ? 321 : 0);

    AccountTest::potCalculating_ = true;
    // The entry left by the first pass has to go, or the last check would find it and fail
    // although nothing new was written.
    store_.DeleteKey(PC::LAST_REPORTED_CURRENT_TOKEN_KEY);
    GetParam().apply(account_);
    EXPECT_FALSE(store_.HasKey(PC::LAST_REPORTED_CURRENT_TOKEN_KEY));
}

// A conversion reply is the exception: its count is taken into memory but not stored, even when
// the pot is not calculating.
INSTANTIATE_TEST_SUITE_P(
    Table, TokenRecording,
    ::testing::Values(RecordCase{"UserData", Apply<UserData>(), true},
                      RecordCase{"UpdateUser", Apply<UpdateUserResponseData>(), true},
                      RecordCase{"TokenAdd", Apply<UserTokenData>(), true},
                      RecordCase{"Payout", Apply<PayoutResponseData>(), true},
                      RecordCase{"TokenValue", Apply<TokenValueData>(), true},
                      RecordCase{"Conversion", Apply<ConvertTokensResponseData>(), false}));

TEST_F(AccountTest, BackEndRecordsTakeTheirFields) {
    UserData user;
    user.user_id = 9;
    user.email = "player@example.com";
    user.default_currency = 2;
    user.ref_used = 1;
    user.ref_status = 0;
    user.policy_version_accepted = 1;
    account_.SetUserData(user);
    EXPECT_EQ(account_.UserID(), 9);
    EXPECT_EQ(account_.UserCurrencyType(), CurrencyType::IOTA);
    // A referral that is used but has status 0 is pending; the full record further down has status
    // 1 and counts as used.
    EXPECT_TRUE(account_.ReferralPending());
    EXPECT_TRUE(account_.HasDBData());
    EXPECT_EQ(account_.GetLastUsedEmail(), "player@example.com");
    // A fresh account answers no to this. Now a user record is held and the email has not been
    // marked as verified, so the answer turns to yes.
    EXPECT_TRUE(account_.UserEmailNeedsVerification());

    ConvertTokensResponseData convert;
    // The id differs from the 9 already held, so it would show if the conversion reply overwrote
    // the user's identity.
    convert.user_id = 77;
    convert.cash_balance = 1.25;
    convert.iota_balance = 40;
    convert.iota_address = "NEWADDR";
    account_.SetUserData(convert);
    EXPECT_EQ(account_.UserID(), 9);  // not taken from balance replies
    EXPECT_DOUBLE_EQ(account_.CashBalance(), 1.25);
    EXPECT_EQ(account_.IOTAAddress(), "NEWADDR");

    account_.SetCurrency(1);
    EXPECT_EQ(account_.UserCurrencyType(), CurrencyType::CASH);
    // Only 1 is tried as cash. The unlisted value 7 ends up as IOTA, just like 2, and is not
    // refused.
    account_.SetCurrency(7);
    EXPECT_EQ(account_.UserCurrencyType(), CurrencyType::IOTA);
}

// The user record and the reply to an update carry the same account fields; both are taken
// whole, while only the user record says who the user is.
template <class R>
R FullRecord() {
    // Each field gets a value that is neither zero nor empty, so one that SetUserData passes over
    // shows up in the checks.
    R record{};
    record.user_id = 31;
    record.email = "record@example.com";
    record.iota_address = "ADDR";
    record.cash_balance = 2.5;
    record.iota_balance = 60;
    record.cash_email = "cash@example.com";
    record.ref_code = "REF";
    record.ref_used = 1;
    record.ref_status = 1;
    record.default_currency = 2;
    record.current_credit = 12;
    record.policy_version_accepted = 1;
    return record;
}

TEST_F(AccountTest, UserRecordAndUpdateReplyTakeTheSameAccountFields) {
    for (bool update : {false, true}) {
        SCOPED_TRACE(update ? "UpdateUserResponseData" : "UserData");
        // Each pass has its own account, so fields taken from the first record cannot stay in
        // memory and pass for those of the second.
        ProtectedPreferences prefs(store_, keys_);
        UserAccountData account(prefs);
        // An id set beforehand tells the two replies apart: the user record replaces 5 with 31,
        // while the update reply leaves it at 5 and brings no email.
        account.UserID(5);
        if (update)
            account.SetUserData(FullRecord<UpdateUserResponseData>());
        else
            account.SetUserData(FullRecord<UserData>());
        EXPECT_EQ(account.UserID(), update ? 5 : 31);
        EXPECT_EQ(account.UserAccountEmail(), update ? "" : "record@example.com");
        EXPECT_EQ(account.IOTAAddress(), "ADDR");
        EXPECT_DOUBLE_EQ(account.CashBalance(), 2.5);
        EXPECT_EQ(account.IOTABalance(), 60);
        EXPECT_EQ(account.CashEmail(), "cash@example.com");
        EXPECT_EQ(account.RefCode(), "REF");
        EXPECT_TRUE(account.ReferralUsed());
        EXPECT_EQ(account.UserCurrencyType(), CurrencyType::IOTA);
        EXPECT_EQ(account.CurrentTokens(), 12);
        EXPECT_EQ(account.GetCurrentTokenFromLastPot(), 12);
        EXPECT_EQ(account.UserPolicyVersionAccepted(), 1);
        EXPECT_TRUE(account.HasDBData());
    }
}

TEST_F(AccountTest, EmptyEntriesAreStoredAsASingleSpace) {
    account_.SetLastIOTAEntry("");
    account_.SetLastCashEmailEntry("");
    // The space is not just a storage detail: the getter returns it too, so a caller that tests
    // for an empty text will not see one.
    EXPECT_EQ(account_.LastIOTAAddressEntry(), " ");
    EXPECT_EQ(Plain(PC::LAST_IOTA_ADDRESS_ENTRY_KEY), " ");
    EXPECT_EQ(Plain(PC::LAST_CASH_EMAIL_ENTRY_KEY), " ");
}

TEST_F(AccountTest, HowItWorksFlagIsReadUntilSeen) {
    EXPECT_TRUE(account_.IsFirstLaunch());
    // The flag is written straight to the preferences, and the existing account picks it up at the
    // next question without being loaded again.
    prefs_.WriteInt(PC::SEEN_HOWITWORKS_KEY, 1);
    EXPECT_TRUE(account_.SawHowItWorks());
    store_.DeleteAll();
    EXPECT_TRUE(account_.SawHowItWorks());  // cached once seen
    // The store has just been emptied and this account has no cached answer, so the 1 read below
    // can only come from SetUserViewingHowItWorks.
    UserAccountData other(prefs_);
    other.SetUserViewingHowItWorks();
    EXPECT_EQ(prefs_.ReadInt(PC::SEEN_HOWITWORKS_KEY, 0), 1);
}

// One start of the language choice: the stored index and the device's language go in, and the
// chosen index and code come out.
struct LanguageCase {
    const char* name;
    // nullopt leaves the entry out of the store altogether, which is a different case from a
    // stored -1 although both lead to the same choice.
    std::optional<int32_t> stored;
    const char* system;  // the device's language; "" when unknown
    int index;
    const char* code;
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.name;
}

class LanguageLoad : public AccountTest, public ::testing::WithParamInterface<LanguageCase> {};

// The device's language is set only now, after the account was built, which works because the
// choice is made in LoadLanguageChoice and not in the constructor.
TEST_P(LanguageLoad, SelectsAKnownLanguageAndStoresItBack) {
    if (GetParam().stored)
        prefs_.WriteInt(PC::LAST_REPORTED_USER_LANGUAGE_KEY, *GetParam().stored);
    systemLanguage_ = GetParam().system;
    account_.LoadLanguageChoice();
    EXPECT_EQ(account_.UserLanguageIndex(), GetParam().index);
    EXPECT_EQ(account_.UserLanguageCode(), GetParam().code);
    // The default of -99 is no valid index, so an entry that was not written back cannot pass as
    // the expected one.
    EXPECT_EQ(prefs_.ReadInt(PC::LAST_REPORTED_USER_LANGUAGE_KEY, -99), GetParam().index);
    // Comparing the whole list also checks that the language was switched exactly once, with no
    // brief switch to another one first.
    EXPECT_EQ(languages_, std::vector<std::string>{GetParam().code});
}

// Indexes 0 to 11 are taken as stored. An absent entry, -1 or 12 leaves the choice to the device's
// language, and index 2 is used if that matches nothing: 12 with "ja-JP" gives 6, but 12 with an
// unknown language gives 2. A device code need not match in full, so "pt_BR" finds "pt" at 8 and
// "it" finds "it-IT" at 5.
INSTANTIATE_TEST_SUITE_P(
    Table, LanguageLoad,
    ::testing::Values(
        LanguageCase{"Absent", std::nullopt, "", 2, "en"},
        LanguageCase{"MinusOne", -1, "", 2, "en"}, LanguageCase{"First", 0, "", 0, "zh-CN"},
        LanguageCase{"Italian", 5, "", 5, "it-IT"}, LanguageCase{"Last", 11, "", 11, "th"},
        LanguageCase{"OneTooMany", 12, "", 2, "en"}, LanguageCase{"BelowMinusOne", -7, "", 2, "en"},
        // A first launch speaks the device's language when it is one of the
        // twelve; a stored choice always wins over it.
        LanguageCase{"FirstLaunchThai", std::nullopt, "th-TH", 11, "th"},
        LanguageCase{"FirstLaunchExactCode", -1, "de-DE", 4, "de-DE"},
        LanguageCase{"FirstLaunchOtherRegion", std::nullopt, "pt_BR", 8, "pt"},
        LanguageCase{"FirstLaunchLanguageOnly", std::nullopt, "it", 5, "it-IT"},
        LanguageCase{"FirstLaunchTraditional", std::nullopt, "zh-Hant-HK", 1, "zh-TW"},
        LanguageCase{"FirstLaunchSimplified", std::nullopt, "zh-CN", 0, "zh-CN"},
        LanguageCase{"FirstLaunchUnknownLanguage", std::nullopt, "nl-NL", 2, "en"},
        LanguageCase{"FirstLaunchPosixDefault", std::nullopt, "C", 2, "en"},
        LanguageCase{"UnknownIndexTakesTheDevice", 12, "ja-JP", 6, "ja"},
        LanguageCase{"StoredEnglishWins", 2, "th-TH", 2, "en"},
        LanguageCase{"StoredFrenchWins", 3, "ru-RU", 3, "fr"}));

TEST_F(AccountTest, LanguageChoiceCallsBackAfterSwitching) {
    bool called = false;
    // The callback captures a local variable by reference, which is fine because it runs before
    // SetNewLanguageChoice returns. The check inside it requires the language to have been
    // switched by then.
    account_.SetNewLanguageChoice(6, "ja", [&] {
        called = true;
        EXPECT_EQ(languages_.back(), "ja");
    });
    EXPECT_TRUE(called);
    EXPECT_EQ(prefs_.ReadInt(PC::LAST_REPORTED_USER_LANGUAGE_KEY, -1), 6);
}

TEST_F(AccountTest, DamagedPreferencesDoNotStopTheStart) {
    for (std::string_view key :
         {PC::LAST_USER_FIRE_ACCESS_TOKEN_KEY, PC::LAST_USER_EMAIL_KEY, PC::LAST_USER_PASS_KEY,
          PC::LAST_IOTA_ADDRESS_ENTRY_KEY, PC::LAST_CASH_EMAIL_ENTRY_KEY,
          PC::LAST_REPORTED_USER_LANGUAGE_KEY, PC::POLICY_VERSION_AGREEMENT_KEY,
          PC::SEEN_HOWITWORKS_KEY, PC::LAST_REPORTED_CURRENT_TOKEN_KEY}) {
        // Writing through store_ skips the encryption, so this text is found where cipher text is
        // due, for number entries as well as text entries.
        store_.SetString(key, "%%damaged%%");
    }
    // A text key that deciphers is still loaded beside the damaged ones.
    prefs_.WriteText(PC::LAST_CASH_EMAIL_ENTRY_KEY, "kept@example.com");

    // One load has to get past all the damaged entries. If it stopped at the first, the good cash
    // email entry would not be reached.
    account_.LoadLastUserValues();

    EXPECT_EQ(account_.UserToken(), "");
    EXPECT_EQ(account_.UserAccountEmail(), "");
    EXPECT_EQ(account_.RefreshToken(), "");
    EXPECT_EQ(account_.LastCashEmailEntry(), "kept@example.com");
    EXPECT_EQ(account_.UserLanguageCode(), "en");
    // The damaged language entry is treated as absent. With no device language set, English is
    // chosen and its index 2 is written over the damage.
    EXPECT_EQ(prefs_.ReadInt(PC::LAST_REPORTED_USER_LANGUAGE_KEY, -1), 2);  // replaced
    EXPECT_EQ(account_.GetLastUsedEmail(), "");
    EXPECT_FALSE(account_.SawHowItWorks());
    EXPECT_EQ(account_.GetCurrentTokenFromLastPot(), 0);
    // With -1 on the record's side, the answer rests on the device's flag alone, and a damaged
    // flag must not count as consent.
    account_.UserPolicyVersionAccepted(-1);
    EXPECT_FALSE(account_.HasAgreedToTerms());
}

}  // namespace
}  // namespace kavo

/*
 * Runs the money commands: the balance, the transaction list, token conversion and payouts, each
 * within one signed-in session. Every handler builds a MoneyCommand, whose Prepare reads the
 * options, opens a MoneySession and signs the stored account in. Calls to the back end are
 * asynchronous, so a handler starts one and then steps the session's engine in RunUntil or Await
 * until a flag changes. Results are read afterwards from the account record, the balance state or
 * the model, not from the text passed to the callbacks. Refusals by the convert and withdraw
 * models arrive as pop-ups, which PopUpRecorder keeps and ReasonOf turns into one word.
 */
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/services/CurlHttpTransport.h"
#include "engine/services/DataFolder.h"
#include "engine/services/Device.h"
#include "engine/services/DevicePlatform.h"
#include "engine/services/Http.h"
#include "engine/services/SqlitePrefs.h"
#include "engine/services/StorageKeys.h"
#include "platform/account/AuthServiceClient.h"
#include "platform/account/AuthServiceSettings.h"
#include "platform/account/ProtectedPreferences.h"
#include "platform/account/UserAccountData.h"
#include "platform/auth/FirebaseManager.h"
#include "platform/economy/BalanceDataManager.h"
#include "platform/economy/ConvertNowModel.h"
#include "platform/economy/WithdrawModel.h"
#include "platform/rest/NetworkHelper.h"
#include "platform/rest/RESTAPIConnector.h"
#include "platform/rest/RestSettings.h"
#include "platform/rest/WebRequestDataResponseHandler.h"
#include "platform/rest/WebRequester.h"
#include "tools/kavo/KavoTool.h"
#include "tools/kavo/ToolSettings.h"

#ifndef NUMBRAWL_APP_VERSION
// Applies when the build defines no version of its own. The device and the request helper are both
// given this string.
#define NUMBRAWL_APP_VERSION "0.0.0"
#endif

namespace kavo {
namespace {

// The longest a command waits for the back end; every transfer has its own, shorter time
// limit, so this only guards against a flow that never ends.
constexpr std::chrono::seconds kPatience{90};
// The game's product, as its settings name it, unless --product or KAVO_PRODUCT_NAME says
// otherwise.
constexpr std::string_view kDefaultProduct = "numbrawl-1";

// A device without a screen: the tool only needs the identifier the data folder keeps.
class ToolDevicePlatform final : public engine::DevicePlatform {
  public:
    std::string ClipboardText() const override { return {}; }
    bool SetClipboardText(std::string_view) override { return false; }
    bool OpenUrl(std::string_view) override { return false; }
    std::vector<std::string> PreferredLocales() const override { return {"en"}; }
    void RequestQuit() override {}
};

// The tool speaks for an app version the back end accepts, and has no product start-up.
class ToolSystemManager final : public ISystemManager {
  public:
    bool VersionCheck(bool) override { return true; }
    bool HasAppProductName() const override { return true; }
    void OnProductInfoSuccess(std::string_view) override {}
    void OnProductInfoFail(std::string_view) override {}
    void OnGetSystemStatusSuccess(std::string_view) override {}
    void OnGetSystemStatusFail(std::string_view) override {}
    void OnCrossPromoInfoSuccess(std::string_view) override {}
    void OnCrossPromoInfoFail(std::string_view) override {}
};

// The game's money side for one command: the stored session of the data folder signed in
// again as the automatic sign-in does, then the REST connector, requester and response
// handler wired as the platform wires them, over the balance state and the account record.
class MoneySession {
  public:
    // Returns a ready session, or null with the reason in problem. The data folder is opened
    // before the preferences database, whose path lies inside it. The digest secret can be checked
    // only after construction, because the constructor makes the helper that does the check; if it
    // fails, the unique_ptr destroys the finished session again.
    static std::unique_ptr<MoneySession> Open(const PlatformSettings& platform,
                                              const RestSettings& rest,
                                              const AuthServiceSettings& auth,
                                              std::string productName, std::string& problem) {
        auto folder = engine::DataFolder::Open(platform.data_dir);
        if (!folder) {
            problem = folder.Error();
            return nullptr;
        }
        auto opened = engine::SqlitePrefs::Open(std::filesystem::path(platform.data_dir) /
                                                PlatformSettings::kPrefsFileName);
        if (!opened) {
            problem = opened.Error();
            return nullptr;
        }
        // Plain new, because std::make_unique cannot reach the private constructor. The session
        // also needs a fixed address: its components are handed pointers to members, and one
        // callback captures this.
        auto session = std::unique_ptr<MoneySession>(
            new MoneySession(std::move(folder).Value(), std::move(opened).Value(),
                             ToolSettings::Keys(platform), rest, auth, std::move(productName)));
        if (engine::Status s = session->helper_->CheckDigestSecret(); !s) {
            problem = s.Error();
            return nullptr;
        }
        return session;
    }

    // Steps the engine until done holds, and returns false when kPatience runs out first. The
    // condition is tested before the clock, so one that already holds returns true without a step,
    // and one met by the last step still counts. Each call starts its own 90 seconds, so a command
    // with several waits can take longer than that in all.
    bool RunUntil(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + kPatience;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            runner_.Step();
            // The pause keeps the loop from using a whole processor core while a transfer is under
            // way.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Signs the stored session in and loads the account from the back end; the reason word
    // of a failure.
    std::optional<std::string> SignIn() {
        // The stored account is read only once the manager reports itself initialised. A wait that
        // runs out is reported as no_internet, here and in the other waits of the session.
        if (!RunUntil([this] { return firebase_->Initialized(); }))
            return std::string("no_internet");
        user_->LoadLastUserValues();
        // The refresh sign-in takes both values, so with either one empty the command ends before
        // it is started.
        if (user_->UserAccountEmail().empty() || user_->RefreshToken().empty())
            return std::string("missing_credentials");
        // Three states in one value: the outer optional is empty while no event has come, an empty
        // inner one means success, and a filled inner one holds the reason of a failure. So
        // has_value() asks whether the sign-in has ended, and *outcome asks whether it failed.
        std::optional<std::optional<std::string>> outcome;
        // Both handlers are in place before the sign-in starts, so an event raised during the call
        // itself is not missed.
        engine::EventToken ok = FirebaseManager::OnLoginSuccess.Subscribe([&] {
            outcome = std::optional<std::string>();
            // Nothing more goes out on its own.
            firebase_->SetEnabled(false);
        });
        engine::EventToken failed = FirebaseManager::OnLoginFailed.Subscribe(
            [&](const std::string& reason) { outcome = std::optional<std::string>(reason); });
        firebase_->signInUserWithRefreshToken(user_->UserAccountEmail(), user_->RefreshToken());
        const bool ended = RunUntil([&] { return outcome.has_value(); });
        // The events belong to the class, not to this one manager, and the handlers write to a
        // local variable of this method. They are removed before any of the returns below, since a
        // later event would otherwise write to a variable that no longer exists.
        FirebaseManager::OnLoginSuccess.Unsubscribe(ok);
        FirebaseManager::OnLoginFailed.Unsubscribe(failed);
        if (!ended)
            return std::string("no_internet");
        if (*outcome)
            return *outcome;
        // The commands read balances from the account record, so signing in counts as done only
        // when the user data has been fetched too. A failure of that request is handed back as the
        // failure of the sign-in.
        return Await([this](auto done) { rest_->GetUserData(done.ok, done.failed); });
    }

    // The two ends of one call: the command waits until either ran.
    struct Done {
        std::function<void(std::string_view)> ok;
        std::function<void(std::string_view)> failed;
    };
    // Runs one call; none when it succeeded, else "request_failed" or "no_internet".
    std::optional<std::string> Await(const std::function<void(Done)>& call) {
        // Empty until one of the two ends runs, then true for ok and false for failed. The text
        // given to either end is dropped, so callers look for results in the objects the request
        // fills. Because success is nullopt, "if (auto failure = session.Await(...))" enters the
        // failure branch.
        std::optional<bool> succeeded;
        call({[&](std::string_view) { succeeded = true; },
              [&](std::string_view) { succeeded = false; }});
        if (!RunUntil([&] { return succeeded.has_value(); }))
            return std::string("no_internet");
        if (!*succeeded)
            return std::string("request_failed");
        return std::nullopt;
    }

    RESTAPIConnector& Rest() { return *rest_; }
    UserAccountData& User() { return *user_; }
    BalanceDataManager& Balance() { return *balance_; }
    const std::string& ProductName() const { return productName_; }

  private:
    MoneySession(engine::DataFolder folder, std::unique_ptr<engine::SqlitePrefs> store,
                 engine::StorageKeys keys, const RestSettings& rest,
                 const AuthServiceSettings& auth, std::string productName)
        : folder_(std::move(folder)),
          store_(std::move(store)),
          keys_(std::move(keys)),
          productName_(std::move(productName)),
          device_(devicePlatform_, folder_, NUMBRAWL_APP_VERSION, {}) {
        // The constructor body runs after all members are built, so engine_, http_ and clock_ can
        // be used here although they are declared further down. The objects made in the body
        // depend on each other in turn: the preferences need the store and keys, and the account
        // record needs the preferences.
        prefs_ = std::make_unique<ProtectedPreferences>(*store_, keys_);
        user_ = std::make_unique<UserAccountData>(*prefs_);
        client_ = std::make_unique<AuthServiceClient>(engine_, http_, auth);
        helper_ = std::make_unique<NetworkHelper>(
            keys_, rest.digest_secret, NUMBRAWL_APP_VERSION, [name = productName_] { return name; },
            clock_);

        engine::Scene& scene = engine_.GetScene();
        engine::Scene::BuildScope build(scene);
        firebase_ = &scene.CreateObject("FirebaseManager").AddComponent<FirebaseManager>();
        firebase_->SetAuthClient(client_.get());
        firebase_->SetUserData(user_.get());
        firebase_->SetPreferences(prefs_.get());

        engine::GameObject& object = scene.CreateObject("REST");
        // The identifier is looked up when the requester asks for it, not while the session is
        // being built.
        requester_ = &object.AddComponent<WebRequester>(
            http_, *helper_, [this] { return device_.UniqueIdentifier(); });
        handler_ = &object.AddComponent<WebRequestDataResponseHandler>();
        rest_ = &object.AddComponent<RESTAPIConnector>(RESTURL(rest.rest_domain));
        balance_ = &BalanceDataManager::Instance(scene);

        // These objects refer to each other in a ring: the connector to the requester, the
        // requester to the response handler, and the handler back to the connector. No order of
        // creation could satisfy that, so all of them are created first and linked here.
        requester_->SetUserData(user_.get());
        requester_->SetSystemManager(&systemManager_);
        requester_->SetResponseHandler(handler_);
        handler_->SetUserData(user_.get());
        handler_->SetRestAPI(rest_);
        handler_->SetBalanceDataManager(balance_);
        handler_->SetClock(&clock_);
        rest_->SetWebRequester(requester_);
        rest_->SetBalanceDataManager(balance_);
        balance_->SetUserData(user_.get());
        balance_->SetRestAPI(rest_);
        balance_->SetClock(&clock_);
    }

    // Members are constructed in this order and destroyed in reverse, so each initialiser may rely
    // only on the members above it: device_ takes devicePlatform_ and folder_, engine_ takes
    // clock_, and http_ takes engine_ and transport_. Moving one of these lines can hand a
    // constructor an object that does not exist yet.
    engine::DataFolder folder_;
    std::unique_ptr<engine::SqlitePrefs> store_;
    engine::StorageKeys keys_;
    std::string productName_;
    ToolDevicePlatform devicePlatform_;
    engine::Device device_;
    ToolSystemManager systemManager_;
    // The account record outlives the scene, whose balance state unlinks from it on its way.
    std::unique_ptr<ProtectedPreferences> prefs_;
    std::unique_ptr<UserAccountData> user_;
    engine::SystemClock clock_;
    engine::Engine engine_{clock_};
    engine::HeadlessRunner runner_{engine_, 1.0 / 60.0};
    engine::CurlHttpTransport transport_;
    engine::Http http_{engine_, transport_};
    std::unique_ptr<AuthServiceClient> client_;
    std::unique_ptr<NetworkHelper> helper_;
    // These point at components made through the scene. The session keeps them for its own calls
    // and never deletes them.
    FirebaseManager* firebase_ = nullptr;
    WebRequester* requester_ = nullptr;
    WebRequestDataResponseHandler* handler_ = nullptr;
    RESTAPIConnector* rest_ = nullptr;
    BalanceDataManager* balance_ = nullptr;
};

// Takes "--name VALUE" or "--name=VALUE" out of the arguments; the last one wins.
std::optional<std::string> TakeOption(std::vector<std::string>& args, std::string_view name,
                                      std::string& problem) {
    // For "--page 2 --page=3" the result is 3 and neither form stays in the arguments. Nullopt
    // stands for a missing option as well as for an error, so a caller has to look at problem to
    // tell the two apart.
    std::optional<std::string> value;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == name) {
            if (i + 1 >= args.size()) {
                problem = std::string(name) + " needs a value";
                // The arguments are replaced only after the loop, so this early return leaves them
                // as they were.
                return std::nullopt;
            }
            // The next argument is taken whatever it looks like, so a value may begin with dashes.
            value = args[++i];
        } else if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
            // "--page=" gives an empty value, which is not the same as a missing one. Testing for
            // '=' right after the name keeps "--pages=3" from being read as --page; it stays in
            // the arguments instead.
            value = arg.substr(name.size() + 1);
        } else {
            rest.push_back(arg);
        }
    }
    args = std::move(rest);
    return value;
}

// A dollar amount as the back end sent it: the shortest decimal that reads back as the same
// double, never rounded to fewer digits.
std::string PlainAmount(double value) {
    // Called without a format or a precision, std::to_chars writes the shortest text that reads
    // back unchanged: 10.0 becomes 10 and 12.50 becomes 12.5. Very large or small values may come
    // out with an exponent. The buffer has more room than the shortest form of any double needs.
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Transaction records carry the currency as a number, while the account holds the enum. Callers
// pass int32_t in both cases, so one function serves them.
std::string CurrencyCode(int32_t currencyType) {
    return std::string(RESTAPIConnector::CurrencyText(static_cast<CurrencyType>(currencyType)));
}

// The reason word a command prints for each pop-up the money flows ask for.
std::string_view ReasonOf(POPUP_TYPE type) {
    // Two kinds of pop-up, one for IOTA and one for cash, share the word insufficient_balance. A
    // kind without a case of its own prints as plain "failed", so a new pop-up needs a line here
    // to be told apart.
    switch (type) {
        case POPUP_TYPE::NO_INTERNET:
            return "no_internet";
        case POPUP_TYPE::CONVERSION_RATE_EXPIRED:
            return "rate_expired";
        case POPUP_TYPE::BELOW_MIN_IOTA_ALLOWED:
            return "below_min_iota";
        case POPUP_TYPE::CONVERT_RATE_CHANGE:
            return "rate_changed";
        case POPUP_TYPE::CONVERT_TOKEN_FAIL:
            return "convert_failed";
        case POPUP_TYPE::WITHDRAWAL_AMOUNT_MISSING:
            return "amount_missing";
        case POPUP_TYPE::WITHDRAWAL_INFO_MISSING:
            return "address_missing";
        case POPUP_TYPE::IOTA_WITHDRAWAL_INCORRECT_ADDRESS:
            return "invalid_address";
        case POPUP_TYPE::IOTA_WITHDRAWAL_NOT_AVAILABLE:
            return "insufficient_balance";
        case POPUP_TYPE::IOTA_WITHDRAWAL_LESS_MINIMUM:
            return "below_minimum";
        case POPUP_TYPE::CASH_WTHDRAWAL_NOT_ENOUGH:
            return "insufficient_balance";
        case POPUP_TYPE::CASH_WITHDRAWAL_EMAIL_MISSING:
            return "email_missing";
        case POPUP_TYPE::CASH_WITHDRAWAL_INVALID_EMAIL:
            return "invalid_email";
        case POPUP_TYPE::UNVERIFIED_WITHDRAW:
            return "unverified_account";
        case POPUP_TYPE::WITHDRAW_FAILED:
            return "withdraw_failed";
        default:
            return "failed";
    }
}

// What every money command shares: the settings, its options, the session and one line of
// outcome.
class MoneyCommand {
  public:
    MoneyCommand(std::vector<std::string>& args, const KavoTool::Context& context, std::string name)
        : args_(args), context_(context), name_(std::move(name)) {}

    // Reads the settings and the options (required ones must not be empty, optional ones
    // may be missing), then signs in; false with the problem reported otherwise. The exit
    // status is then UsageStatus() for a usage problem, 1 for a failure.
    bool Prepare(const std::vector<std::string_view>& required,
                 const std::vector<std::string_view>& optional = {}) {
        // Each step takes its own options out of the arguments, and nothing may be left at the
        // end, so a misspelt flag stops the command before a session is opened. Settings come
        // first because Load removes flags of its own, which would otherwise count as leftovers.
        auto platform = ToolSettings::Load(args_, context_);
        if (!platform)
            return Usage(platform.Error());
        std::string problem;
        for (std::string_view option : required) {
            // TakeOption returns nullopt on an error too, so problem is tested first: "--email" as
            // the last argument is reported as needing a value, not as a required option that is
            // absent.
            std::optional<std::string> value = TakeOption(args_, option, problem);
            if (!problem.empty())
                return Usage(problem);
            if (!value || value->empty())
                return Usage(std::string(option) + " is required");
            // Values keep the order of the caller's list: with "--address" and "--amount"
            // required, Value(0) is the address and Value(1) the amount.
            values_.push_back(*value);
        }
        for (std::string_view option : optional) {
            std::optional<std::string> value = TakeOption(args_, option, problem);
            if (!problem.empty())
                return Usage(problem);
            // Stored even when the option is absent, so that the index passed to Optional still
            // matches the caller's list.
            optionals_.push_back(value);
        }
        std::optional<std::string> product = TakeOption(args_, "--product", problem);
        if (!problem.empty())
            return Usage(problem);
        ToolSettings::DropOptionsEnd(args_);
        if (!args_.empty())
            return Usage("unexpected argument \"" + args_[0] + "\"");
        if (platform.Value().data_dir.empty())
            return Usage("no data folder: give --data-dir DIR or set KAVO_DATA_DIR");
        // The flag beats the environment variable, which beats kDefaultProduct. A variable that is
        // set but empty counts as not set.
        if (!product) {
            const char* env = context_.environment ? context_.environment("KAVO_PRODUCT_NAME")
                                                   : std::getenv("KAVO_PRODUCT_NAME");
            product =
                env != nullptr && *env != '\0' ? std::string(env) : std::string(kDefaultProduct);
        }
        auto rest = RestSettings::From(platform.Value());
        if (!rest)
            return Fail(rest.Error());
        auto auth = AuthServiceSettings::From(platform.Value());
        if (!auth)
            return Fail(auth.Error());
        session_ =
            MoneySession::Open(platform.Value(), rest.Value(), auth.Value(), *product, problem);
        if (!session_)
            return Fail(problem);
        // A failed sign-in is an outcome of the command and goes to out as "failed" with its
        // reason, whereas the checks above report to err.
        if (std::optional<std::string> failure = session_->SignIn()) {
            status_ = Failed(*failure);
            return false;
        }
        return true;
    }

    const std::string& Value(size_t index) const { return values_.at(index); }
    const std::optional<std::string>& Optional(size_t index) const { return optionals_.at(index); }
    MoneySession& Session() { return *session_; }
    std::ostream& Out() { return context_.out; }
    int Status() const { return status_; }

    // Prints the outcome where the ok line would have gone and gives back status 1, so that a
    // handler can return the call directly. UsageError works the same way with err and status 2.
    int Failed(std::string_view reason) {
        context_.out << "failed " << reason << '\n';
        return 1;
    }
    int UsageError(std::string_view why) {
        context_.err << "kavo " << name_ << ": " << why << '\n';
        return 2;
    }

  private:
    // Records the exit status for Status() and returns false, which lets Prepare report a problem
    // and leave in a single statement. Fail does the same for problems that are not the user's
    // command line.
    bool Usage(const std::string& why) {
        status_ = UsageError(why);
        return false;
    }
    bool Fail(const std::string& why) {
        context_.err << "kavo " << name_ << ": " << why << '\n';
        status_ = 1;
        return false;
    }

    // Both are references, so a command must not outlive the arguments and the context it was made
    // with. Options taken out through args_ also disappear from the caller's vector.
    std::vector<std::string>& args_;
    const KavoTool::Context& context_;
    std::string name_;
    std::vector<std::string> values_;
    std::vector<std::optional<std::string>> optionals_;
    std::unique_ptr<MoneySession> session_;
    int status_ = 1;
};

int Balance(std::vector<std::string>& args, const KavoTool::Context& context) {
    MoneyCommand command(args, context, "balance");
    if (!command.Prepare({}))
        return command.Status();
    // No further request is needed, because Prepare has just fetched the user data as the last
    // part of signing in.
    const UserAccountData& user = command.Session().User();
    command.Out() << "tokens=" << user.CurrentTokens() << " iota=" << user.IOTABalance()
                  << " cash=" << PlainAmount(user.CashBalance())
                  << " currency=" << CurrencyCode(static_cast<int32_t>(user.UserCurrencyType()))
                  << '\n';
    return 0;
}

// One record as one line: what it is, its id and time, and its amounts.
void PrintTransaction(std::ostream& out, const TransactionData& t) {
    const bool payout = t.transactionType == "payout";
    std::string kind =
        payout ? "payout" : (t.conversionType == 2 ? "auto_conversion" : "conversion");
    // The order of the tests matters: a payoutStatus of -1 means failed, whatever else the record
    // says. After that only an IOTA payout can be pending, namely while its message ID is empty. A
    // cash payout or a conversion is done even though it has no message ID.
    std::string status = "done";
    if (t.payoutStatus == -1)
        status = "failed";
    else if (payout && t.currencyType == static_cast<int32_t>(CurrencyType::IOTA) &&
             t.iotaMessageID.empty())
        status = "pending";
    out << kind << " id=" << (payout ? t.payoutID : t.creditConversionID)
        << " created=" << t.transactionUTCTime.ToIsoString()
        << " currency=" << CurrencyCode(t.currencyType);
    if (payout) {
        if (t.currencyType == static_cast<int32_t>(CurrencyType::IOTA))
            out << " iota=" << t.iotaAmnt << " address=" << t.iotaAddress
                << " message=" << t.iotaMessageID;
        else
            out << " cash=" << t.cashAmnt << " email=" << t.cashEmail;
    } else {
        out << " credits=" << t.credits << " iota=" << t.creditsIOTAValue
            << " cash=" << PlainAmount(t.creditsCashValue);
    }
    out << " status=" << status << '\n';
}

int Transactions(std::vector<std::string>& args, const KavoTool::Context& context) {
    MoneyCommand command(args, context, "transactions");
    if (!command.Prepare({}, {"--page"}))
        return command.Status();
    int32_t page = 1;
    if (const std::optional<std::string>& text = command.Optional(0)) {
        // The number must use up the whole text: "2x" stops too early, while an empty text or "+2"
        // does not parse at all. The upper limit also keeps the offset below well within int32_t:
        // page 3 asks from offset 20, and page 1,000,000 from 9,999,990.
        auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), page);
        if (error != std::errc() || end != text->data() + text->size() || page < 1 ||
            page > 1'000'000)
            return command.UsageError("--page must be a whole number from 1");
    }
    MoneySession& session = command.Session();
    if (auto failure = session.Await([&](MoneySession::Done done) {
            session.Rest().GetListOfTransactions(10, (page - 1) * 10, done.ok, done.failed);
        }))
        return command.Failed(*failure);
    // Prints as many records as the balance state holds after the request. With none, the command
    // prints nothing and still ends with status 0.
    for (int i = 0; i < session.Balance().getNumTransactions(); ++i)
        PrintTransaction(command.Out(), *session.Balance().getTransactionDataFor(i));
    return 0;
}

// Shows nothing; the pop-up's kind is the outcome the command prints.
struct PopUpRecorder {
    std::optional<MoneyPopUp> popUp;
    // The returned function captures this, so the recorder must stay where it is and outlive the
    // model that uses it; the handlers declare it before the model. A later pop-up replaces an
    // earlier one, and the callback that comes with a pop-up is never run.
    auto Sink() {
        return [this](const MoneyPopUp& p, std::function<void()>) { popUp = p; };
    }
};

int Convert(std::vector<std::string>& args, const KavoTool::Context& context) {
    MoneyCommand command(args, context, "convert");
    if (!command.Prepare({"--currency"}))
        return command.Status();
    // Checked before the model is made, so a wrong word starts no conversion. Both "cash" and
    // "usd" select the cash currency.
    const std::string& currencyText = command.Value(0);
    CurrencyType currency = CurrencyType::NONE;
    if (currencyText == "iota")
        currency = CurrencyType::IOTA;
    else if (currencyText == "cash" || currencyText == "usd")
        currency = CurrencyType::CASH;
    else
        return command.UsageError("--currency must be iota or cash");

    MoneySession& session = command.Session();
    PopUpRecorder recorder;
    ConvertNowModel::Links links;
    links.restAPI = &session.Rest();
    links.userData = &session.User();
    links.balance = &session.Balance();
    links.productName = session.ProductName();
    links.showPopUp = recorder.Sink();
    ConvertNowModel model(links);
    model.Show(currency);
    if (session.User().CurrentTokens() <= 0)
        return command.Failed("no_tokens");
    // The command presses only after the model has stopped asking for its values and shows no
    // error with the time of the offer.
    if (!session.RunUntil([&] { return !model.AskingForValues(); }))
        return command.Failed("no_internet");
    if (model.ErrorWithTime())
        return command.Failed("rate_expired");
    // Read before the press, because the account changes with the conversion: converted= reports
    // this count, and tokens= the one held afterwards.
    const int64_t tokens = session.User().CurrentTokens();
    if (model.Press() != ConvertNowModel::PressResult::Sent)
        return command.Failed(recorder.popUp ? ReasonOf(recorder.popUp->type) : "failed");
    // Success or a pop-up ends the wait. The pop-up is tested first afterwards, so it makes the
    // command fail even if success was reported as well.
    if (!session.RunUntil([&] { return model.ConvertSuccess() || recorder.popUp.has_value(); }))
        return command.Failed("no_internet");
    if (recorder.popUp)
        return command.Failed(ReasonOf(recorder.popUp->type));
    // The conversion record, newest first on the first page.
    if (auto failure = session.Await([&](MoneySession::Done done) {
            session.Rest().GetMostRecentListOfTransactions(done.ok, done.failed);
        }))
        return command.Failed(*failure);
    // The receipt may be null. The conversion is then still reported as ok, only without id= and
    // received=.
    const TransactionData* receipt = model.ProgressBarComplete();
    const UserAccountData& user = session.User();
    command.Out() << "ok converted=" << tokens
                  << " currency=" << CurrencyCode(static_cast<int32_t>(currency));
    if (receipt != nullptr) {
        command.Out() << " id=" << receipt->creditConversionID;
        if (currency == CurrencyType::IOTA)
            command.Out() << " received=" << receipt->creditsIOTAValue;
        else
            command.Out() << " received=" << PlainAmount(receipt->creditsCashValue);
    }
    command.Out() << " tokens=" << user.CurrentTokens() << " iota=" << user.IOTABalance()
                  << " cash=" << PlainAmount(user.CashBalance()) << '\n';
    return 0;
}

// Waits for a payout's end and prints it.
int FinishPayout(MoneyCommand& command, WithdrawModel& model, PopUpRecorder& recorder,
                 WithdrawModel::PressResult pressed) {
    MoneySession& session = command.Session();
    // Only a press that was sent leads to a wait. Any other result ends the command at once, with
    // the pop-up's word if there was one.
    if (pressed != WithdrawModel::PressResult::Sent)
        return command.Failed(recorder.popUp ? ReasonOf(recorder.popUp->type) : "failed");
    // Having nothing in flight is not enough by itself: success, an unverified account or a pop-up
    // must have been recorded too, so a gap between two requests does not end the wait early.
    if (!session.RunUntil([&] {
            return !model.InFlight() &&
                   (model.PayoutSucceeded() || model.PayoutFailedUnverified() ||
                    recorder.popUp.has_value());
        }))
        return command.Failed("no_internet");
    // Without a receipt the payout counts as failed, and the word is withdraw_failed when no
    // pop-up gave a more exact one.
    std::optional<TransactionData> receipt = model.ProgressBarComplete();
    if (!receipt)
        return command.Failed(recorder.popUp ? ReasonOf(recorder.popUp->type) : "withdraw_failed");
    std::string id;
    // Await returns nullopt on success, so this branch runs when the list has arrived. The id is
    // an extra: if the request fails, or the newest record is not a payout, the line still says ok
    // and id= stays empty.
    if (!session.Await([&](MoneySession::Done done) {
            session.Rest().GetMostRecentListOfTransactions(done.ok, done.failed);
        })) {
        const TransactionData* newest = session.Balance().getTransactionDataFor(0);
        if (newest != nullptr && newest->transactionType == "payout")
            id = newest->payoutID;
    }
    const UserAccountData& user = session.User();
    command.Out() << "ok payout id=" << id << " currency=" << CurrencyCode(receipt->currencyType);
    if (receipt->currencyType == static_cast<int32_t>(CurrencyType::IOTA))
        command.Out() << " amount=" << receipt->iotaAmnt;
    else
        command.Out() << " amount=" << receipt->cashAmnt;
    command.Out() << " iota=" << user.IOTABalance() << " cash=" << PlainAmount(user.CashBalance())
                  << '\n';
    return 0;
}

// The links hold pointers into the session and a sink bound to the recorder, so both must outlive
// the model that is built from them.
WithdrawModel::Links WithdrawLinks(MoneySession& session, PopUpRecorder& recorder) {
    WithdrawModel::Links links;
    links.restAPI = &session.Rest();
    links.userData = &session.User();
    links.balance = &session.Balance();
    links.productName = session.ProductName();
    links.showPopUp = recorder.Sink();
    return links;
}

int PayoutIOTA(std::vector<std::string>& args, const KavoTool::Context& context) {
    MoneyCommand command(args, context, "payout iota");
    if (!command.Prepare({"--address", "--amount"}))
        return command.Status();
    MoneySession& session = command.Session();
    PopUpRecorder recorder;
    WithdrawModel::Links links = WithdrawLinks(session, recorder);
    // The address on the command line is the one the operator chose: it stands for the
    // confirmation the game asks for, and is stored before any IOTA leaves.
    std::function<void()> confirm;
    // Keeps the model's continuation without running it, so the code below decides when the payout
    // goes on. It has to be set before the model is constructed from the links.
    links.confirmAddress = [&](const std::string&, const std::string&,
                               std::function<void()> onConfirm) { confirm = std::move(onConfirm); };
    WithdrawModel model(links);
    // The back end's minimum, once its currency list has arrived.
    session.Await(
        [&](MoneySession::Done done) { session.Rest().GetCurrenciesInfo(done.ok, done.failed); });
    model.UpdateMinWithdraw();
    // The model takes the amount first, while Prepare was given the address first, hence index 1
    // before index 0.
    WithdrawModel::PressResult pressed =
        model.PressWithdrawIOTA(command.Value(1), command.Value(0));
    // FinishPayout treats every result except Sent as a failure, so Confirming must not reach it
    // after the address was accepted. The kept continuation is run here, and the result becomes
    // PopUp if a pop-up was recorded and Sent if not.
    if (pressed == WithdrawModel::PressResult::Confirming && confirm) {
        confirm();
        if (!session.RunUntil([&] { return !model.InFlight() || model.PayoutSucceeded(); }))
            return command.Failed("no_internet");
        pressed =
            recorder.popUp ? WithdrawModel::PressResult::PopUp : WithdrawModel::PressResult::Sent;
    }
    return FinishPayout(command, model, recorder, pressed);
}

int PayoutCash(std::vector<std::string>& args, const KavoTool::Context& context) {
    MoneyCommand command(args, context, "payout cash");
    if (!command.Prepare({"--email"}))
        return command.Status();
    MoneySession& session = command.Session();
    PopUpRecorder recorder;
    WithdrawModel model(WithdrawLinks(session, recorder));
    // The e-mail address is the only input, since the amount is not the caller's to choose. After
    // the press, the wait and the printed line are the same as for an IOTA payout.
    return FinishPayout(command, model, recorder, model.PressWithdrawCash(command.Value(0)));
}

}  // namespace

void AddMoneyCommands(KavoTool& tool) {
    constexpr std::string_view kCommon = "[--data-dir DIR] [--product P]";
    tool.Add({{"balance"},
              kCommon,
              "signs the stored session in and prints \"tokens=<n> iota=<n> cash=<amount> "
              "currency=<code>\"",
              Balance});
    tool.Add({{"transactions"},
              "[--page N] [--data-dir DIR] [--product P]",
              "prints page N (from 1, ten records, newest first) of the conversions and "
              "payouts, one a line",
              Transactions});
    tool.Add({{"convert"},
              "--currency iota|cash [--data-dir DIR] [--product P]",
              "converts all tokens at the rate the back end offers now; prints \"ok ...\" or "
              "\"failed <reason>\"",
              Convert});
    // Both payout rows have two words, so "kavo payout" alone matches neither and is reported as
    // an unknown command.
    tool.Add({{"payout", "iota"},
              "--address A --amount N [--data-dir DIR] [--product P]",
              "stores the address when it is new, then withdraws N IOTA to it",
              PayoutIOTA});
    tool.Add({{"payout", "cash"},
              "--email E [--data-dir DIR] [--product P]",
              "withdraws the fixed 10 dollars to the e-mail address",
              PayoutCash});
}

}  // namespace kavo

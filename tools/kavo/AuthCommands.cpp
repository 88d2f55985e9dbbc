#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/services/CurlHttpTransport.h"
#include "engine/services/DataFolder.h"
#include "engine/services/Http.h"
#include "engine/services/SqlitePrefs.h"
#include "platform/account/AuthServiceClient.h"
#include "platform/account/AuthServiceSettings.h"
#include "platform/account/ProtectedPreferences.h"
#include "platform/account/UserAccountData.h"
#include "platform/auth/FirebaseManager.h"
#include "platform/core/PlatformConstants.h"
#include "tools/kavo/KavoTool.h"
#include "tools/kavo/ToolSettings.h"

namespace kavo {
namespace {

// The longest a command waits for the identity service; every transfer has its own, shorter
// time limit, so this only guards against a flow that never ends.
constexpr std::chrono::seconds kPatience{90};

// One run of the game's sign-in for a command: the engine stepped in real time, the
// preference store of the data folder, the account record and FirebaseManager over the auth
// service client, wired as the game wires them. The session a command makes is stored where
// the game keeps it, so the game (or the next command) signs in with it.
class AuthSession {
  public:
    static std::unique_ptr<AuthSession> Open(const PlatformSettings& platform,
                                             const AuthServiceSettings& auth, std::ostream& err,
                                             std::string_view command) {
        // The game makes its data folder when it is missing; so does a command.
        if (auto folder = engine::DataFolder::Open(platform.data_dir); !folder) {
            err << "kavo " << command << ": " << folder.Error() << '\n';
            return nullptr;
        }
        auto opened = engine::SqlitePrefs::Open(std::filesystem::path(platform.data_dir) /
                                                PlatformSettings::kPrefsFileName);
        if (!opened) {
            err << "kavo " << command << ": " << opened.Error() << '\n';
            return nullptr;
        }
        return std::unique_ptr<AuthSession>(
            new AuthSession(std::move(opened.Value()), ToolSettings::Keys(platform), auth));
    }

    ~AuthSession() = default;

    // Steps frames until `done` holds; false when the patience ran out.
    bool RunUntil(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + kPatience;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            runner_.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    bool Ready() {
        return RunUntil([this] { return firebase_->Initialized(); });
    }

    // Signs in with the stored session (the automatic sign-in's proof). On success the
    // per-frame step is switched off, so that nothing more goes out on its own (the game
    // would send a first verification e-mail next).
    std::optional<std::string> RestoreStoredSession() {
        user_->LoadLastUserValues();
        if (user_->UserAccountEmail().empty() || user_->RefreshToken().empty())
            return std::string("missing_credentials");
        firebase_->signInUserWithRefreshToken(user_->UserAccountEmail(), user_->RefreshToken());
        std::optional<std::string> failure = AwaitSignIn();
        // A refused credential is forgotten, as the game forgets it; a network failure
        // keeps the session for the next try.
        if (failure && *failure != "no_internet")
            user_->ClearUserData();
        return failure;
    }

    // Waits for the outcome of a sign-in; the reason word of a failure.
    std::optional<std::string> AwaitSignIn() {
        std::optional<std::optional<std::string>> outcome;
        engine::EventToken ok = FirebaseManager::OnLoginSuccess.Subscribe([&] {
            outcome = std::optional<std::string>();
            firebase_->SetEnabled(false);
        });
        engine::EventToken failed = FirebaseManager::OnLoginFailed.Subscribe(
            [&](const std::string& reason) { outcome = std::optional<std::string>(reason); });
        const bool ended = RunUntil([&] { return outcome.has_value(); });
        FirebaseManager::OnLoginSuccess.Unsubscribe(ok);
        FirebaseManager::OnLoginFailed.Unsubscribe(failed);
        if (!ended)
            return std::string("no_internet");
        return *outcome;
    }

    // Waits for the outcome of an account creation; the reason word of a failure.
    std::optional<std::string> AwaitSignUp() {
        std::optional<std::optional<std::string>> outcome;
        engine::EventToken ok = FirebaseManager::OnSignUpSuccess.Subscribe([&] {
            outcome = std::optional<std::string>();
            firebase_->SetEnabled(false);
        });
        engine::EventToken failed = FirebaseManager::OnSignUpFailure.Subscribe(
            [&](const std::string& reason, const std::string&, const std::string&) {
                outcome = std::optional<std::string>(reason);
            });
        const bool ended = RunUntil([&] { return outcome.has_value(); });
        FirebaseManager::OnSignUpSuccess.Unsubscribe(ok);
        FirebaseManager::OnSignUpFailure.Unsubscribe(failed);
        if (!ended)
            return std::string("no_internet");
        return *outcome;
    }

    // Runs one call of the client or the manager that reports through a callback.
    AuthTaskResult Await(const std::function<void(AuthServiceClient::Callback)>& call) {
        std::optional<AuthTaskResult> result;
        call([&](const AuthTaskResult& r) { result = r; });
        if (!RunUntil([&] { return result.has_value(); }))
            return AuthTaskResult::Failure("A network error has occurred: no reply in time.");
        return *result;
    }

    FirebaseManager& Firebase() { return *firebase_; }
    AuthServiceClient& Client() { return *client_; }

  private:
    AuthSession(std::unique_ptr<engine::SqlitePrefs> store, engine::StorageKeys keys,
                const AuthServiceSettings& auth)
        : store_(std::move(store)), keys_(std::move(keys)) {
        prefs_ = std::make_unique<ProtectedPreferences>(*store_, keys_);
        user_ = std::make_unique<UserAccountData>(*prefs_);
        client_ = std::make_unique<AuthServiceClient>(engine_, http_, auth);
        engine::GameObject& object = engine_.GetScene().CreateObject("FirebaseManager");
        firebase_ = &object.AddComponent<FirebaseManager>();
        firebase_->SetAuthClient(client_.get());
        firebase_->SetUserData(user_.get());
        firebase_->SetPreferences(prefs_.get());
    }

    engine::SystemClock clock_;
    engine::Engine engine_{clock_};
    engine::HeadlessRunner runner_{engine_, 1.0 / 60.0};
    engine::CurlHttpTransport transport_;
    engine::Http http_{engine_, transport_};
    std::unique_ptr<engine::SqlitePrefs> store_;
    engine::StorageKeys keys_;
    std::unique_ptr<ProtectedPreferences> prefs_;
    std::unique_ptr<UserAccountData> user_;
    std::unique_ptr<AuthServiceClient> client_;
    FirebaseManager* firebase_ = nullptr;
};

// Takes "--name VALUE" or "--name=VALUE" out of the arguments; the last one wins.
bool TakeOption(std::vector<std::string>& args, std::string_view name, std::string& value,
                std::string& problem) {
    bool found = false;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == name) {
            if (i + 1 >= args.size()) {
                problem = std::string(name) + " needs a value";
                return false;
            }
            value = args[++i];
            found = true;
        } else if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
            value = arg.substr(name.size() + 1);
            found = true;
        } else {
            rest.push_back(arg);
        }
    }
    args = std::move(rest);
    return found;
}

// The scheme, host and port of a URL ("http://127.0.0.1:8787"), for messages.
std::string OriginOf(std::string_view url) {
    const size_t scheme = url.find("://");
    const size_t path = url.find('/', scheme == std::string_view::npos ? 0 : scheme + 3);
    return std::string(url.substr(0, path));
}

bool IsLoopback(std::string_view origin) {
    return origin.find("://127.") != std::string_view::npos ||
           origin.find("://localhost") != std::string_view::npos ||
           origin.find("://[::1]") != std::string_view::npos;
}

// The first line of a stream, without its line end.
std::string FirstLine(std::istream& in) {
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// Asks for the password on the terminal with the echo switched off; nothing when standard
// input is not a terminal.
std::optional<std::string> PromptForPassword(std::ostream& err) {
    if (isatty(STDIN_FILENO) == 0)
        return std::nullopt;
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0)
        return std::nullopt;
    termios silent = saved;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    err << "Password: " << std::flush;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    std::string password = FirstLine(std::cin);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    err << '\n';
    return password;
}

// What every auth command shares: the settings, its options and one line of outcome.
class AuthCommand {
  public:
    AuthCommand(std::vector<std::string>& args, const KavoTool::Context& context, std::string name)
        : args_(args), context_(context), name_("auth " + std::move(name)) {}

    // Reads the installation settings (taking their flags out of the arguments), then the
    // command's own options; false, with the problem reported, when any does not read.
    bool Prepare(const std::vector<std::string_view>& required, bool withPassword = false) {
        auto platform = ToolSettings::Load(args_, context_);
        if (!platform)
            return Fail(platform.Error());
        platform_ = platform.Value();
        if (withPassword && !TakePassword())
            return false;
        for (std::string_view option : required) {
            std::string value, problem;
            if (!TakeOption(args_, option, value, problem))
                return Fail(problem.empty() ? std::string(option) + " is required" : problem);
            if (value.empty())
                return Fail(std::string(option) + " must not be empty");
            values_.push_back(std::move(value));
        }
        ToolSettings::DropOptionsEnd(args_);
        if (!args_.empty())
            return Fail("unexpected argument \"" + args_[0] + "\"");
        if (platform_.data_dir.empty())
            return Fail("no data folder: give --data-dir DIR or set KAVO_DATA_DIR (or HOME)");
        auto auth = AuthServiceSettings::From(platform_);
        if (!auth)
            return Fail(auth.Error());
        authOrigin_ = OriginOf(auth.Value().identityUrl);
        session_ = AuthSession::Open(platform_, auth.Value(), context_.err, name_);
        if (!session_)
            return false;
        if (!session_->Ready())
            return Fail("the auth service client did not become ready");
        return true;
    }

    const std::string& Value(size_t index) const { return values_.at(index); }
    const std::string& Password() const { return password_; }
    AuthSession& Session() { return *session_; }

    int Ok() {
        const AuthUser* user = session_->Client().CurrentUser();
        context_.out << "ok uid=" << (user != nullptr ? user->userId : std::string())
                     << " verified=" << (user != nullptr && user->emailVerified ? "true" : "false")
                     << '\n';
        return 0;
    }
    int Failed(std::string_view reason) {
        context_.out << "failed " << reason << '\n';
        if (reason == PlatformConstants::FIREBASE_NO_INTERNET) {
            context_.err << "kavo " << name_ << ": the identity service at " << authOrigin_
                         << " did not answer in time or failed (no connection, a time-out or "
                            "a server error)";
            if (IsLoopback(authOrigin_))
                context_.err << "; is the devserver running? Start one with: make devserver";
            context_.err << '\n';
        }
        return 1;
    }
    // The outcome of a call that reports a result, its failure read with the sign-in table.
    int Outcome(const AuthTaskResult& result) {
        if (result.IsCompleted())
            return Ok();
        return Failed(FirebaseManager::SignInFailureReason(
            result.IsCancelled() ? std::string_view("cancelled") : result.error));
    }
    int UsageStatus() const { return usage_; }

  private:
    // The password: --password P, else --password-file FILE ("-": standard input), else a
    // prompt without echo on an interactive terminal.
    bool TakePassword() {
        std::string inline_, file, problem;
        const bool given = TakeOption(args_, "--password", inline_, problem);
        if (!problem.empty())
            return Fail(problem);
        const bool fromFile = TakeOption(args_, "--password-file", file, problem);
        if (!problem.empty())
            return Fail(problem);
        if (given && fromFile)
            return Fail("give --password or --password-file, not both");
        if (given) {
            password_ = inline_;
        } else if (fromFile && file == "-") {
            password_ = FirstLine(context_.in != nullptr ? *context_.in : std::cin);
        } else if (fromFile) {
            std::ifstream in(file);
            if (!in)
                return Fail("cannot read the password file " + file);
            password_ = FirstLine(in);
        } else if (std::optional<std::string> typed =
                       context_.in == nullptr ? PromptForPassword(context_.err) : std::nullopt) {
            password_ = std::move(*typed);
        } else {
            return Fail(
                "--password-file FILE is required (- reads standard input) when standard input "
                "is not a terminal to be asked on");
        }
        if (password_.empty())
            return Fail("the password must not be empty");
        return true;
    }

    bool Fail(const std::string& why) {
        context_.err << "kavo " << name_ << ": " << why << '\n';
        return false;
    }

    std::vector<std::string>& args_;
    const KavoTool::Context& context_;
    std::string name_;
    PlatformSettings platform_;
    std::vector<std::string> values_;
    std::string password_;
    std::string authOrigin_;
    std::unique_ptr<AuthSession> session_;
    int usage_ = 2;
};

int SignUp(std::vector<std::string>& args, const KavoTool::Context& context) {
    AuthCommand command(args, context, "signup");
    if (!command.Prepare({"--email"}, /*withPassword*/ true))
        return command.UsageStatus();
    command.Session().Firebase().createUserAccount(command.Value(0), command.Password());
    std::optional<std::string> failure = command.Session().AwaitSignUp();
    return failure ? command.Failed(*failure) : command.Ok();
}

int SignIn(std::vector<std::string>& args, const KavoTool::Context& context) {
    AuthCommand command(args, context, "signin");
    if (!command.Prepare({"--email"}, /*withPassword*/ true))
        return command.UsageStatus();
    command.Session().Firebase().signInUser(command.Value(0), command.Password());
    std::optional<std::string> failure = command.Session().AwaitSignIn();
    return failure ? command.Failed(*failure) : command.Ok();
}

int Refresh(std::vector<std::string>& args, const KavoTool::Context& context) {
    AuthCommand command(args, context, "refresh");
    if (!command.Prepare({}))
        return command.UsageStatus();
    std::optional<std::string> failure = command.Session().RestoreStoredSession();
    return failure ? command.Failed(*failure) : command.Ok();
}

int Lookup(std::vector<std::string>& args, const KavoTool::Context& context) {
    AuthCommand command(args, context, "lookup");
    if (!command.Prepare({}))
        return command.UsageStatus();
    if (std::optional<std::string> failure = command.Session().RestoreStoredSession())
        return command.Failed(*failure);
    AuthSession& session = command.Session();
    return command.Outcome(
        session.Await([&](AuthServiceClient::Callback done) { session.Client().Reload(done); }));
}

int SendVerification(std::vector<std::string>& args, const KavoTool::Context& context) {
    AuthCommand command(args, context, "send-verification");
    if (!command.Prepare({}))
        return command.UsageStatus();
    if (std::optional<std::string> failure = command.Session().RestoreStoredSession())
        return command.Failed(*failure);
    AuthSession& session = command.Session();
    AuthTaskResult result = session.Await(
        [&](AuthServiceClient::Callback done) { session.Firebase().SendVerficationEmail(done); });
    // The game's record that this address had its e-mail on this device.
    if (result.IsCompleted())
        session.Firebase().RecordVerficationEmailSent();
    return command.Outcome(result);
}

int Reset(std::vector<std::string>& args, const KavoTool::Context& context) {
    AuthCommand command(args, context, "reset");
    if (!command.Prepare({"--email"}))
        return command.UsageStatus();
    AuthSession& session = command.Session();
    return command.Outcome(session.Await([&](AuthServiceClient::Callback done) {
        session.Firebase().SendForgotPasswordEmail(command.Value(0), done);
    }));
}

}  // namespace

void AddAuthCommands(KavoTool& tool) {
    constexpr std::string_view kCommon = "[--auth-url U] [--api-key K] [--data-dir DIR]";
    constexpr std::string_view kAccount =
        "--email E [--password-file FILE|-] [--auth-url U] [--api-key K] [--data-dir DIR]";
    tool.Add({{"auth", "signup"},
              kAccount,
              "creates an account on the identity service and stores its session in the data "
              "folder; prints \"ok uid=<id> verified=<bool>\" or \"failed <reason>\"",
              SignUp});
    tool.Add({{"auth", "signin"},
              kAccount,
              "signs in and stores the session (never the password) in the data folder; the "
              "password comes from the file (- is standard input), else is asked for without "
              "echo on a terminal (--password P also works, but shows it to every user of the "
              "machine)",
              SignIn});
    tool.Add({{"auth", "refresh"},
              kCommon,
              "signs the stored session in again with its refresh token, as the game's "
              "automatic sign-in does",
              Refresh});
    tool.Add({{"auth", "lookup"},
              kCommon,
              "renews the stored session and looks the account up (id and verified flag)",
              Lookup});
    tool.Add({{"auth", "send-verification"},
              kCommon,
              "renews the stored session and sends its address the verification e-mail",
              SendVerification});
    tool.Add({{"auth", "reset"},
              "--email E [--auth-url U] [--api-key K] [--data-dir DIR]",
              "sends the address the password-reset e-mail",
              Reset});
}

}  // namespace kavo

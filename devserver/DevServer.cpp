/*
 * Builds a development HTTP(S) server from its settings and runs it. The constructor checks the
 * settings, opens and seeds the database, binds the port, creates the services in dependency order
 * and last registers their routes. Everything lives in one heap-allocated Parts object, which the
 * HTTP handlers, callbacks and ticker thread capture by reference, so it must outlive them.
 * Start() launches the HTTP server and the ticker, which handles due pot and ledger work and
 * checkpoints the database about four times a second. Stop() ends both threads of activity and
 * then folds the write-ahead log into the database file; the destructor calls it too.
 */
#include "devserver/DevServer.h"

#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "devserver/AccessLog.h"
#include "devserver/AccountDeletion.h"
#include "devserver/AuthService.h"
#include "devserver/BearerAuthenticator.h"
#include "devserver/ConversionService.h"
#include "devserver/CreditService.h"
#include "devserver/Crypto.h"
#include "devserver/DatabaseSchema.h"
#include "devserver/DevClock.h"
#include "devserver/DevControls.h"
#include "devserver/DevState.h"
#include "devserver/HttpServer.h"
#include "devserver/IdTokenIssuer.h"
#include "devserver/InfoService.h"
#include "devserver/IotaLedgerSimulator.h"
#include "devserver/MessageCatalogue.h"
#include "devserver/PasswordHasher.h"
#include "devserver/PayoutService.h"
#include "devserver/PotKeeper.h"
#include "devserver/ProductCatalogue.h"
#include "devserver/RateTable.h"
#include "devserver/ReferralService.h"
#include "devserver/Router.h"
#include "devserver/SeedFile.h"
#include "devserver/SharedDatabase.h"
#include "devserver/SignInThrottle.h"
#include "devserver/SignatureVerifier.h"
#include "devserver/SqliteTransaction.h"
#include "devserver/StreakService.h"
#include "devserver/TlsCertificate.h"
#include "devserver/TransactionStore.h"
#include "devserver/UserProfileService.h"
#include "devserver/UserStore.h"

namespace devserver {

namespace fs = std::filesystem;

namespace {

// The default environment lookup. An unset variable gives nullopt while a variable set to nothing
// gives an empty string, and callers treat the two differently. The text is copied because the
// buffer getenv returns may change later.
std::optional<std::string> SystemEnv(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

// "scheme://authority" of a URL (any path dropped).
std::string OriginOf(const std::string& url) {
    auto scheme = url.find("://");
    auto slash = url.find('/', scheme + 3);
    return slash == std::string::npos ? url : url.substr(0, slash);
}

// Turns a bind address into a host a client can connect to. The wildcard addresses become
// loopback, since they name no single host, and an IPv6 literal gets the brackets a URL needs to
// tell its colons from the port's: "::1" becomes "[::1]".
std::string HostForUrl(const std::string& bind) {
    if (bind == "0.0.0.0" || bind.empty())
        return "127.0.0.1";
    if (bind == "::")
        return "[::1]";
    if (bind.find(':') != std::string::npos)
        return "[" + bind + "]";
    return bind;
}

// The key is kept in the meta table, so tokens issued before a restart can still be checked with
// the same key after it. It is made once, from 32 random bytes written as hex. The schema must
// have been applied before this is called.
std::string LoadOrMakeTokenKey(SqliteDatabase& db) {
    if (auto key = db.Prepare("SELECT value FROM meta WHERE key = 'id_token_key'").OneText()) {
        return *key;
    }
    const std::string key = Crypto::HexLower(Crypto::RandomBytes(32));
    db.Prepare("INSERT INTO meta (key, value) VALUES ('id_token_key', ?1)").BindAll(key).Run();
    return key;
}

}  // namespace

// Everything the server is made of, in construction order (members are destroyed in the
// reverse order, so the HTTP server goes before what its handlers use).
struct DevServer::Parts {
    // Declared first because the initialisers of the log, the messages, the seed, the database and
    // the throttle read it.
    DevServerSettings settings;
    std::string dataDir;
    std::string certFile;
    std::string keyFile;
    AccessLog log;
    MessageCatalogue messages;
    SeedData seed;
    SharedDatabase db;
    // A second connection that only the ticker uses: it copies the write-ahead log into the
    // database file off the request path, so no request waits for that (and its disk sync).
    SqliteDatabase checkpointer;
    // The optional members can't be made in the initialiser list: they need the schema, the seeded
    // rows, the bound port or each other. The DevServer constructor fills them with emplace. Their
    // declaration order still matters for destruction, so a new service belongs after the ones it
    // refers to.
    std::optional<ProductCatalogue> products;
    DevClock clock;
    std::optional<DevState> state;
    std::optional<IdTokenIssuer> tokens;
    PasswordHasher hasher;
    SignInThrottle throttle;
    std::optional<UserStore> users;
    std::optional<TransactionStore> transactions;
    std::optional<RateTable> rates;
    std::optional<ConversionService> conversions;
    std::optional<PotKeeper> pot;
    std::optional<StreakService> streaks;
    std::optional<ReferralService> referrals;
    std::optional<CreditService> credits;
    std::optional<PayoutService> payouts;
    std::optional<IotaLedgerSimulator> ledger;
    std::optional<UserProfileService> profile;
    std::optional<AccountDeletion> deletion;
    std::optional<InfoService> info;
    std::optional<AuthService> auth;
    std::optional<DevControls> devControls;
    std::optional<SignatureVerifier> signature;
    std::optional<BearerAuthenticator> bearer;
    std::optional<Router> router;
    std::unique_ptr<HttpServer> http;
    // The port really bound, which differs from the setting when that is 0.
    int port = 0;
    std::string origin;

    std::thread ticker;
    // Guards `stopping` between Stop() and the ticker; the database has its own lock.
    std::mutex tickMutex;
    std::condition_variable tickWake;
    bool stopping = false;
    // Makes a second Start() and a repeated Stop() do nothing.
    bool started = false;

    // Runs the steps that need no other service. A messages or seed file that can't be loaded ends
    // construction here, before the database is opened. Both connections must name the same file,
    // or the checkpointer would work on the wrong log.
    Parts(DevServerSettings s, std::string dir)
        : settings(std::move(s)),
          dataDir(std::move(dir)),
          log(settings.accessLog),
          messages(MessageCatalogue::FromFile(settings.messagesFile)),
          seed(SeedFile::Load(settings.seedFile)),
          db((fs::path(dataDir) / "devserver.sqlite3").string(), settings.fullSync),
          checkpointer((fs::path(dataDir) / "devserver.sqlite3").string(), settings.fullSync),
          hasher(settings.passwordHashIterations),
          throttle(settings.signInMaxFailures,
                   static_cast<int64_t>(settings.signInFailureWindowSeconds) * 1000) {}

    // One round of background work. The pot and the ledger run under the shared database lock, so
    // they can't interleave with others that take it, and both see the same `now`. The checkpoint
    // comes after the lock is released and uses its own connection. PASSIVE copies what it can
    // without waiting for readers or writers; what is left waits for a later round.
    void Tick() {
        db.Locked([&](SqliteDatabase&) {
            const int64_t now = clock.NowMillis();
            pot->RollOverIfDue(now);
            ledger->ProcessDue(now);
        });
        checkpointer.Exec("PRAGMA wal_checkpoint(PASSIVE)");
    }
};

DevServer::DevServer(DevServerSettings settings) : DevServer(std::move(settings), SystemEnv) {}

// The lookup is a parameter so that a caller can supply an environment of its own. It is used here
// only to find the data folder; the other settings arrive already resolved.
DevServer::DevServer(DevServerSettings settings, const DevServerSettings::EnvLookup& env) {
    settings.Validate();
    const std::string dataDir = settings.EffectiveDataDir(env);
    std::error_code ec;
    // With an error code the call doesn't throw, and a folder that already exists is no error.
    fs::create_directories(dataDir, ec);
    if (ec) {
        throw std::runtime_error("cannot create the data folder " + dataDir + ": " + ec.message());
    }
    ::chmod(dataDir.c_str(), 0700);
    // The settings are moved into Parts, so from here on they must be read through `s` and no
    // longer through the parameter.
    parts_ = std::make_unique<Parts>(std::move(settings), dataDir);
    Parts& p = *parts_;
    const DevServerSettings& s = p.settings;
    SqliteDatabase& db = p.db.Unguarded();   // nothing else runs yet
    // This stops commits on this connection from checkpointing by themselves. Without the ticker's
    // checkpoints the write-ahead log would keep growing.
    db.Exec("PRAGMA wal_autocheckpoint=0");  // the ticker checkpoints instead

    // The order counts: the tables must exist before the seed's products are written, and the
    // catalogue is loaded from those rows.
    DatabaseSchema::Apply(db);
    SeedFile::ApplyProducts(p.seed, db);
    p.products.emplace(ProductCatalogue::Load(db));

    DevState::Initial initial;
    initial.earningActive = p.seed.creditEarningActive;
    try {
        initial.earningMessage = p.messages.Text(p.seed.systemMessage);
    } catch (const std::out_of_range&) {
        // An unknown message name is a mistake in the seed, so the lookup error is turned into one
        // that names the seed entry.
        throw std::invalid_argument("seed: systemStatus names the unknown message " +
                                    p.seed.systemMessage);
    }
    initial.rateBaseKavoUsd = s.rateBaseKavoUsd;
    initial.rateBaseIotaUsd = s.rateBaseIotaUsd;
    initial.tokenLifetimeSeconds = s.tokenLifetimeSeconds;
    initial.deviceBinding = s.deviceBinding;
    p.state.emplace(db, p.clock, initial);
    p.tokens.emplace(LoadOrMakeTokenKey(db), s.authProject);

    // The HTTP(S) server, bound now so that the port (and with it the origin the digest
    // covers) is known before the services are made.
    if (s.https) {
        p.certFile =
            s.certFile.empty() ? (fs::path(dataDir) / "tls-cert.pem").string() : s.certFile;
        p.keyFile = s.keyFile.empty() ? (fs::path(dataDir) / "tls-key.pem").string() : s.keyFile;
        // Validate() requires both files or neither, so an empty certFile means that the key is
        // ours to make as well. Files named in the settings are left alone.
        if (s.certFile.empty()) {
            TlsCertificate::EnsureSelfSigned(p.certFile, p.keyFile);
        }
    }
    HttpLimits limits;
    limits.maxBodyBytes = s.maxBodyBytes;
    limits.maxHeaderBytes = s.maxHeaderBytes;
    limits.maxHeaderCount = s.maxHeaderCount;
    limits.maxLineBytes = s.maxLineBytes;
    limits.idleMillis = s.idleTimeoutSeconds * 1000;
    limits.requestMillis = s.requestTimeoutSeconds * 1000;
    limits.maxConnections = s.maxConnections;
    limits.maxConnectionsPerAddress = s.maxConnectionsPerAddress;
    limits.ioThreads = s.ioThreads;
    limits.workerThreads = s.threads;
    // The router is made below, before anything is served.
    HttpServer::Handlers handlers{
        [&p](const HttpRequest& request) { return p.router->Serve(request); },
        [&p](int status, const HttpRequest& request) { return p.router->Refuse(status, request); }};
    // For plain HTTP both file names are still empty here. The handlers look up p.router when a
    // request arrives, which is why the server can be made before the router.
    p.http = std::make_unique<HttpServer>(limits, std::move(handlers), p.certFile, p.keyFile);
    try {
        p.port = p.http->Bind(s.bindAddress, s.port);
    } catch (const std::exception& e) {
        // The hint is added only for a fixed port, where a clash is likely; port 0 lets the system
        // choose a free one.
        throw std::runtime_error(std::string(e.what()) +
                                 (s.port != 0 ? " (is another devserver running?)" : ""));
    }
    p.origin = !s.publicBaseUrl.empty()
                   ? OriginOf(s.publicBaseUrl)
                   : std::string(s.https ? "https://" : "http://") + HostForUrl(s.bindAddress) +
                         ":" + std::to_string(p.port);
    const std::string iconBase = p.origin + "/static/icons/";

    // Each emplace dereferences services made above it, so these lines can't be reordered freely:
    // dereferencing an optional that is still empty is undefined behaviour.
    p.users.emplace(db);
    p.transactions.emplace(db);
    p.rates.emplace(*p.state);
    p.conversions.emplace(db, *p.users, *p.transactions, *p.rates, p.messages);
    p.pot.emplace(db, *p.users, *p.conversions, *p.rates, s.potPeriodSeconds * 1000,
                  p.clock.NowMillis());
    p.streaks.emplace(db, *p.users, *p.products, p.seed.streakRewards, iconBase);
    // StreakService calls this around a claim's commit, with `committed` telling which side. The
    // call returns at once unless a hold for that side was set through the dev controls.
    p.streaks->SetClaimStop([&p](bool committed) {
        using Hold = DevState::ClaimHold;
        if (!p.state->TakeClaimHold(committed ? Hold::AfterCommit : Hold::BeforeCommit)) {
            return;
        }
        // The note tells a test that the claim has arrived and where it stands; the test kills
        // the server now. Left alone, the claim goes on once the hold has run out.
        p.log.Note(DevClock::RealNowMillis(), committed ? "streak claim held after its commit"
                                                        : "streak claim held before its commit");
        std::this_thread::sleep_for(std::chrono::seconds(30));
    });
    p.referrals.emplace(db, *p.users, p.seed.userWasReferred, p.seed.userReferredOthers);
    p.credits.emplace(db, *p.users, *p.streaks, *p.referrals, *p.state, p.messages,
                      p.seed.userWasReferred, p.seed.userReferredOthers);
    p.payouts.emplace(
        db, *p.users, *p.transactions, p.messages,
        PayoutService::Limits{p.seed.usdMinWithdraw, p.seed.iotaMinWithdraw, s.ledgerDelayMillis});
    p.ledger.emplace(db, *p.users, *p.transactions, *p.state, p.origin + "/dev/ledger/");
    p.profile.emplace(db, *p.users, *p.transactions);
    p.deletion.emplace(db, *p.users, static_cast<int64_t>(s.captchaLifetimeSeconds) * 1000);
    p.info.emplace(db, *p.products, *p.pot, *p.state, s.iconsDir, iconBase);
    p.auth.emplace(AuthService::Config{s.apiKey, s.authProject, p.origin, s.passwordMinLength,
                                       s.oobCodeLifetimeSeconds},
                   p.db, *p.state, *p.tokens, p.hasher, p.throttle, p.clock);
    // An account can be verified before it has a user row; then there is nothing to check yet.
    p.auth->SetOnVerified([&p](SqliteDatabase&, const std::string& uid) {
        // Verification may complete a referral that waited for it.
        if (auto user = p.users->FindByUid(uid)) {
            p.referrals->CheckCompletion(*user);
        }
    });
    p.devControls.emplace(DevControls::Parts{db, *p.state, p.clock, *p.pot, *p.auth, p.hasher,
                                             *p.users, *p.transactions, p.messages});
    p.signature.emplace(s.digestSecret, p.origin, s.timestampWindowSeconds, *p.products, p.clock);
    p.bearer.emplace(*p.tokens, db, *p.users, *p.state, p.clock);

    // The seed's test accounts, when their addresses are new.
    for (const auto& account : p.seed.accounts) {
        const std::string email = AuthService::NormaliseEmail(account.email);
        // Accounts that already exist are skipped, so a restart doesn't reset their balances to
        // the seed's. The address is normalised first so that the lookup compares the same form
        // that is stored below.
        if (db.Prepare("SELECT 1 FROM auth_users WHERE email = ?1").BindAll(email).OneInt()) {
            continue;
        }
        // The auth account and its user row are committed together. With only the first stored,
        // the next start would find the address and never set the balances.
        SqliteTransaction tx(db);
        const int64_t now = p.clock.NowMillis();
        const std::string uid = p.auth->CreateAccount(db, email, p.hasher.Hash(account.password),
                                                      account.verified, now);
        // The first product in the catalogue becomes the new user's, so the catalogue must not be
        // empty when the seed has accounts.
        UserRow user = p.users->GetOrCreate(uid, p.products->All().front().id, now);
        user.currentCredit = account.currentCredit;
        user.cashMicros = account.cashMicros;
        user.iotaBalance = account.iotaBalance;
        user.iotaAddress = account.iotaAddress;
        user.defaultCurrency = account.defaultCurrency;
        p.users->Save(user);
        tx.Commit();
    }

    // The router also gets the pot's rollover, so it doesn't depend on the ticker alone. The dev
    // controls are registered below whatever the setting says; the router receives s.devControls
    // among its guards.
    p.router.emplace(
        p.log, p.clock,
        Router::Guards{*p.signature, *p.bearer, p.db, p.messages,
                       [&p](int64_t now) { p.pot->RollOverIfDue(now); }, s.devControls});
    p.profile->Register(*p.router);
    p.credits->Register(*p.router);
    p.conversions->Register(*p.router);
    p.payouts->Register(*p.router);
    p.streaks->Register(*p.router);
    p.referrals->Register(*p.router);
    p.deletion->Register(*p.router);
    p.info->Register(*p.router);
    p.auth->Register(*p.router);
    p.devControls->Register(*p.router);
}

DevServer::~DevServer() {
    Stop();
}

void DevServer::Start() {
    Parts& p = *parts_;
    if (p.started) {
        return;
    }
    p.started = true;
    p.http->Start();
    // The mutex is released during Tick(), so Stop() can set the flag while a round is running. An
    // error is logged and the next round tries again. The wait checks `stopping` under the lock,
    // so a wake-up sent between two rounds isn't missed and Stop() needn't sit out the 250 ms.
    p.ticker = std::thread([&p] {
        std::unique_lock<std::mutex> lock(p.tickMutex);
        while (!p.stopping) {
            lock.unlock();
            try {
                p.Tick();
            } catch (const std::exception& e) {
                p.log.Note(DevClock::RealNowMillis(), std::string("ticker: ") + e.what());
            }
            lock.lock();
            p.tickWake.wait_for(lock, std::chrono::milliseconds(250), [&p] { return p.stopping; });
        }
    });
    // The socket listens since Bind(), so a caller may connect at once.
    if (!p.settings.portFile.empty()) {
        // Written after the HTTP server has started, so a script that waits for this file can read
        // the port and connect. The temporary stream closes at the end of the statement, which
        // flushes the line.
        std::ofstream(p.settings.portFile) << p.port << "\n";
    }
    p.log.Note(DevClock::RealNowMillis(),
               "listening on " + p.origin + " (data in " + p.dataDir + ")");
}

void DevServer::Stop() {
    if (!parts_ || !parts_->started) {
        return;
    }
    Parts& p = *parts_;
    {
        // The flag is set under the mutex so that the ticker can't test it, miss the change and
        // then go to sleep.
        std::lock_guard<std::mutex> lock(p.tickMutex);
        p.stopping = true;
    }
    p.tickWake.notify_all();
    // The HTTP server and the ticker both end before the last checkpoint, because TRUNCATE needs
    // the log free of other readers and writers to empty it.
    p.http->Stop();
    if (p.ticker.joinable())
        p.ticker.join();
    try {
        p.checkpointer.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    } catch (const std::exception&) {
        // Nothing is lost: the log is replayed at the next start.
    }
    p.started = false;
}

int DevServer::Port() const {
    return parts_->port;
}
const std::string& DevServer::Origin() const {
    return parts_->origin;
}
const std::string& DevServer::DataDir() const {
    return parts_->dataDir;
}
const std::string& DevServer::CertificateFile() const {
    return parts_->certFile;
}

}  // namespace devserver

/*
 * Runs the devserver program as a child process and lets a test look at it from two sides: over
 * HTTP, and through the files in its data folder. Start forks and executes the program, then polls
 * a port file for the port that Origin and the HTTP helpers use from then on. The query methods
 * open the SQLite file anew on each call, so they read what is stored there instead of asking the
 * process. Lookups of account rows by email go through auth_users and users, which share a uid.
 * Before the first successful Start the port is 0, so HTTP calls have to come after it.
 */
#include "DevServerProcess.h"

#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "engine/services/SqliteDatabase.h"

namespace testsupport {
namespace {

// Throws when the open fails, so that a test cannot mistake an unusable database for an account
// without rows.
engine::SqliteDatabase OpenDatabase(const std::string& dataDir) {
    auto db = engine::SqliteDatabase::Open(dataDir + "/devserver.sqlite3");
    if (!db)
        throw std::runtime_error("the devserver's database does not open: " + db.Error());
    return std::move(db).Value();
}

// A query that does not fit the schema throws with the database's message instead of looking like
// an empty result. Callers declare the database before the statement, so the statement is
// destroyed first, while its connection still exists.
engine::SqliteStatement Prepare(engine::SqliteDatabase& db, const char* sql) {
    auto statement = db.Prepare(sql);
    if (!statement)
        throw std::runtime_error(std::string("bad query: ") + statement.Error());
    return std::move(statement).Value();
}

}  // namespace

// The two file paths are built from dataDir_, not from the parameter, which has been moved from by
// then. This relies on dataDir_ being declared before them in the class.
DevServerProcess::DevServerProcess(std::string dataDir)
    : dataDir_(std::move(dataDir)),
      portFile_(dataDir_ + "/port.txt"),
      accessLog_(dataDir_ + "/access.log") {}

DevServerProcess::~DevServerProcess() {
    Kill();
}

bool DevServerProcess::Start() {
    // Running looks only at pid_, which stays set after a successful start until Kill clears it. A
    // restart therefore goes through Kill first.
    if (Running())
        return true;
    // A port file left by an earlier run would be read in the first poll, before the new child
    // listens.
    std::remove(portFile_.c_str());
    // The first start passes 0 and learns the real port from the file. A later start passes that
    // number again, so origins handed out earlier stay valid.
    const std::string port = std::to_string(port_);
    const std::string output = dataDir_ + "/program.log";
    pid_ = fork();
    if (pid_ == 0) {
        // O_APPEND keeps the output of earlier runs, so the log spans restarts on the same folder.
        int out = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        dup2(out, 1);
        dup2(out, 2);
        // With /dev/null as its standard input the child reads end of file and cannot take input
        // from the test's terminal.
        int none = open("/dev/null", O_RDONLY);
        dup2(none, 0);
        // execl returns only when it fails. Its variable argument list has to end in a null
        // pointer of type char*, hence the cast.
        execl(KAVO_DEVSERVER_PROGRAM, KAVO_DEVSERVER_PROGRAM, "--data-dir", dataDir_.c_str(),
              "--port", port.c_str(), "--port-file", portFile_.c_str(), "--pbkdf2-iterations",
              "1000", "--access-log", accessLog_.c_str(), "--threads", "4",
              static_cast<char*>(nullptr));
        // _exit skips the exit handlers and the stdio buffers that fork copied from the test
        // process. The parent sees the ended child in waitpid below and Start returns false.
        _exit(127);
    }
    // The program writes the port file once it listens.
    for (int i = 0; i < 400; ++i) {
        // 400 rounds of 25 ms give the program about 10 seconds to come up.
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::ifstream in(portFile_);
        int bound = 0;
        // A file that is missing or still empty fails the extraction, and the next round tries
        // again.
        if (in >> bound && bound > 0) {
            port_ = bound;
            return true;
        }
        int status = 0;
        // With WNOHANG the call returns 0 while the child runs and its pid once it has ended. The
        // child is reaped by that, so pid_ is reset: the system may give the number to another
        // process, which Kill must not hit.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
    }
    // The child is alive but named no port in time. Ending it keeps Running false after a failed
    // start.
    Kill();
    return false;
}

void DevServerProcess::Kill() {
    // A pid of 0 or -1 would make kill signal a whole group of processes.
    if (pid_ <= 0)
        return;
    kill(pid_, SIGKILL);
    int status = 0;
    // Waits until the process is really gone, which leaves no zombie and frees its port and file
    // locks before a following Start.
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

int DevServerProcess::PostJson(const std::string& path, const std::string& body) const {
    httplib::Client client(Origin());
    auto reply = client.Post(path, body, "application/json");
    return reply ? reply->status : 0;
}

// An empty string can mean no reply, a status other than 200, or a 200 with an empty body.
std::string DevServerProcess::GetText(const std::string& pathAndQuery) const {
    httplib::Client client(Origin());
    auto reply = client.Get(pathAndQuery);
    return reply && reply->status == 200 ? reply->body : std::string();
}

std::string DevServerProcess::DeletionCode(const std::string& email) const {
    engine::SqliteDatabase db = OpenDatabase(dataDir_);
    engine::SqliteStatement query =
        Prepare(db,
                "SELECT d.code FROM deletion_codes d JOIN users u ON u.user_id = d.user_id "
                "JOIN auth_users a ON a.uid = u.uid WHERE a.email = ?");
    // Parameters count from 1, while the result columns below count from 0.
    query.Bind(1, email);
    return query.Step() == SQLITE_ROW ? std::string(query.ColumnText(0)) : std::string();
}

// A log that does not exist yet gives an empty list.
std::vector<std::string> DevServerProcess::AccessLog() const {
    std::vector<std::string> lines;
    std::ifstream in(accessLog_);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

int DevServerProcess::CountRequests(const std::string& method, const std::string& path,
                                    int status) const {
    // Matches the log's text as written, so the order of the members and the lack of spaces
    // matter. For GET, /v1/me and 200 it looks for "method":"GET","path":"/v1/me","status":200,
    // and the quote after the path keeps /v1/me2 from matching.
    const std::string wanted = "\"method\":\"" + method + "\",\"path\":\"" + path +
                               "\",\"status\":" + std::to_string(status) + ",";
    int count = 0;
    for (const std::string& line : AccessLog())
        count += line.find(wanted) != std::string::npos ? 1 : 0;
    return count;
}

std::vector<DevServerProcess::Credit> DevServerProcess::CreditsOfGamePlay(
    const std::string& gamePlayId) const {
    engine::SqliteDatabase db = OpenDatabase(dataDir_);
    // Sorting by event name gives a fixed order to compare with, whatever order the rows were
    // inserted in.
    engine::SqliteStatement query = Prepare(
        db, "SELECT event_name, amount FROM credits WHERE game_play_id = ? ORDER BY event_name");
    query.Bind(1, gamePlayId);
    std::vector<Credit> credits;
    while (query.Step() == SQLITE_ROW)
        credits.push_back({std::string(query.ColumnText(0)), query.ColumnInt(1)});
    return credits;
}

int64_t DevServerProcess::CurrentCredit(const std::string& email) const {
    engine::SqliteDatabase db = OpenDatabase(dataDir_);
    engine::SqliteStatement query =
        Prepare(db,
                "SELECT u.current_credit FROM users u JOIN auth_users a ON a.uid = u.uid "
                "WHERE a.email = ?");
    query.Bind(1, email);
    // 0 is a possible balance, so a missing account needs a value of its own.
    return query.Step() == SQLITE_ROW ? query.ColumnInt(0) : -1;
}

std::vector<std::string> DevServerProcess::CreditedGamePlays(const std::string& email) const {
    engine::SqliteDatabase db = OpenDatabase(dataDir_);
    // A game play can have several credit rows, which the grouping folds into one, placed by its
    // earliest. With play A credited at 100 and 300 and play B at 200, the result is A, B.
    engine::SqliteStatement query =
        Prepare(db,
                "SELECT c.game_play_id FROM credits c JOIN users u ON u.user_id = c.user_id "
                "JOIN auth_users a ON a.uid = u.uid WHERE a.email = ? "
                "GROUP BY c.game_play_id ORDER BY MIN(c.created_ms)");
    query.Bind(1, email);
    std::vector<std::string> plays;
    while (query.Step() == SQLITE_ROW)
        plays.emplace_back(query.ColumnText(0));
    return plays;
}

std::vector<std::string> DevServerProcess::StreakClaimIds(const std::string& email) const {
    engine::SqliteDatabase db = OpenDatabase(dataDir_);
    std::vector<std::string> ids;
    // The table is made by the first claim that names its ID.
    engine::SqliteStatement made =
        Prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'streak_claims'");
    // Preparing the query below on a missing table would throw, so the absent table is answered
    // here with an empty list.
    if (made.Step() != SQLITE_ROW)
        return ids;
    engine::SqliteStatement query =
        Prepare(db,
                "SELECT s.claim_id FROM streak_claims s JOIN users u ON u.user_id = s.user_id "
                "JOIN auth_users a ON a.uid = u.uid WHERE a.email = ? ORDER BY s.claimed_at");
    query.Bind(1, email);
    while (query.Step() == SQLITE_ROW)
        ids.emplace_back(query.ColumnText(0));
    return ids;
}

DevServerProcess::Money DevServerProcess::MoneyOf(const std::string& email) const {
    engine::SqliteDatabase db = OpenDatabase(dataDir_);
    engine::SqliteStatement query =
        Prepare(db,
                "SELECT u.user_id, u.current_credit, u.iota_balance, u.cash_micros, "
                "u.iota_address FROM users u JOIN auth_users a ON a.uid = u.uid WHERE a.email = ?");
    query.Bind(1, email);
    // Without a matching row the defaults stay, and userId -1 tells a missing account from one
    // with no money.
    Money money;
    if (query.Step() == SQLITE_ROW) {
        money.userId = query.ColumnInt(0);
        money.tokens = query.ColumnInt(1);
        money.iota = query.ColumnInt(2);
        money.cashMicros = query.ColumnInt(3);
        money.iotaAddress = query.ColumnText(4);
    }
    return money;
}

std::vector<DevServerProcess::Transaction> DevServerProcess::TransactionsOf(
    const std::string& email) const {
    engine::SqliteDatabase db = OpenDatabase(dataDir_);
    // The id breaks ties between rows created in the same millisecond. The column numbers below
    // follow the order of this SELECT, so the two change together.
    engine::SqliteStatement query = Prepare(
        db,
        "SELECT t.public_id, t.type, t.currency_type, t.credits, t.iota_value, "
        "t.cash_value_micros, t.iota_amount, t.cash_amount, t.status, t.iota_message_id, "
        "t.conversion_type, t.created_ms FROM transactions t JOIN users u ON u.user_id = t.user_id "
        "JOIN auth_users a ON a.uid = u.uid WHERE a.email = ? ORDER BY t.created_ms DESC, t.id "
        "DESC");
    query.Bind(1, email);
    std::vector<Transaction> all;
    while (query.Step() == SQLITE_ROW) {
        Transaction t;
        t.publicId = query.ColumnText(0);
        t.type = query.ColumnText(1);
        t.currencyType = static_cast<int>(query.ColumnInt(2));
        t.credits = query.ColumnInt(3);
        t.iotaValue = query.ColumnInt(4);
        t.cashValueMicros = query.ColumnInt(5);
        t.iotaAmount = query.ColumnInt(6);
        t.cashAmount = query.ColumnInt(7);
        t.status = static_cast<int>(query.ColumnInt(8));
        t.iotaMessageId = query.ColumnText(9);
        t.conversionType = static_cast<int>(query.ColumnInt(10));
        t.createdMillis = query.ColumnInt(11);
        all.push_back(std::move(t));
    }
    return all;
}

bool DevServerProcess::OpenVerificationLink(const std::string& email) const {
    std::string link;
    {
        // The inner scope closes the database before the GET, so the test holds no connection
        // while the devserver handles the link.
        engine::SqliteDatabase db = OpenDatabase(dataDir_);
        engine::SqliteStatement query =
            Prepare(db,
                    "SELECT oob_link FROM outbox WHERE email = ? AND request_type = "
                    "'VERIFY_EMAIL' ORDER BY id DESC LIMIT 1");
        query.Bind(1, email);
        if (query.Step() != SQLITE_ROW)
            return false;
        link = std::string(query.ColumnText(0));
    }
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    if (link.rfind(Origin(), 0) != 0)
        return false;
    httplib::Client client(Origin());
    auto reply = client.Get(link.substr(Origin().size()));
    return reply && reply->status == 200;
}

}  // namespace testsupport

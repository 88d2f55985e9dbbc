/*
 * Runs a real server on a private data directory for the tests and wraps its endpoints in helpers.
 * The constructor starts the server, the destructor stops it, and Restart() replaces it on the
 * same settings. Account helpers go through the auth endpoints and yield an Account, whose token
 * Client() then puts into a SignedClient. Requests sent here are unsigned and trust the server's
 * own certificate file.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <random>

namespace devtest {

// Starts from the shipped JSON and then overrides fields, so the values below win over the file.
// The asset macro must expand to a string literal, because it is joined to the path at compile
// time. Port 0 conventionally lets the system choose a free port, so tests take the address from
// Origin().
devserver::DevServerSettings TestSettings(const std::string& dataDir) {
    auto s = devserver::DevServerSettings::FromFile(NUMBRAWL_ASSET_DIR "/devserver/devserver.json");
    s.dataDir = dataDir;
    s.port = 0;
    s.passwordHashIterations = 1000;
    s.accessLog = "off";
    s.ledgerDelayMillis = 300;
    s.threads = 8;
    return s;
}

nlohmann::json Json(const Reply& reply) {
    // The last argument turns parse exceptions off; bad input comes back as a discarded value. The
    // failure is then recorded and an empty object returned, so callers can go on with value()
    // lookups.
    auto j = nlohmann::json::parse(reply.body, nullptr, false);
    if (j.is_discarded()) {
        ADD_FAILURE() << "not JSON (status " << reply.status << "): " << reply.body.substr(0, 200);
        return nlohmann::json::object();
    }
    return j;
}

std::string NewGamePlayId() {
    // One generator per thread, since the engine is not safe to share without a lock.
    static thread_local std::mt19937_64 random(std::random_device{}());
    static const char* kChars = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string id;
    // Four groups of 8 characters and three hyphens, 35 characters in total. The 36 below must
    // equal the length of kChars.
    for (int group = 0; group < 4; ++group) {
        if (group > 0)
            id.push_back('-');
        for (int i = 0; i < 8; ++i)
            id.push_back(kChars[random() % 36]);
    }
    return id;
}

// The counter keeps addresses distinct within a process, even across threads; the random part
// makes a clash between separate runs unlikely.
std::string NewEmail(const std::string& tag) {
    static std::atomic<int> counter{0};
    std::mt19937 random(std::random_device{}());
    return tag + "-" + std::to_string(++counter) + "-" + std::to_string(random() % 1000000) +
           "@test.kavo.dev";
}

// settings_ is built from dir_, so dir_ has to be declared first in the class. The tweak runs
// before the server is constructed, and its changes survive a Restart() because settings_ is kept.
TestServer::TestServer(const Tweak& tweak) : settings_(TestSettings(dir_.Path())) {
    if (tweak)
        tweak(settings_);
    server_ = std::make_unique<devserver::DevServer>(settings_);
    server_->Start();
}

TestServer::~TestServer() {
    // server_ is null if constructing the replacement in Restart() threw.
    if (server_)
        server_->Stop();
}

void TestServer::Restart() {
    server_->Stop();
    // Destroys the old server before the new one opens the same data directory; a plain assignment
    // would construct the new one first. The port may change, so clients made earlier can hold an
    // outdated origin.
    server_.reset();
    server_ = std::make_unique<devserver::DevServer>(settings_);
    server_->Start();
}

Reply TestServer::Auth(const std::string& operation, const nlohmann::json& body) const {
    return PlainRequest(
        Origin(), "POST",
        "/identitytoolkit.googleapis.com/v1/accounts:" + operation + "?key=test-key", body.dump(),
        "application/json", server_->CertificateFile());
}

Reply TestServer::RefreshRequest(const std::string& refreshToken) const {
    // The token goes into the form body as it is, so it must need no percent-encoding.
    return PlainRequest(Origin(), "POST", "/securetoken.googleapis.com/v1/token?key=test-key",
                        "grant_type=refresh_token&refresh_token=" + refreshToken,
                        "application/x-www-form-urlencoded", server_->CertificateFile());
}

Account TestServer::SignUp(const std::string& email, const std::string& password) const {
    Reply r =
        Auth("signUp", {{"email", email}, {"password", password}, {"returnSecureToken", true}});
    // Does not stop on failure: missing fields become empty strings, and the caller receives an
    // Account without tokens.
    EXPECT_EQ(r.status, 200) << r.body;
    auto j = Json(r);
    Account a;
    a.email = email;
    a.password = password;
    a.uid = j.value("localId", "");
    a.idToken = j.value("idToken", "");
    a.refreshToken = j.value("refreshToken", "");
    return a;
}

Account TestServer::SignIn(const std::string& email, const std::string& password) const {
    Reply r = Auth("signInWithPassword",
                   {{"email", email}, {"password", password}, {"returnSecureToken", true}});
    EXPECT_EQ(r.status, 200) << r.body;
    auto j = Json(r);
    Account a;
    a.email = email;
    a.password = password;
    a.uid = j.value("localId", "");
    a.idToken = j.value("idToken", "");
    a.refreshToken = j.value("refreshToken", "");
    return a;
}

// With `verified` set, this requests the mail and opens its link. The returned idToken still dates
// from the sign-up, before the verification.
Account TestServer::NewAccount(const std::string& tag, bool verified) const {
    Account a = SignUp(NewEmail(tag));
    if (verified) {
        Reply sent = Auth("sendOobCode", {{"requestType", "VERIFY_EMAIL"}, {"idToken", a.idToken}});
        EXPECT_EQ(sent.status, 200) << sent.body;
        Reply opened = OpenLatestLink(a.email, "VERIFY_EMAIL");
        EXPECT_EQ(opened.status, 200) << opened.body;
    }
    return a;
}

nlohmann::json TestServer::Outbox() const {
    return Json(PlainRequest(Origin(), "GET",
                             "/emulator/v1/projects/" + settings_.authProject + "/oobCodes", "",
                             "application/json", server_->CertificateFile()));
}

Reply TestServer::OpenLatestLink(const std::string& email, const std::string& requestType,
                                 const std::string& extra) const {
    std::string link;
    // No break: the last match wins, so the outbox must list mails oldest first for this to be the
    // latest.
    for (const auto& mail : Outbox()) {
        if (mail.value("email", "") == email && mail.value("requestType", "") == requestType) {
            link = mail.value("oobLink", "");
        }
    }
    EXPECT_FALSE(link.empty()) << "no " << requestType << " mail for " << email;
    // Also catches an empty link, and returns a Reply with status 0. `extra` is appended unchanged
    // below, so it must bring its own separator.
    if (link.rfind(Origin(), 0) != 0) {
        ADD_FAILURE() << "the link does not point at this server: " << link;
        return {};
    }
    return PlainRequest(Origin(), "GET", link.substr(Origin().size()) + extra, "",
                        "application/json", server_->CertificateFile());
}

Reply TestServer::Dev(const std::string& method, const std::string& path,
                      const nlohmann::json& body) const {
    // A null body is sent as no body at all, whereas dump() would send the text "null".
    return PlainRequest(Origin(), method, path, body.is_null() ? "" : body.dump(),
                        "application/json", server_->CertificateFile());
}

void TestServer::DevOk(const std::string& path, const nlohmann::json& body) const {
    Reply r = Dev("POST", path, body);
    ASSERT_EQ(r.status, 200) << path << ": " << r.body;
}

SignedClient TestServer::Client(const Account* account) const {
    SignedClient client(Origin(), settings_.digestSecret, server_->CertificateFile());
    // Without an account the token stays empty. It is copied, so a later sign-in needs a new
    // client.
    if (account != nullptr)
        client.token = account->idToken;
    return client;
}

// Builds a JSON array of zero to two records that share one game id. A negative num omits the
// score record, while 0 keeps it. "numbrawl-1" gives the prefix "numbrawl" and so the event
// "numbrawl_score".
std::string TestServer::CreditBody(const std::string& gamePlayId, int64_t num, int64_t score,
                                   bool withAd, const std::string& product) {
    const std::string prefix = product.substr(0, product.find('-'));
    std::string body = "[";
    if (num >= 0) {
        body += R"({"num":)" + std::to_string(num) + R"(,"productName":")" + product +
                R"(","gameName":"Numbrawl","eventName":")" + prefix + R"(_score","gamePlayId":")" +
                gamePlayId + R"(","gamePlayTime":42,"score":)" + std::to_string(score) + "}";
    }
    if (withAd) {
        // Longer than the opening bracket means a score record is already there and needs a comma.
        if (body.size() > 1)
            body += ",";
        body += R"({"num":1,"productName":")" + product +
                R"(","gameName":"Numbrawl","eventName":")" + prefix +
                R"(_ad_watched","gamePlayId":")" + gamePlayId + R"(","gamePlayTime":42,"score":1})";
    }
    return body + "]";
}

}  // namespace devtest

/*
 * Runs the devserver inside the test process and talks to it over HTTP, to prepare accounts and to
 * look at the mails it recorded. The constructor adapts the game's own devserver settings and
 * starts the server, and the destructor stops it. The helpers build on Post and Get, which report
 * a failed connection as a default Reply with status 0, so a check for 200 catches it too.
 */
#include "LocalDevServer.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <stdexcept>

namespace kavo::testing {

LocalDevServer::LocalDevServer()
    : settings_(
          devserver::DevServerSettings::FromFile(NUMBRAWL_ASSET_DIR "/devserver/devserver.json")) {
    // The own folder keeps the accounts of one test from another. Port 0 lets the system pick a
    // free port, so the address must be taken from Origin().
    settings_.dataDir = folder_.Path();
    settings_.port = 0;
    // Few iterations keep the frequent account creations and sign-ins quick.
    settings_.passwordHashIterations = 1000;
    settings_.accessLog = "off";
    settings_.threads = 4;
    server_ = std::make_unique<devserver::DevServer>(settings_);
    server_->Start();
}

LocalDevServer::~LocalDevServer() {
    server_->Stop();
}

LocalDevServer::Reply LocalDevServer::Post(const std::string& target, const std::string& body,
                                           const std::string& contentType) const {
    httplib::Client client(Origin());
    auto result = client.Post(target, body, contentType);
    // The result is empty when no response arrived at all. An HTTP error still comes back with its
    // status and body.
    if (!result)
        return {};
    return {result->status, result->body};
}

LocalDevServer::Reply LocalDevServer::Get(const std::string& target) const {
    httplib::Client client(Origin());
    auto result = client.Get(target);
    if (!result)
        return {};
    return {result->status, result->body};
}

std::string LocalDevServer::CreateAccount(const std::string& email, const std::string& password,
                                          bool verified) const {
    nlohmann::json body{{"email", email}, {"password", password}, {"returnSecureToken", true}};
    Reply r = Post("/identitytoolkit.googleapis.com/v1/accounts:signUp?key=test", body.dump());
    EXPECT_EQ(r.status, 200) << r.body;
    // With exceptions switched off, a body that is not JSON gives a discarded value, and the
    // caller gets an empty uid.
    auto reply = nlohmann::json::parse(r.body, nullptr, false);
    if (reply.is_discarded())
        return {};
    if (verified) {
        // The account is verified the way a user would do it, by requesting a mail and opening its
        // link. This leaves one VERIFY_EMAIL entry in the outbox, which tests counting mails must
        // allow for.
        nlohmann::json send{{"requestType", "VERIFY_EMAIL"},
                            {"idToken", reply.value("idToken", "")}};
        Reply sent =
            Post("/identitytoolkit.googleapis.com/v1/accounts:sendOobCode?key=test", send.dump());
        EXPECT_EQ(sent.status, 200) << sent.body;
        VerifyAddress(email);
    }
    return reply.value("localId", "");
}

namespace {

// A failed request or an unexpected body gives an empty array, so callers can loop without
// checking.
nlohmann::json Outbox(const LocalDevServer& server) {
    auto r = server.Get("/emulator/v1/projects/" + server.Settings().authProject + "/oobCodes");
    auto list = nlohmann::json::parse(r.body, nullptr, false);
    return list.is_array() ? list : nlohmann::json::array();
}

}  // namespace

void LocalDevServer::VerifyAddress(const std::string& email) const {
    std::string link;
    // The loop runs to the end and a later match replaces an earlier one, so the last link listed
    // for the address is used.
    for (const auto& mail : Outbox(*this)) {
        if (mail.value("email", "") == email && mail.value("requestType", "") == "VERIFY_EMAIL")
            link = mail.value("oobLink", "");
    }
    // rfind with position 0 tests for a prefix. With no matching mail the link is empty and this
    // fails, before the origin is cut off to leave the path that Get expects.
    ASSERT_EQ(link.rfind(Origin(), 0), 0u) << "no verification link for " << email;
    Reply opened = Get(link.substr(Origin().size()));
    ASSERT_EQ(opened.status, 200) << opened.body;
}

int LocalDevServer::MailCount(const std::string& email, const std::string& requestType) const {
    int count = 0;
    for (const auto& mail : Outbox(*this)) {
        if (mail.value("email", "") == email && mail.value("requestType", "") == requestType)
            ++count;
    }
    return count;
}

void LocalDevServer::SetTokenLifetime(int seconds) const {
    Reply r = Post("/dev/token-lifetime", nlohmann::json{{"seconds", seconds}}.dump());
    ASSERT_EQ(r.status, 200) << r.body;
}

std::string LocalDevServer::NewEmail(const std::string& tag) {
    // The counter keeps addresses apart within one process, and the random number makes a clash
    // between processes unlikely. The first call with the tag "first" gives a name beginning with
    // "first-1-".
    static std::atomic<int> counter{0};
    std::mt19937 random(std::random_device{}());
    return tag + "-" + std::to_string(++counter) + "-" + std::to_string(random() % 1000000) +
           "@auth.kavo.dev";
}

}  // namespace kavo::testing

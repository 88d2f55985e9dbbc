// The signed header set: the digest over timestamp, body, secret and full URL, the
// timestamp window and the product check, as a client meets them.
#include <gtest/gtest.h>

#include <chrono>

#include "TestSupport.h"

namespace devtest {
namespace {

int64_t Now() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string Code(const Reply& r) {
    auto j = nlohmann::json::parse(r.body, nullptr, false);
    if (!j.is_object() || !j.contains("error"))
        return "";
    return j["error"].value("code", "");
}

class DigestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        account_ = server_.NewAccount("digest");
        client_ = std::make_unique<SignedClient>(server_.Client(&account_));
        // The deletion picture exists, so a DELETE with a wrong code is judged on its code.
        ASSERT_EQ(client_->Get("/v1/user/accountDeletionCaptcha").status, 200);
    }

    // Sends `sent`, but with the headers signed for `signedAs`.
    Reply SendSignedAs(const SignedRequest& signedAs, const SignedRequest& sent,
                       const SignedClient* signer = nullptr) {
        auto headers = (signer ? *signer : *client_).Headers(signedAs);
        return client_->Send(sent, &headers);
    }

    TestServer server_;
    Account account_;
    std::unique_ptr<SignedClient> client_;
};

TEST(DigestHelperTest, MatchesAKnownSha256AndTheDocumentedConcatenation) {
    EXPECT_EQ(SignedClient::Sha256Hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Timestamp, body, secret and URL, joined with no separators; no body part when empty.
    EXPECT_EQ(SignedClient::Digest("1700000000", "{\"a\":1}", "s3cret", "http://h:1/v1/x?y=1"),
              SignedClient::Sha256Hex("1700000000{\"a\":1}s3crethttp://h:1/v1/x?y=1"));
    EXPECT_EQ(SignedClient::Digest("1700000000", "", "s3cret", "http://h:1/v1/x"),
              SignedClient::Sha256Hex("1700000000s3crethttp://h:1/v1/x"));
}

struct DigestCase {
    const char* name;
    const char* method;
    const char* target;
    const char* body;
    int expectedStatus;  // what the signed request gets
    const char* tamperedTarget;
    const char* tamperedBody;
};

const DigestCase kCases[] = {
    {"GetWithQuery", "GET", "/v1/user/me/conversionsandpayouts?limit=10&offset=0", "", 200,
     "/v1/user/me/conversionsandpayouts?limit=10&offset=1", nullptr},
    {"Post", "POST", "/v1/user/me", R"({"default_currency":"iota"})", 200, "/v1/user/referral",
     R"({"default_currency":"usd"})"},
    {"DeleteWithEncodedCode", "DELETE", "/v1/user/account/AB%20CD", "", 400,
     "/v1/user/account/AB%20CE", nullptr},
    {"PictureGet", "GET", "/v1/user/accountDeletionCaptcha", "", 200,
     "/v1/user/accountDeletionCaptcha?x=1", nullptr},
};

TEST_F(DigestTest, SignedRequestsPassAndChangingAnyOneInputIsRefused) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SignedRequest good = client_->Request(c.method, c.target, c.body);
        good.timestamp = Now();

        // The digest header is exactly the independent SHA-256 of the documented input.
        auto headers = client_->Headers(good);
        std::string digest;
        for (const auto& [name, value] : headers) {
            if (name == "X-Kavo-Digest")
                digest = value;
        }
        EXPECT_EQ(digest, SignedClient::Sha256Hex(std::to_string(*good.timestamp) + c.body +
                                                  server_.Settings().digestSecret +
                                                  server_.Origin() + c.target));

        Reply ok = client_->Send(good);
        EXPECT_EQ(ok.status, c.expectedStatus) << ok.body;
        EXPECT_NE(Code(ok), "invalid_digest");

        // The timestamp header differs from the one signed.
        std::vector<std::pair<std::string, std::string>> later = {
            {"X-Timestamp", std::to_string(*good.timestamp + 1)}};
        EXPECT_EQ(Code(client_->Send(good, &later)), "invalid_digest");

        // The request target differs (path, query or the encoded code).
        SignedRequest moved = good;
        moved.target = c.tamperedTarget;
        EXPECT_EQ(Code(SendSignedAs(good, moved)), "invalid_digest");

        // The body differs from the one signed (or a body appears where none was signed).
        if (good.method != "GET") {
            SignedRequest rewritten = good;
            rewritten.body = c.tamperedBody ? c.tamperedBody : "{}";
            EXPECT_EQ(Code(SendSignedAs(good, rewritten)), "invalid_digest");
        }

        // Another secret.
        SignedClient otherSecret(server_.Origin(), "not-the-secret");
        otherSecret.token = client_->token;
        EXPECT_EQ(Code(SendSignedAs(good, good, &otherSecret)), "invalid_digest");

        // Another origin: "localhost" is not "127.0.0.1", and the scheme counts too.
        std::string port = server_.Origin().substr(server_.Origin().rfind(':'));
        SignedClient localhost("http://localhost" + port, server_.Settings().digestSecret);
        EXPECT_EQ(Code(SendSignedAs(good, good, &localhost)), "invalid_digest");
        SignedClient https("https://127.0.0.1" + port, server_.Settings().digestSecret);
        EXPECT_EQ(Code(SendSignedAs(good, good, &https)), "invalid_digest");

        // A digest version other than 3, or no digest at all.
        std::vector<std::pair<std::string, std::string>> v2 = {{"X-Kavo-Digest-Version", "2"}};
        EXPECT_EQ(Code(client_->Send(good, &v2)), "invalid_digest");
        std::vector<std::pair<std::string, std::string>> none = {{"X-Kavo-Digest", "\x01"}};
        EXPECT_EQ(Code(client_->Send(good, &none)), "invalid_digest");
    }
}

TEST_F(DigestTest, PostDigestCoversTheBodyBytesExactly) {
    // The same JSON with other spacing is another body.
    SignedRequest compact =
        client_->Request("POST", "/v1/user/me", R"({"default_currency":"usd"})");
    compact.timestamp = Now();
    SignedRequest spaced = compact;
    spaced.body = R"({"default_currency": "usd"})";
    EXPECT_EQ(Code(SendSignedAs(compact, spaced)), "invalid_digest");
    EXPECT_EQ(client_->Send(spaced).status, 200);
}

TEST_F(DigestTest, TimestampWindowIsFiveMinutesEitherWay) {
    struct Case {
        int64_t offset;
        int status;
    } cases[] = {{-299, 200}, {299, 200}, {-300, 200},  {300, 200},
                 {-301, 401}, {301, 401}, {-86400, 401}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        SignedRequest r = client_->Request("GET", "/v1/user/me");
        Reply reply;
        // The edges are exact to the second: a request whose trip crossed a second boundary
        // was judged against another second than the one it was signed for, and goes again.
        for (int attempt = 0; attempt < 5; ++attempt) {
            const int64_t signedAt = Now();
            r.timestamp = signedAt + c.offset;
            reply = client_->Send(r);
            if (Now() == signedAt)
                break;
        }
        EXPECT_EQ(reply.status, c.status) << reply.body;
        if (c.status == 401) {
            EXPECT_EQ(Code(reply), "timestamp_out_of_window");
        }
    }
    // A timestamp that is not a number is outside every window, even when signed as sent.
    SignedRequest r = client_->Request("GET", "/v1/user/me");
    auto headers = client_->Headers(r);
    for (auto& [name, value] : headers) {
        if (name == "X-Timestamp")
            value = "12ab";
        if (name == "X-Kavo-Digest") {
            value = SignedClient::Digest("12ab", "", server_.Settings().digestSecret,
                                         server_.Origin() + "/v1/user/me");
        }
    }
    EXPECT_EQ(Code(client_->Send(r, &headers)), "timestamp_out_of_window");
}

TEST_F(DigestTest, IdenticalRequestsWithinOneSecondAreBothServed) {
    SignedRequest r = client_->Request("GET", "/v1/user/me");
    r.timestamp = Now();
    EXPECT_EQ(client_->Send(r).status, 200);
    EXPECT_EQ(client_->Send(r).status, 200);
}

TEST_F(DigestTest, ProductMustBeKnownAndMatchTheBody) {
    SignedClient unknown = *client_;
    unknown.product = "nosuch-9";
    EXPECT_EQ(Code(unknown.Get("/v1/user/me")), "unknown_product");
    EXPECT_EQ(unknown.Get("/v1/user/me").status, 400);

    // A body product other than the header's.
    Reply mismatch = client_->Post(
        "/v1/credit", TestServer::CreditBody(NewGamePlayId(), 5, 5, true, "tilestack-2"));
    EXPECT_EQ(mismatch.status, 400);
    EXPECT_EQ(Code(mismatch), "unknown_product");

    // Another known product, consistently named, is served.
    SignedClient tiles = *client_;
    tiles.product = "tilestack-2";
    Reply ok = tiles.Post("/v1/credit",
                          TestServer::CreditBody(NewGamePlayId(), 5, 20, true, "tilestack-2"));
    EXPECT_EQ(ok.status, 200) << ok.body;
}

TEST_F(DigestTest, ChecksRunInOrderAndNeverTriggerReauthentication) {
    // A bad digest and a stale time: the digest answers.
    SignedRequest stale = client_->Request("GET", "/v1/user/me");
    stale.timestamp = Now() - 1000;
    SignedClient otherSecret(server_.Origin(), "other");
    EXPECT_EQ(Code(SendSignedAs(stale, stale, &otherSecret)), "invalid_digest");
    // A stale time and an unknown product: the time answers.
    stale.product = "nosuch-9";
    EXPECT_EQ(Code(client_->Send(stale)), "timestamp_out_of_window");
    // An unknown product and no token: the product answers.
    SignedClient guest = server_.Client();
    guest.product = "nosuch-9";
    EXPECT_EQ(Code(guest.Get("/v1/user/me")), "unknown_product");

    // None of these bodies may make the client renew its sign-in.
    for (const Reply& r : {SendSignedAs(stale, stale, &otherSecret), client_->Send(stale),
                           guest.Get("/v1/user/me")}) {
        std::string lower = r.body;
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(lower.find("auth/"), std::string::npos) << r.body;
        EXPECT_EQ(lower.find("firebase id"), std::string::npos) << r.body;
    }
}

TEST_F(DigestTest, PublicEndpointsIgnoreTheBearer) {
    SignedClient guest = server_.Client();
    EXPECT_EQ(guest.Get("/v1/product/cross-promo/numbrawl-1").status, 200);
    guest.token = "garbage";
    EXPECT_EQ(guest.Get("/v1/system").status, 200);
    EXPECT_EQ(guest.Get("/v1/user/me").status, 401);
}

}  // namespace
}  // namespace devtest

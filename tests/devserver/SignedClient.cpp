/*
 * Builds signed and plain HTTP requests for the tests and turns each result into a Reply. A signed
 * call goes from a shorthand through Request(), which fills in the client's identity, to Send(),
 * which computes the headers, applies overrides and hands over to Dispatch(). PlainRequest() joins
 * the same path at Dispatch() with no headers of its own. Both make a new httplib client per call,
 * so no connection or cookie carries over from one request to the next.
 */
#include "SignedClient.h"

#include <httplib.h>
#include <openssl/sha.h>

#include <chrono>

namespace devtest {

namespace {

int64_t NowSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::unique_ptr<httplib::Client> MakeClient(const std::string& origin, const std::string& caFile) {
    auto client = std::make_unique<httplib::Client>(origin);
    client->set_url_encode(false);  // the target goes out byte for byte
    client->set_tcp_nodelay(true);
    client->set_connection_timeout(5);
    client->set_read_timeout(20);
    client->set_write_timeout(20);
    if (!caFile.empty()) {
        client->set_ca_cert_path(caFile);
        client->enable_server_certificate_verification(true);
    }
    return client;
}

// A transport failure such as a refused connection or a timeout becomes a default Reply with
// status 0, so tests compare a status instead of catching an error.
Reply ToReply(const httplib::Result& result) {
    Reply reply;
    if (!result) {
        return reply;
    }
    reply.status = result->status;
    reply.body = result->body;
    reply.contentType = result->get_header_value("Content-Type");
    return reply;
}

Reply Dispatch(httplib::Client& client, const std::string& method, const std::string& target,
               const httplib::Headers& headers, const std::string& body,
               const std::string& contentType) {
    // One generic request, so that a test can also send a body with a GET or a DELETE.
    httplib::Request request;
    request.method = method;
    request.path = target;
    request.headers = headers;
    request.body = body;
    // Bodiless requests get no Content-Type here, and one already in the headers is kept.
    if (!body.empty() && !request.has_header("Content-Type")) {
        request.set_header("Content-Type", contentType.empty() ? "application/json" : contentType);
    }
    return ToReply(client.send(request));
}

}  // namespace

SignedClient::SignedClient(std::string origin, std::string secret, std::string caFile)
    : origin_(std::move(origin)), secret_(std::move(secret)), caFile_(std::move(caFile)) {}

std::string SignedClient::Sha256Hex(const std::string& text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    static const char* kHex = "0123456789abcdef";
    std::string out;
    // High nibble first: the byte 0xAF gives 10 and 15, hence "af". The 32 digest bytes become 64
    // lowercase characters.
    for (unsigned char b : digest) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
    return out;
}

std::string SignedClient::Digest(const std::string& timestamp, const std::string& body,
                                 const std::string& secret, const std::string& fullUrl) {
    // The parts are joined without separators, so their order is part of the contract: any change
    // to it gives another digest.
    return Sha256Hex(timestamp + body + secret + fullUrl);
}

std::vector<std::pair<std::string, std::string>> SignedClient::Headers(
    const SignedRequest& r) const {
    // Fixed once as text, because the X-Timestamp header and the digest must carry the same
    // second; reading the clock twice could straddle a tick.
    const std::string timestamp = std::to_string(r.timestamp.value_or(NowSeconds()));
    return {
        {"Content-Type",
         r.method == "GET" ? "application/x-www-form-urlencoded" : "application/json"},
        {"Authorization", "Bearer " + r.token},
        {"X-Kavo-Device-Id", r.device},
        {"X-Kavo-Product-Name", r.product},
        {"X-Timestamp", timestamp},
        {"X-Kavo-Digest", Digest(timestamp, r.body, secret_, origin_ + r.target)},
        {"X-Kavo-Digest-Version", "3"},
        {"X-Kavo-App-Version", appVersion + "-1.1.7-1.0.0"},
    };
}

Reply SignedClient::Send(const SignedRequest& r,
                         const std::vector<std::pair<std::string, std::string>>* replace) const {
    auto set = Headers(r);
    // Overrides come after Headers() has signed, so the digest still covers the original values: a
    // replaced X-Timestamp no longer matches it. Names are compared exactly, case included, and an
    // unmatched name is appended as an extra header.
    if (replace != nullptr) {
        for (const auto& [name, value] : *replace) {
            bool found = false;
            for (auto& header : set) {
                if (header.first == name) {
                    header.second = value;
                    found = true;
                }
            }
            if (!found)
                set.emplace_back(name, value);
        }
    }
    httplib::Headers headers;
    std::string contentType;
    for (const auto& [name, value] : set) {
        if (value == "\x01")
            continue;  // a header the test wants left out
        headers.emplace(name, value);
    }
    auto client = MakeClient(origin_, caFile_);
    return Dispatch(*client, r.method, r.target, headers, r.body, contentType);
}

// Copies the identity fields as they are now; a token changed later affects later requests.
// Callers can still alter the result, for instance its timestamp, before passing it to Send().
SignedRequest SignedClient::Request(const std::string& method, const std::string& target,
                                    const std::string& body) const {
    SignedRequest r;
    r.method = method;
    r.target = target;
    r.body = body;
    r.token = token;
    r.product = product;
    r.device = device;
    return r;
}

Reply SignedClient::Get(const std::string& target) const {
    return Send(Request("GET", target));
}

Reply SignedClient::Post(const std::string& target, const std::string& body) const {
    return Send(Request("POST", target, body));
}

Reply SignedClient::Delete(const std::string& target) const {
    return Send(Request("DELETE", target));
}

Reply PlainRequest(const std::string& origin, const std::string& method, const std::string& target,
                   const std::string& body, const std::string& contentType,
                   const std::string& caFile) {
    auto client = MakeClient(origin, caFile);
    return Dispatch(*client, method, target, {}, body, contentType);
}

}  // namespace devtest

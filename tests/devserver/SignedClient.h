#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devtest {

// An HTTP reply as a client sees it.
struct Reply {
    int status = 0;  // 0: no answer at all
    std::string body;
    std::string contentType;
};

// One request of the game client, before signing.
struct SignedRequest {
    std::string method = "GET";
    std::string target;  // raw path (percent-encoded as sent) and query, e.g. "/v1/user/me"
    std::string body;
    std::string token;
    std::string product = "numbrawl-1";
    std::string device = "device-0001";
    std::optional<int64_t> timestamp;  // default: now
};

// Signs and sends requests the way the game client does: the eight headers in the client's
// order, with the digest hex(SHA-256(X-Timestamp ‖ body ‖ secret ‖ fullURL)) computed here
// with OpenSSL directly, independently of the server's own code.
class SignedClient {
  public:
    // `origin` is "scheme://host:port"; `caFile` is a certificate to trust for HTTPS.
    SignedClient(std::string origin, std::string secret, std::string caFile = "");

    // The header set of the request, in the client's order.
    std::vector<std::pair<std::string, std::string>> Headers(const SignedRequest& request) const;
    // Sends exactly what Headers() describes. A header can be overridden or dropped
    // afterwards through `edit`, to test a tampered request.
    Reply Send(
        const SignedRequest& request,
        const std::vector<std::pair<std::string, std::string>>* replaceHeaders = nullptr) const;

    // Shorthands with this client's token, product and device.
    Reply Get(const std::string& target) const;
    Reply Post(const std::string& target, const std::string& body) const;
    Reply Delete(const std::string& target) const;
    SignedRequest Request(const std::string& method, const std::string& target,
                          const std::string& body = "") const;

    static std::string Sha256Hex(const std::string& text);
    static std::string Digest(const std::string& timestamp, const std::string& body,
                              const std::string& secret, const std::string& fullUrl);

    std::string token;
    std::string product = "numbrawl-1";
    std::string device = "device-0001";
    std::string appVersion = "1.0.0";

    const std::string& Origin() const { return origin_; }
    const std::string& Secret() const { return secret_; }

  private:
    std::string origin_;
    std::string secret_;
    std::string caFile_;
};

// A plain request without signing (auth service, dev controls, icons).
Reply PlainRequest(const std::string& origin, const std::string& method, const std::string& target,
                   const std::string& body = "",
                   const std::string& contentType = "application/json",
                   const std::string& caFile = "");

}  // namespace devtest

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace devserver {

class DevClock;
class ProductCatalogue;
struct RequestContext;

// The checks every signed back-end request passes, in this order (the first failure
// answers): the digest, the timestamp window, the product. Thread-safe.
class SignatureVerifier {
  public:
    // `publicOrigin` is the scheme and authority the client puts in front of its paths,
    // e.g. "http://127.0.0.1:8787"; the digest covers it.
    SignatureVerifier(std::string secret, std::string publicOrigin, int windowSeconds,
                      const ProductCatalogue& products, const DevClock& clock);

    // Digest, timestamp and product header; sets ctx.product. Throws ApiError.
    void CheckHeaders(RequestContext& ctx) const;
    // A "productName" in the parsed body (an object, or each object of an array) must
    // equal the product of the header. Throws ApiError.
    void CheckBodyProduct(const RequestContext& ctx) const;

    // hex(SHA-256(timestamp ‖ body ‖ secret ‖ fullUrl)); the body part only when non-empty.
    static std::string Digest(std::string_view timestamp, std::string_view body,
                              std::string_view secret, std::string_view fullUrl);

  private:
    std::string secret_;
    std::string publicOrigin_;
    int windowSeconds_;
    const ProductCatalogue& products_;
    const DevClock& clock_;
};

}  // namespace devserver

/*
 * Decides whether a request was signed with the shared secret, is recent, and names a known
 * product. CheckHeaders runs first and leaves the product it found in the request context;
 * CheckBodyProduct then compares the parsed body with it, so it must not run before. Failures
 * leave as ApiError, and the checks change nothing in the verifier itself.
 */
#include "devserver/SignatureVerifier.h"

#include <charconv>

#include "devserver/ApiError.h"
#include "devserver/Crypto.h"
#include "devserver/DevClock.h"
#include "devserver/ProductCatalogue.h"
#include "devserver/RequestContext.h"

namespace devserver {

namespace {

// Neither of these may contain "auth/" or "firebase id": a signature failure must never
// make the client renew its sign-in.
[[noreturn]] void BadDigest() {
    throw ApiError(401, "invalid_digest", "The request signature does not match.");
}

[[noreturn]] void UnknownProduct() {
    throw ApiError(400, "unknown_product", "The product is not known here.");
}

}  // namespace

SignatureVerifier::SignatureVerifier(std::string secret, std::string publicOrigin,
                                     int windowSeconds, const ProductCatalogue& products,
                                     const DevClock& clock)
    : secret_(std::move(secret)),
      publicOrigin_(std::move(publicOrigin)),
      windowSeconds_(windowSeconds),
      products_(products),
      clock_(clock) {}

// Joins the four parts with nothing between them; the client must build the same bytes in the same
// order, or the digests differ.
std::string SignatureVerifier::Digest(std::string_view timestamp, std::string_view body,
                                      std::string_view secret, std::string_view fullUrl) {
    std::string input;
    input.reserve(timestamp.size() + body.size() + secret.size() + fullUrl.size());
    input.append(timestamp).append(body).append(secret).append(fullUrl);
    return Crypto::Sha256Hex(input);
}

void SignatureVerifier::CheckHeaders(RequestContext& ctx) const {
    const std::string timestamp = ctx.Header("x-timestamp");
    const std::string digest = ctx.Header("x-kavo-digest");
    // SHA-256 gives 32 bytes, which is 64 characters in hex, so another length is turned down
    // without hashing.
    if (ctx.Header("x-kavo-digest-version") != "3" || digest.size() != 64) {
        BadDigest();
    }
    // The body text is hashed rather than the parsed JSON, as writing JSON out again could change
    // its bytes.
    const std::string expected = Digest(timestamp, ctx.body, secret_, publicOrigin_ + ctx.target);
    if (!Crypto::ConstantTimeEquals(digest, expected)) {
        BadDigest();
    }

    int64_t sent = 0;
    auto [end, ec] = std::from_chars(timestamp.data(), timestamp.data() + timestamp.size(), sent);
    const int64_t now = clock_.RealNowSeconds();
    // The end check refuses trailing characters: from_chars would read "100x" as 100. Both edges
    // of the window pass: with 300 seconds and now at 1000, 700 to 1300 is accepted.
    if (ec != std::errc() || end != timestamp.data() + timestamp.size() || timestamp.empty() ||
        sent < now - windowSeconds_ || sent > now + windowSeconds_) {
        throw ApiError(401, "timestamp_out_of_window",
                       "The request time is too far from the server time.");
    }

    ctx.product = products_.Find(ctx.Header("x-kavo-product-name"));
    if (ctx.product == nullptr) {
        UnknownProduct();
    }
}

void SignatureVerifier::CheckBodyProduct(const RequestContext& ctx) const {
    if (!ctx.json) {
        return;
    }
    // The key is optional, so an element that is no object or lacks it passes; when present it
    // must be a string.
    auto check = [&](const nlohmann::json& object) {
        if (!object.is_object()) {
            return;
        }
        auto it = object.find("productName");
        if (it == object.end()) {
            return;
        }
        if (!it->is_string() || it->get_ref<const std::string&>() != ctx.product->name) {
            UnknownProduct();
        }
    };
    if (ctx.json->is_array()) {
        for (const auto& element : *ctx.json) {
            check(element);
        }
    } else {
        check(*ctx.json);
    }
}

}  // namespace devserver

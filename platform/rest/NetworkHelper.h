#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/services/Result.h"
#include "engine/services/StorageKeys.h"
#include "platform/rest/EmptyForm.h"
#include "platform/rest/NetworkHeader.h"

namespace kavo {

// Builds the signed header set of a back-end request:
//   Content-Type, Authorization ("Bearer " + token), X-Kavo-Device-Id, X-Kavo-Product-Name,
//   X-Timestamp (whole UTC seconds), X-Kavo-Digest, X-Kavo-Digest-Version ("3") and
//   X-Kavo-App-Version (the app version + "-1.1.7-1.0.0"), in that order.
//
// The digest is SHA-256, in lower-case hex, of the timestamp text, the body (only when not
// empty), the digest secret and the full URL (with its query string), joined with nothing
// between them. The secret is held only as storage-cipher text; it is deciphered for each
// header set and wiped from memory as soon as the digest is made. It is never logged.
//
// Holds references to the storage keys and the clock; both must outlive it.
class NetworkHelper {
  public:
    static constexpr std::string_view kDigestVersion = "3";

    // `productName` gives the product name the platform holds; without it the product
    // header is left off.
    NetworkHelper(const engine::StorageKeys& storageKeys, std::string digestSecretCipherText,
                  std::string appVersionName, std::function<std::string()> productName,
                  const engine::IClock& clock);

    // The header set for a request to `fullURL`. `form` is given for a GET (its content type
    // is the form's) and null for POST and DELETE ("application/json"). When the secret does
    // not decipher, the digest header has no value (and so is not sent) and the problem is
    // logged once.
    NetworkHeaders GetNetworkHeader(const EmptyForm* form, std::string_view userToken,
                                    std::string_view uniqueID, std::string_view fullURL,
                                    std::string_view jsonStrBodyParams) const;
    // The same with a given timestamp, in whole seconds since 1970-01-01 UTC.
    NetworkHeaders GetNetworkHeaderAt(int64_t timestamp, const EmptyForm* form,
                                      std::string_view userToken, std::string_view uniqueID,
                                      std::string_view fullURL,
                                      std::string_view jsonStrBodyParams) const;

    // Whole seconds since 1970-01-01 UTC by the clock, the fraction dropped.
    int64_t CurrentTimestamp() const;
    // Whether the configured secret deciphers with the storage keys.
    engine::Status CheckDigestSecret() const;

    // The digest of one request.
    static std::string Digest(std::string_view timestamp, std::string_view body,
                              std::string_view secret, std::string_view fullURL);
    // The app-version header's value for an app version.
    static std::string AppVersionHeader(std::string_view appVersionName);

  private:
    const engine::StorageKeys& _storageKeys;
    std::string _digestSecretCipherText;
    std::string _appVersionHeader;
    std::function<std::string()> _productName;
    const engine::IClock& _clock;
    mutable bool _reportedBadSecret = false;
};

}  // namespace kavo

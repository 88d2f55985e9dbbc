/*
 * Makes the headers that identify and sign a request. GetNetworkHeader reads the clock and passes
 * the time on to GetNetworkHeaderAt, which deciphers the secret, has Digest hash it with the
 * request, and wipes it before the headers are put together. A secret that does not decipher still
 * yields a full set, only without a digest value. CheckDigestSecret tries the same deciphering on
 * its own and reports the error instead of logging it.
 */
#include "platform/rest/NetworkHelper.h"

#include <string.h>  // explicit_bzero

#include <chrono>
#include <utility>

#include "engine/core/Log.h"
#include "engine/services/Encryption.h"
#include "platform/core/PlatformConstants.h"
#include "platform/rest/CryptoSHAHashHelper.h"

namespace kavo {

namespace {

// Overwrites a text that held the secret before its memory is given back.
void Wipe(std::string& text) {
    // The wipe must come before clear(), which sets the size to zero but leaves the old characters
    // in memory. explicit_bzero is used because a compiler may drop a plain memset whose result is
    // never read.
    if (!text.empty())
        explicit_bzero(text.data(), text.size());
    text.clear();
}

}  // namespace

NetworkHelper::NetworkHelper(const engine::StorageKeys& storageKeys,
                             std::string digestSecretCipherText, std::string appVersionName,
                             std::function<std::string()> productName, const engine::IClock& clock)
    : _storageKeys(storageKeys),
      _digestSecretCipherText(std::move(digestSecretCipherText)),
      _appVersionHeader(AppVersionHeader(appVersionName)),
      _productName(std::move(productName)),
      _clock(clock) {}

std::string NetworkHelper::AppVersionHeader(std::string_view appVersionName) {
    std::string value(appVersionName);
    value.append("-").append(PlatformConstants::PLATFORM_VERSION);
    value.append("-").append(PlatformConstants::DB_VERSION);
    return value;
}

// For example, 12.9 s after the epoch gives 12, and 0.5 s before it gives -1.
int64_t NetworkHelper::CurrentTimestamp() const {
    auto sinceEpoch = _clock.UtcNow().time_since_epoch();
    // floor, so that an instant before 1970 does not round up
    return std::chrono::floor<std::chrono::seconds>(sinceEpoch).count();
}

std::string NetworkHelper::Digest(std::string_view timestamp, std::string_view body,
                                  std::string_view secret, std::string_view fullURL) {
    std::string input;
    // Reserving the whole length keeps the appends from reallocating, which would leave copies of
    // the secret in freed memory that Wipe cannot reach.
    input.reserve(timestamp.size() + body.size() + secret.size() + fullURL.size());
    // The order is part of the signature: timestamp "12", body "{}", secret "s" and URL "u" hash
    // as "12{}su".
    input.append(timestamp).append(body).append(secret).append(fullURL);
    std::string digest = CryptoSHAHashHelper::getHashSha256(input);
    Wipe(input);
    return digest;
}

engine::Status NetworkHelper::CheckDigestSecret() const {
    auto secret =
        engine::Encryption::Decrypt(_storageKeys.key1, _storageKeys.key2, _digestSecretCipherText);
    if (!secret)
        return engine::Failure{"the request digest secret does not decipher: " + secret.Error()};
    Wipe(secret.Value());
    return {};
}

NetworkHeaders NetworkHelper::GetNetworkHeader(const EmptyForm* form, std::string_view userToken,
                                               std::string_view uniqueID, std::string_view fullURL,
                                               std::string_view jsonStrBodyParams) const {
    return GetNetworkHeaderAt(CurrentTimestamp(), form, userToken, uniqueID, fullURL,
                              jsonStrBodyParams);
}

NetworkHeaders NetworkHelper::GetNetworkHeaderAt(int64_t timestamp, const EmptyForm* form,
                                                 std::string_view userToken,
                                                 std::string_view uniqueID,
                                                 std::string_view fullURL,
                                                 std::string_view jsonStrBodyParams) const {
    // The digest and the X-Timestamp header must carry the same text, so it is made once and moved
    // into the header only after the digest has used it.
    std::string timeStamp = std::to_string(timestamp);

    std::optional<std::string> digest;
    auto secret =
        engine::Encryption::Decrypt(_storageKeys.key1, _storageKeys.key2, _digestSecretCipherText);
    if (secret) {
        digest = Digest(timeStamp, jsonStrBodyParams, secret.Value(), fullURL);
        Wipe(secret.Value());
    } else if (!_reportedBadSecret) {
        _reportedBadSecret = true;
        engine::Log::Error("NetworkHelper: the request digest secret does not decipher (" +
                           secret.Error() + "); requests go out unsigned and will be refused");
    }

    std::string authorization = "Bearer ";
    authorization.append(userToken);

    NetworkHeaders headers;
    headers.reserve(8);
    headers.push_back({"Content-Type", std::string(form != nullptr ? EmptyForm::kContentType
                                                                   : "application/json")});
    headers.push_back({"Authorization", std::move(authorization)});
    headers.push_back({"X-Kavo-Device-Id", std::string(uniqueID)});
    // The name is asked for on each call, so a later change shows up in the next request; an empty
    // name still gives the header a value.
    headers.push_back({"X-Kavo-Product-Name",
                       _productName ? std::optional<std::string>(_productName()) : std::nullopt});
    headers.push_back({"X-Timestamp", std::move(timeStamp)});
    headers.push_back({"X-Kavo-Digest", std::move(digest)});
    headers.push_back({"X-Kavo-Digest-Version", std::string(kDigestVersion)});
    headers.push_back({"X-Kavo-App-Version", _appVersionHeader});
    return headers;
}

}  // namespace kavo

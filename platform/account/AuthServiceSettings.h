#pragma once

#include <string>

#include "engine/services/Result.h"
#include "platform/core/PlatformSettings.h"

namespace kavo {

// Where the identity service is and the app's key for it. The service has two bases: the
// account operations ("<identity>/accounts:signUp", ...) and the token renewal
// ("<token>/token"). Against the local devserver both live under one address (the setting
// auth_url); against the production service each is set on its own. Values are never
// logged.
class AuthServiceSettings {
  public:
    // The account operations' base, e.g. "https://identitytoolkit.googleapis.com/v1".
    std::string identityUrl;
    // The token renewal's base, e.g. "https://securetoken.googleapis.com/v1".
    std::string tokenUrl;
    // Sent as the query value "key" on every call.
    std::string apiKey;

    // The path of each base under a single service address (the devserver's layout).
    static constexpr std::string_view kIdentityPath = "/identitytoolkit.googleapis.com/v1";
    static constexpr std::string_view kTokenPath = "/securetoken.googleapis.com/v1";

    // Takes the auth settings out of the platform's settings: auth_identity_url and
    // auth_token_url when set, otherwise each derived from auth_url; then checks them.
    static engine::Result<AuthServiceSettings> From(const PlatformSettings& platform);

    // Both bases are https (or http to a loopback address) URLs without a query or fragment,
    // and the API key is present. A trailing "/" of a base is dropped by From.
    engine::Status Validate() const;
};

}  // namespace kavo

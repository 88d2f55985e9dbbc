/*
 * Turns the platform's raw addresses and key into a checked set of service settings. From trims
 * each address, fills an empty base from the common origin, and hands the result out only after
 * Validate has passed. Validate stops at the first bad value, so a failure names one problem at a
 * time.
 */
#include "platform/account/AuthServiceSettings.h"

#include "engine/services/Http.h"

namespace kavo {
namespace {

// A text made only of slashes ends up empty and therefore counts as unset in From.
std::string WithoutTrailingSlashes(std::string url) {
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

engine::Status CheckBase(std::string_view name, const std::string& url) {
    if (url.empty())
        return engine::Failure{"setting " + std::string(name) + " is empty"};
    // Operation paths are appended to the base, so after a "?" or "#" they would no longer be part
    // of the path.
    if (url.find_first_of("?#") != std::string::npos)
        return engine::Failure{"setting " + std::string(name) +
                               " must not carry a query or a fragment"};
    // Read without libcurl, which is not loaded yet when the settings are checked.
    if (std::string why = engine::Http::CheckUrlSyntax(url); !why.empty())
        return engine::Failure{"setting " + std::string(name) + " is not usable: " + why};
    return {};
}

}  // namespace

engine::Result<AuthServiceSettings> AuthServiceSettings::From(const PlatformSettings& platform) {
    AuthServiceSettings settings;
    const std::string origin = WithoutTrailingSlashes(platform.auth_url);
    settings.identityUrl = WithoutTrailingSlashes(platform.auth_identity_url);
    // With no origin either, the base stays empty and Validate reports it, instead of a bare path
    // passing for an address.
    if (settings.identityUrl.empty() && !origin.empty())
        settings.identityUrl = origin + std::string(kIdentityPath);
    settings.tokenUrl = WithoutTrailingSlashes(platform.auth_token_url);
    if (settings.tokenUrl.empty() && !origin.empty())
        settings.tokenUrl = origin + std::string(kTokenPath);
    settings.apiKey = platform.auth_api_key;
    if (engine::Status s = settings.Validate(); !s)
        return engine::Failure{s.Error()};
    return settings;
}

engine::Status AuthServiceSettings::Validate() const {
    if (engine::Status s = CheckBase("auth_identity_url (or auth_url)", identityUrl); !s)
        return s;
    if (engine::Status s = CheckBase("auth_token_url (or auth_url)", tokenUrl); !s)
        return s;
    if (apiKey.empty())
        return engine::Failure{"setting auth_api_key is empty"};
    return {};
}

}  // namespace kavo

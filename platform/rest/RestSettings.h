#pragma once

#include <span>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/services/JsonRecord.h"
#include "engine/services/Result.h"
#include "platform/core/PlatformSettings.h"

namespace kavo {

// The REST client's installation settings: where the back end is, how connectivity is
// probed, and the request-digest secret. They come from the same places, by the same rules,
// as the platform's other installation settings (PlatformSettings): the settings file, then
// an environment variable, then a command-line flag, the later winning. Setting values are
// never logged.
//
// The digest secret is held only as storage-cipher text (see Encryption); it is deciphered
// each time a request is signed.
class RestSettings {
  public:
    // The API base URL; its path ends in "/v1". https, or plain http to a loopback host.
    std::string rest_domain = "http://127.0.0.1:8787/v1";
    // The connectivity probe: a plain GET of this address must answer below 400.
    std::string probe_url = "http://127.0.0.1:8787/health";
    // How long a probe may take before it counts as offline, in seconds (decimal text).
    std::string probe_timeout_seconds = "10";
    // The request-digest secret as storage-cipher text (base64).
    std::string digest_secret;

    static constexpr auto JsonFields() {
        using engine::JsonField;
        using R = RestSettings;
        return std::tuple{JsonField("rest_domain", &R::rest_domain),
                          JsonField("probe_url", &R::probe_url),
                          JsonField("probe_timeout_seconds", &R::probe_timeout_seconds),
                          JsonField("digest_secret", &R::digest_secret)};
    }

    struct Entry {
        std::string_view name;         // the key in the settings file
        std::string_view environment;  // the environment variable
        std::string_view flag;         // the command-line flag
        std::string RestSettings::*member;
        std::string_view meaning;
    };
    static std::span<const Entry> Entries();

    // Reads the settings from the platform's settings sources (recognised flags are taken
    // out of the arguments). Fails, naming the setting but never its value, when the file
    // named explicitly is missing or does not read, a flag lacks its value, or a setting is
    // not valid (see Validate).
    static engine::Result<RestSettings> Load(const PlatformSettings::Sources& sources);

    // The base and probe URLs are accepted, the probe time limit is a number of seconds
    // above 0 and at most 120, and the digest secret is present and base64.
    engine::Status Validate() const;
    // The probe time limit in seconds (valid settings only).
    double ProbeTimeoutSeconds() const;
};

}  // namespace kavo

#pragma once

#include <string>

#include "engine/services/Result.h"
#include "platform/core/PlatformSettings.h"

namespace kavo {

// The REST client's installation settings: where the back end is, how connectivity is
// probed, and the request-digest secret. They are read with the platform's other
// installation settings (PlatformSettings: the settings file, then an environment variable,
// then a command-line flag); this class checks them for the REST client. Setting values are
// never logged.
//
// The digest secret is held only as storage-cipher text (see Encryption); it is deciphered
// each time a request is signed.
class RestSettings {
  public:
    std::string rest_domain;
    std::string probe_url;
    std::string probe_timeout_seconds;
    std::string digest_secret;

    // Takes the REST settings out of the platform's settings and checks them (see Validate).
    static engine::Result<RestSettings> From(const PlatformSettings& platform);
    // Reads the platform's settings from these sources (recognised flags are taken out of
    // the arguments), then From. Fails, naming the setting but never its value.
    static engine::Result<RestSettings> Load(const PlatformSettings::Sources& sources);

    // The base and probe URLs are accepted, the probe time limit is a number of seconds
    // above 0 and at most 120, and the digest secret is present and base64.
    engine::Status Validate() const;
    // The probe time limit in seconds (valid settings only).
    double ProbeTimeoutSeconds() const;
};

}  // namespace kavo

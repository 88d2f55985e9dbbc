#include "platform/rest/RestSettings.h"

#include <charconv>
#include <optional>

#include "engine/services/Base64.h"
#include "platform/rest/RESTURL.h"

namespace kavo {
namespace {

using engine::Failure;

std::optional<double> ParseSeconds(std::string_view text) {
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

double RestSettings::ProbeTimeoutSeconds() const {
    return ParseSeconds(probe_timeout_seconds).value_or(10.0);
}

engine::Status RestSettings::Validate() const {
    if (engine::Status s = RESTURL::ValidateDomain(rest_domain); !s) {
        return Failure{"setting rest_domain: " + s.Error()};
    }
    if (engine::Status s = RESTURL::ValidateDomain(probe_url); !s) {
        return Failure{"setting probe_url: " + s.Error()};
    }
    std::optional<double> seconds = ParseSeconds(probe_timeout_seconds);
    if (!seconds || !(*seconds > 0.0 && *seconds <= 120.0)) {
        return Failure{
            "setting probe_timeout_seconds must be a number of seconds above 0 and "
            "at most 120"};
    }
    if (digest_secret.empty()) {
        return Failure{
            "setting digest_secret is empty: set it in the settings file, with "
            "KAVO_DIGEST_SECRET or with --digest-secret"};
    }
    if (!engine::Base64::Decode(digest_secret)) {
        return Failure{"setting digest_secret is not storage-cipher text (base64)"};
    }
    return {};
}

engine::Result<RestSettings> RestSettings::From(const PlatformSettings& platform) {
    RestSettings settings;
    settings.rest_domain = platform.rest_domain;
    settings.probe_url = platform.probe_url;
    settings.probe_timeout_seconds = platform.probe_timeout_seconds;
    settings.digest_secret = platform.digest_secret;
    if (engine::Status s = settings.Validate(); !s)
        return Failure{s.Error()};
    return settings;
}

engine::Result<RestSettings> RestSettings::Load(const PlatformSettings::Sources& sources) {
    auto platform = PlatformSettings::Load(sources);
    if (!platform)
        return Failure{platform.Error()};
    return From(platform.Value());
}

}  // namespace kavo

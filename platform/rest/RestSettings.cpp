/*
 * Gathers the REST client's settings from the settings file, the environment and the command line
 * into one checked object. Load picks the file, reads it over the built-in defaults, then walks
 * the kEntries table, letting the environment and then the flag replace each setting. TakeFlag
 * removes the flags it recognises from the caller's argument list, so the caller is left with the
 * rest. Validate runs last, on the merged result, so a bad value in the file does no harm when a
 * later source replaces it.
 */
#include "platform/rest/RestSettings.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/services/Base64.h"
#include "engine/services/JsonRecordReader.h"
#include "platform/rest/RESTURL.h"

namespace kavo {
namespace {

using engine::Failure;
using RS = RestSettings;

// Load applies the sources by walking this table, so a new setting needs a row here for its
// variable and flag, and a JsonFields entry for its file key.
const std::array<RS::Entry, 4> kEntries = {{
    {"rest_domain", "KAVO_REST_DOMAIN", "--rest-domain", &RS::rest_domain,
     "API base URL, ending in /v1"},
    {"probe_url", "KAVO_PROBE_URL", "--probe-url", &RS::probe_url, "connectivity probe address"},
    {"probe_timeout_seconds", "KAVO_PROBE_TIMEOUT", "--probe-timeout", &RS::probe_timeout_seconds,
     "connectivity probe time limit, seconds"},
    {"digest_secret", "KAVO_DIGEST_SECRET", "--digest-secret", &RS::digest_secret,
     "request-digest secret, as storage-cipher text"},
}};

// Takes "--flag VALUE" or "--flag=VALUE" out of the arguments; the last one given wins.
engine::Result<std::optional<std::string>> TakeFlag(std::vector<std::string>& args,
                                                    std::string_view flag) {
    // Stays unset when the flag is absent, which callers tell apart from a flag given with empty
    // text.
    std::optional<std::string> value;
    std::vector<std::string> rest;
    rest.reserve(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A bare "--" ends the flags: it and everything after it are kept as they stand, even text
        // that looks like this flag.
        if (arg == "--") {
            rest.insert(rest.end(), args.begin() + static_cast<long>(i), args.end());
            break;
        }
        if (arg == flag) {
            if (i + 1 >= args.size())
                return Failure{std::string(flag) + " needs a value"};
            // The next argument is the value whatever it looks like, even if it begins with "--".
            // With "--probe-url A x --probe-url=B" the result is B and the arguments shrink to
            // "x".
            value = args[++i];
        } else if (arg.size() > flag.size() && arg.starts_with(flag) && arg[flag.size()] == '=') {
            value = arg.substr(flag.size() + 1);
        } else {
            rest.push_back(arg);
        }
    }
    // The list is replaced only here, so the failure above leaves the caller's arguments
    // untouched.
    args = std::move(rest);
    return value;
}

std::optional<double> ParseSeconds(std::string_view text) {
    double value = 0.0;
    // from_chars ignores the locale and skips no leading space. The end check then refuses
    // trailing text, so "2.5" reads but "10s" does not.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

std::span<const RS::Entry> RestSettings::Entries() {
    return {kEntries.data(), kEntries.size()};
}

// Only unreadable text falls back to 10; the range is not checked here, so "500" would give 500.
// Validate must have passed first.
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
    // Written as a negated range because from_chars also reads "nan": both comparisons are then
    // false, and the value is refused.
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
    // Only the base64 form is checked here; nothing is deciphered until a request is signed.
    if (!engine::Base64::Decode(digest_secret)) {
        return Failure{"setting digest_secret is not storage-cipher text (base64)"};
    }
    return {};
}

engine::Result<RestSettings> RestSettings::Load(const PlatformSettings::Sources& sources) {
    auto environment = [&](std::string_view name) -> const char* {
        // A string_view need not end in a null character, which both lookups require, hence the
        // copy.
        std::string key(name);
        return sources.environment ? sources.environment(key.c_str()) : std::getenv(key.c_str());
    };
    std::vector<std::string> none;
    std::vector<std::string>& args = sources.arguments ? *sources.arguments : none;

    // The same file as the platform's settings: a flag names it, else the environment, else
    // the default. The platform's reader takes its own flag out first, so look at both.
    std::filesystem::path file = sources.defaultFile;
    // Set when the user chose the file. It decides whether a file that does not open is an error
    // or just means the defaults.
    bool named = false;
    if (const char* env = environment(PlatformSettings::kFileEnvironment);
        env != nullptr && *env != '\0') {
        file = env;
        named = true;
    }
    // Works on a copy so that the file flag stays in the caller's arguments.
    std::vector<std::string> probe = args;
    auto fileFlag = TakeFlag(probe, PlatformSettings::kFileFlag);
    if (!fileFlag)
        return Failure{fileFlag.Error()};
    if (fileFlag.Value()) {
        file = *fileFlag.Value();
        named = true;
    }

    RestSettings settings;
    if (!file.empty()) {
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            if (engine::Status s = engine::JsonRecordReader::Read(text.str(), settings); !s) {
                return Failure{"settings file " + file.string() + " does not read: " + s.Error()};
            }
        } else if (named) {
            return Failure{"settings file " + file.string() + " cannot be opened"};
        }
    }

    for (const Entry& entry : kEntries) {
        // Unlike the file variable above, one set to empty text counts here and replaces the
        // value. With 10 in the file, KAVO_PROBE_TIMEOUT=20 and --probe-timeout 30, the result is
        // 30.
        if (const char* env = environment(entry.environment); env != nullptr) {
            settings.*entry.member = env;
        }
        auto flag = TakeFlag(args, entry.flag);
        if (!flag)
            return Failure{flag.Error()};
        if (flag.Value())
            settings.*entry.member = *flag.Value();
    }
    if (engine::Status s = settings.Validate(); !s)
        return Failure{s.Error()};
    return settings;
}

}  // namespace kavo

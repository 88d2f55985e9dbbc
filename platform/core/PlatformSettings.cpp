/*
 * Builds one settings object by laying sources over the member defaults: the JSON file first, then
 * the environment variable and the command-line flag of each table row. A row holds a pointer to
 * its string member, so one loop overrides and another checks the settings without code for each.
 * Flags are taken out of the caller's argument list as they match, which leaves the program its
 * own arguments. The checks wait until all sources are in, since a later one may fill or clear a
 * value.
 */
#include "platform/core/PlatformSettings.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/services/JsonRecordReader.h"
#include "platform/core/TextUnits.h"

namespace kavo {
namespace {

using engine::Failure;
using PS = PlatformSettings;

// The count is part of the type, so a new row needs it raised. If it is larger than the number of
// rows, the spare entries hold a null member pointer, which Load would follow. Row order also
// decides which failure is reported: with both keys empty, the message names KEY_1.
const std::array<PS::Entry, 16> kEntries = {{
    {"KEY_1", "KAVO_KEY_1", "--key1", &PS::KEY_1, true, "storage password (cipher key text)"},
    {"KEY_2", "KAVO_KEY_2", "--key2", &PS::KEY_2, true, "storage salt (cipher IV text)"},
    {"data_dir", "KAVO_DATA_DIR", "--data-dir", &PS::data_dir, false, "the app's data folder"},
    {"rest_domain", "KAVO_REST_DOMAIN", "--rest-domain", &PS::rest_domain, false,
     "API base URL, ending in /v1"},
    {"probe_url", "KAVO_PROBE_URL", "--probe-url", &PS::probe_url, false,
     "connectivity probe address"},
    {"probe_timeout_seconds", "KAVO_PROBE_TIMEOUT", "--probe-timeout", &PS::probe_timeout_seconds,
     false, "connectivity probe time limit, seconds"},
    {"digest_secret", "KAVO_DIGEST_SECRET", "--digest-secret", &PS::digest_secret, false,
     "request-digest secret, as storage-cipher text"},
    {"ping_china_url", "KAVO_PING_CHINA_URL", "--ping-china-url", &PS::ping_china_url, false,
     "reachability ping address on a Chinese-language device"},
    {"ping_china_echo_url", "KAVO_PING_CHINA_ECHO_URL", "--ping-china-echo-url",
     &PS::ping_china_echo_url, false, "reachability echo address on a Chinese-language device"},
    {"auth_url", "KAVO_AUTH_URL", "--auth-url", &PS::auth_url, false,
     "identity service address (both bases under it)"},
    {"auth_identity_url", "KAVO_AUTH_IDENTITY_URL", "--auth-identity-url", &PS::auth_identity_url,
     false, "identity service account base, when not under the address"},
    {"auth_token_url", "KAVO_AUTH_TOKEN_URL", "--auth-token-url", &PS::auth_token_url, false,
     "identity service token base, when not under the address"},
    {"auth_api_key", "KAVO_AUTH_API_KEY", "--api-key", &PS::auth_api_key, false,
     "the app's key for the identity service"},
    {"house_ad_fill_rate", "KAVO_HOUSE_AD_FILL_RATE", "--house-ad-fill-rate",
     &PS::house_ad_fill_rate, false, "share of house-ad loads that fill, 0 to 1"},
    {"house_ad_load_seconds", "KAVO_HOUSE_AD_LOAD_SECONDS", "--house-ad-load-seconds",
     &PS::house_ad_load_seconds, false, "how long a house-ad load takes, seconds"},
    {"house_ad_failure_rate", "KAVO_HOUSE_AD_FAILURE_RATE", "--house-ad-failure-rate",
     &PS::house_ad_failure_rate, false, "share of house-ad shows that fail, 0 to 1"},
}};

// Takes "--flag VALUE" or "--flag=VALUE" out of the arguments; the last one given wins.
engine::Result<std::optional<std::string>> TakeFlag(std::vector<std::string>& args,
                                                    std::string_view flag) {
    // Stays without a value when the flag is absent, which differs from a flag given with empty
    // text: "--data-dir=" yields an empty string that overrides earlier sources.
    std::optional<std::string> value;
    std::vector<std::string> rest;
    rest.reserve(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The marker is kept as well, because Load calls this once per flag and the later calls
        // must stop at the same place.
        if (arg == "--") {  // everything after belongs to the program
            rest.insert(rest.end(), args.begin() + static_cast<long>(i), args.end());
            break;
        }
        if (arg == flag) {
            // Failing here leaves the arguments untouched by this call, as they are replaced only
            // after the loop.
            if (i + 1 >= args.size())
                return Failure{std::string(flag) + " needs a value"};
            // The next argument is the value whatever it looks like: "--key1 --key2 x" gives
            // "--key2" for --key1 and leaves "x".
            value = args[++i];
        } else if (arg.size() > flag.size() && arg.starts_with(flag) && arg[flag.size()] == '=') {
            // Only the '=' right after the flag separates, so "--key1=a=b" gives "a=b". Testing
            // for it also keeps "--key10=x" from passing as --key1.
            value = arg.substr(flag.size() + 1);
        } else {
            rest.push_back(arg);
        }
    }
    args = std::move(rest);
    return value;
}

}  // namespace

std::span<const PS::Entry> PlatformSettings::Entries() {
    // The view covers a constant with static storage, so callers may keep it.
    return {kEntries.data(), kEntries.size()};
}

std::filesystem::path PlatformSettings::DefaultFile(const std::filesystem::path& assetFolder) {
    return assetFolder / "settings" / "platform.json";
}

engine::Result<PlatformSettings> PlatformSettings::Load(const Sources& sources) {
    auto environment = [&](std::string_view name) -> const char* {
        // A string_view need not end in a null character, which getenv relies on, hence the copy.
        std::string key(name);
        return sources.environment ? sources.environment(key.c_str()) : std::getenv(key.c_str());
    };
    std::vector<std::string> none;
    // Without an argument list the flags are sought in an empty one, so the steps below need no
    // special case.
    std::vector<std::string>& args = sources.arguments ? *sources.arguments : none;

    // Which file: a flag, else the environment, else the default (which may be absent).
    std::filesystem::path file = sources.defaultFile;
    bool named = false;
    // An empty variable counts as unset here, unlike the variables of the single settings below.
    if (const char* env = environment(kFileEnvironment); env != nullptr && *env != '\0') {
        file = env;
        named = true;
    }
    // Taken before the table's flags because the file has to be read before anything can override
    // it.
    auto fileFlag = TakeFlag(args, kFileFlag);
    if (!fileFlag)
        return Failure{fileFlag.Error()};
    if (fileFlag.Value()) {
        // An empty value, as in "--settings=", clears the path, and then no file is read, not even
        // the default.
        file = *fileFlag.Value();
        named = true;
    }

    PlatformSettings settings;
    if (!file.empty()) {
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            if (engine::Status s = engine::JsonRecordReader::Read(text.str(), settings); !s) {
                return Failure{"settings file " + file.string() + " does not read: " + s.Error()};
            }
        } else if (named) {
            // A default file that cannot be opened is passed over and the member defaults stand.
            return Failure{"settings file " + file.string() + " cannot be opened"};
        }
    }

    for (const Entry& entry : kEntries) {
        // A variable that is set but empty still overrides: an empty KAVO_PROBE_URL replaces the
        // default address with "". The flag follows in the same pass and so wins: with
        // KAVO_PROBE_TIMEOUT at 5 and "--probe-timeout 3", the result is "3".
        if (const char* env = environment(entry.environment); env != nullptr) {
            settings.*entry.member = env;
        }
        auto flag = TakeFlag(args, entry.flag);
        if (!flag)
            return Failure{flag.Error()};
        if (flag.Value())
            settings.*entry.member = *flag.Value();
    }

    for (const Entry& entry : kEntries) {
        const std::string& value = settings.*entry.member;
        if (entry.required && value.empty()) {
            return Failure{"setting " + std::string(entry.name) + " is empty: set it in " +
                           (file.empty() ? std::string("the settings file") : file.string()) +
                           ", with " + std::string(entry.environment) + " or with " +
                           std::string(entry.flag)};
        }
        // Optional settings are checked too, since bytes from the environment or the command line
        // arrive unconverted.
        if (!value.empty() && !TextUnits::IsValidUtf8(value)) {
            return Failure{"setting " + std::string(entry.name) + " is not valid UTF-8"};
        }
    }
    return settings;
}

}  // namespace kavo

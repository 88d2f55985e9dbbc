#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/services/JsonRecord.h"
#include "engine/services/Result.h"

namespace kavo {

// The platform's installation settings: what differs from one installation to another and
// must never be written in the source (the storage cipher's key texts, and the addresses and
// secrets of the services the platform talks to). Each setting comes, the later winning, from
//   1. the settings file (JSON, assets/settings/platform.json by default; the committed file
//      holds development values only),
//   2. an environment variable,
//   3. a command-line flag, as "--flag VALUE" or "--flag=VALUE".
// A new setting is a member, an entry of JsonFields and a row of Entries, all here.
// Setting values are never logged.
class PlatformSettings {
  public:
    // The storage password, from which the storage cipher's key is formed.
    std::string KEY_1;
    // The storage salt, from which the storage cipher's IV is formed.
    std::string KEY_2;
    // The app's data folder (preference store, device identifier, image cache); empty for
    // the platform's default.
    std::string data_dir;
    // The API base URL; its path ends in "/v1" (checked by the REST client's RestSettings).
    std::string rest_domain = "http://127.0.0.1:8787/v1";
    // The connectivity probe: a plain GET of this address must answer below 400.
    std::string probe_url = "http://127.0.0.1:8787/health";
    // How long a probe may take before it counts as offline, in seconds (decimal text).
    std::string probe_timeout_seconds = "10";
    // The request-digest secret, held only as storage-cipher text (base64).
    std::string digest_secret;
    // On a device whose system language is Chinese, the reachability ping goes to these
    // addresses instead of the one asked for (the ping's own, then its echo); empty: no
    // replacement.
    std::string ping_china_url;
    std::string ping_china_echo_url;
    // The identity service's address: its account and token bases are this address followed
    // by their standard paths (the devserver's layout).
    std::string auth_url = "http://127.0.0.1:8787";
    // The account operations' base and the token renewal's base, each when it is not under
    // auth_url (the production service); empty: derived from auth_url.
    std::string auth_identity_url;
    std::string auth_token_url;
    // The app's key for the identity service.
    std::string auth_api_key;
    // The desktop's house ads (decimal text): the share of ad loads that fill (0 to 1), how
    // long a load takes in seconds, and the share of shows that fail (0 to 1).
    std::string house_ad_fill_rate = "1";
    std::string house_ad_load_seconds = "1";
    std::string house_ad_failure_rate = "0";

    static constexpr auto JsonFields() {
        using engine::JsonField;
        using S = PlatformSettings;
        return std::tuple{JsonField("KEY_1", &S::KEY_1),
                          JsonField("KEY_2", &S::KEY_2),
                          JsonField("data_dir", &S::data_dir),
                          JsonField("rest_domain", &S::rest_domain),
                          JsonField("probe_url", &S::probe_url),
                          JsonField("probe_timeout_seconds", &S::probe_timeout_seconds),
                          JsonField("digest_secret", &S::digest_secret),
                          JsonField("ping_china_url", &S::ping_china_url),
                          JsonField("ping_china_echo_url", &S::ping_china_echo_url),
                          JsonField("auth_url", &S::auth_url),
                          JsonField("auth_identity_url", &S::auth_identity_url),
                          JsonField("auth_token_url", &S::auth_token_url),
                          JsonField("auth_api_key", &S::auth_api_key),
                          JsonField("house_ad_fill_rate", &S::house_ad_fill_rate),
                          JsonField("house_ad_load_seconds", &S::house_ad_load_seconds),
                          JsonField("house_ad_failure_rate", &S::house_ad_failure_rate)};
    }

    // How each setting can be overridden.
    struct Entry {
        std::string_view name;         // the key in the settings file
        std::string_view environment;  // the environment variable
        std::string_view flag;         // the command-line flag
        std::string PlatformSettings::*member;
        bool required;             // must end up non-empty
        std::string_view meaning;  // one line for a program's usage text
    };
    static std::span<const Entry> Entries();

    // The preference store's file in the data folder.
    static constexpr std::string_view kPrefsFileName = "prefs.sqlite3";

    // The environment variable naming another settings file, and its flag.
    static constexpr std::string_view kFileEnvironment = "KAVO_SETTINGS";
    static constexpr std::string_view kFileFlag = "--settings";

    struct Sources {
        // The settings file used unless the environment or a flag names another.
        std::filesystem::path defaultFile;
        // Looks an environment variable up (null when unset); empty means the process's own.
        std::function<const char*(const char*)> environment;
        // The command line without the program name. Recognised flags and their values are
        // removed; what is left is for the program.
        std::vector<std::string>* arguments = nullptr;
    };

    // Reads the settings. Fails, with a message that names the setting (never its value),
    // when the file named explicitly is missing, the file does not read, a flag lacks its
    // value, or a required setting is empty or not valid UTF-8.
    static engine::Result<PlatformSettings> Load(const Sources& sources);

    // The settings file in the asset folder: "<assets>/settings/platform.json".
    static std::filesystem::path DefaultFile(const std::filesystem::path& assetFolder);
};

}  // namespace kavo

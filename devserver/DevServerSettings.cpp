/*
 * Reads the server's settings from a JSON file, environment variables and command-line flags, and
 * checks them. One table, Specs(), ties each setting's three names to its field, kind and range;
 * the file reader, the flag parser and the help text all work from it. Resolve() applies the
 * sources in rising priority: built-in defaults, file, environment, flags. Values from every
 * source are converted by the same functions, except that texts and paths in the file are handled
 * separately. Validate() then checks the rules that span several settings or need a value to be
 * present, and has to be called by whoever uses the result.
 */
#include "devserver/DevServerSettings.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace devserver {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One setting: its name in the file, its environment variable and flag, and the field it
// sets (exactly one of the member pointers is set, as `kind` says).
struct SettingSpec {
    // Path differs from Text only when read from the settings file, where a relative path is taken
    // from that file's folder. Int and Int64 differ only in the width of the field.
    enum class Kind { Text, Path, Int, Int64, Bool, Real };
    // Also the name used in error messages about a value, even when that value came from a flag or
    // the environment.
    const char* key;
    const char* env;
    const char* flag;
    const char* help;
    Kind kind;
    // SetFromText and SetFromJson choose the pointer by `kind` without a null check, so a row
    // whose kind and pointer disagree would dereference a null member pointer. The Text, Int, Bool
    // and Real helpers set both together.
    std::string DevServerSettings::*text = nullptr;
    int DevServerSettings::*int32 = nullptr;
    int64_t DevServerSettings::*int64 = nullptr;
    bool DevServerSettings::*flagField = nullptr;
    double DevServerSettings::*real = nullptr;
    // The inclusive range, used for Int and Int64 only.
    int64_t min = 0;
    int64_t max = 0;
};

// Parses a whole number and checks its range, both ends included. `used` counts the characters
// stoll consumed and must equal the length, so "80x" fails with 2 of 3 used. Empty text and a
// number too large for 64 bits make stoll throw and end in the same error.
int64_t ToInt(const std::string& name, const std::string& text, int64_t min, int64_t max) {
    size_t used = 0;
    int64_t value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (...) {
        used = 0;
    }
    if (used == 0 || used != text.size() || value < min || value > max) {
        throw std::invalid_argument(name + " must be a whole number from " + std::to_string(min) +
                                    " to " + std::to_string(max) + ", not \"" + text + "\"");
    }
    return value;
}

// Like ToInt, it accepts the text only if all of it was consumed. The test is written !(value > 0)
// rather than value <= 0 so that it also rejects NaN, for which every comparison is false.
double ToDouble(const std::string& name, const std::string& text) {
    size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (...) {
        used = 0;
    }
    if (used == 0 || used != text.size() || !(value > 0)) {
        throw std::invalid_argument(name + " must be a positive number, not \"" + text + "\"");
    }
    return value;
}

// The words are matched exactly, so "True" or an empty text is an error rather than a silent
// false.
bool ToBool(const std::string& name, const std::string& text) {
    if (text == "1" || text == "true" || text == "on" || text == "yes")
        return true;
    if (text == "0" || text == "false" || text == "off" || text == "no")
        return false;
    throw std::invalid_argument(name + " must be true or false, not \"" + text + "\"");
}

// Turns a JSON scalar into the text a flag would carry, so that SetFromText can apply the same
// checks. A quoted "8787" therefore works for a number too, and 1 works for a switch. Null, arrays
// and objects are refused.
std::string JsonText(const std::string& key, const json& v) {
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_boolean())
        return v.get<bool>() ? "true" : "false";
    if (v.is_number_integer() || v.is_number_unsigned())
        return std::to_string(v.get<int64_t>());
    if (v.is_number_float()) {
        std::ostringstream s;
        // Seventeen significant digits are enough for a double to survive the trip through text
        // and back unchanged. A whole value such as 8787.0 prints as "8787", so an integer setting
        // accepts it, while 8787.5 is refused by ToInt.
        s.precision(17);
        s << v.get<double>();
        return s.str();
    }
    throw std::invalid_argument("setting \"" + key + "\" has the wrong type");
}

// An empty value stays empty, since that means "not set" for several paths; joined to the base it
// would turn into the folder itself. With base /etc/kavo, "../seed.json" becomes "/etc/seed.json",
// and an absolute path is returned as it was written.
std::string ResolvePath(const fs::path& base, const std::string& value) {
    if (value.empty() || base.empty())
        return value;
    fs::path p(value);
    return p.is_absolute() ? value : (base / p).lexically_normal().string();
}

// Converts and stores one value by its kind. The field is assigned only after the conversion
// succeeds, so a bad value throws and leaves it unchanged. Paths are stored as given here, which
// keeps those from flags and the environment relative to the working directory.
void SetFromText(const SettingSpec& spec, DevServerSettings& s, const std::string& text) {
    using Kind = SettingSpec::Kind;
    switch (spec.kind) {
        case Kind::Text:
        case Kind::Path:
            s.*spec.text = text;
            break;
        case Kind::Int:
            // The cast loses nothing: the largest upper limit in Specs() is 86400 * 366 =
            // 31,622,400, well within a 32-bit int. A new row for an int field must keep to that.
            s.*spec.int32 = static_cast<int>(ToInt(spec.key, text, spec.min, spec.max));
            break;
        case Kind::Int64:
            s.*spec.int64 = ToInt(spec.key, text, spec.min, spec.max);
            break;
        case Kind::Bool:
            s.*spec.flagField = ToBool(spec.key, text);
            break;
        case Kind::Real:
            s.*spec.real = ToDouble(spec.key, text);
            break;
    }
}

// Stores one value from the settings file. Texts and paths must be JSON strings, so a bare number
// isn't quietly turned into a text; the other kinds go through JsonText and SetFromText.
void SetFromJson(const SettingSpec& spec, DevServerSettings& s, const json& v,
                 const fs::path& base) {
    if (spec.kind == SettingSpec::Kind::Text || spec.kind == SettingSpec::Kind::Path) {
        if (!v.is_string()) {
            throw std::invalid_argument(std::string("setting \"") + spec.key + "\" must be a text");
        }
        s.*spec.text = spec.kind == SettingSpec::Kind::Path
                           ? ResolvePath(base, v.get<std::string>())
                           : v.get<std::string>();
        return;
    }
    SetFromText(spec, s, JsonText(spec.key, v));
}

// Makes a Text or, with isPath, a Path row. Both use the same string field pointer, so the flag
// only changes how the settings file's value is resolved.
SettingSpec Text(const char* key, const char* env, const char* flag, const char* help,
                 std::string DevServerSettings::*field, bool isPath = false) {
    SettingSpec spec{key, env, flag, help,
                     isPath ? SettingSpec::Kind::Path : SettingSpec::Kind::Text};
    spec.text = field;
    return spec;
}

SettingSpec Int(const char* key, const char* env, const char* flag, const char* help,
                int DevServerSettings::*field, int64_t min, int64_t max) {
    SettingSpec spec{key, env, flag, help, SettingSpec::Kind::Int};
    spec.int32 = field;
    spec.min = min;
    spec.max = max;
    return spec;
}

// The same name for 64-bit fields: the type of the member pointer picks the overload, so a table
// row needn't say how wide its field is.
SettingSpec Int(const char* key, const char* env, const char* flag, const char* help,
                int64_t DevServerSettings::*field, int64_t min, int64_t max) {
    SettingSpec spec{key, env, flag, help, SettingSpec::Kind::Int64};
    spec.int64 = field;
    spec.min = min;
    spec.max = max;
    return spec;
}

SettingSpec Bool(const char* key, const char* env, const char* flag, const char* help,
                 bool DevServerSettings::*field) {
    SettingSpec spec{key, env, flag, help, SettingSpec::Kind::Bool};
    spec.flagField = field;
    return spec;
}

SettingSpec Real(const char* key, const char* env, const char* flag, const char* help,
                 double DevServerSettings::*field) {
    SettingSpec spec{key, env, flag, help, SettingSpec::Kind::Real};
    spec.real = field;
    return spec;
}

// The single list of settings. A row added here is at once accepted in the file, the environment
// and the flags, and appears in the help. The table is built on the first call and never changed,
// so the pointers FindByKey and FindByFlag return stay valid.
const std::vector<SettingSpec>& Specs() {
    using S = DevServerSettings;
    // Keys, variables and flags must each be unique, since the lookups stop at the first match.
    // accessLog is a Text although it may name a file: as a Path, the words "stderr" and "off"
    // would be joined to the settings file's folder.
    static const std::vector<SettingSpec> specs = {
        Text("bindAddress", "KAVO_DEVSERVER_BIND", "--bind", "address to listen on",
             &S::bindAddress),
        Int("port", "KAVO_DEVSERVER_PORT", "--port", "port (0 picks a free one)", &S::port, 0,
            65535),
        Text("dataDir", "KAVO_DEVSERVER_DATA_DIR", "--data-dir", "folder of the database",
             &S::dataDir, true),
        Text("publicBaseUrl", "KAVO_DEVSERVER_PUBLIC_URL", "--public-url",
             "scheme://host:port the client uses (the digest covers it)", &S::publicBaseUrl),
        Text("digestSecret", "KAVO_DEVSERVER_DIGEST_SECRET", "--digest-secret",
             "request digest secret (prefer the environment variable)", &S::digestSecret),
        Int("tokenLifetimeSeconds", "KAVO_DEVSERVER_TOKEN_LIFETIME", "--token-lifetime",
            "ID token lifetime in seconds", &S::tokenLifetimeSeconds, 0, 86400 * 7),
        Text("seedFile", "KAVO_DEVSERVER_SEED", "--seed", "seed file (JSON)", &S::seedFile, true),
        Text("messagesFile", "KAVO_DEVSERVER_MESSAGES", "--messages",
             "multilingual messages (JSON)", &S::messagesFile, true),
        Text("iconsDir", "KAVO_DEVSERVER_ICONS", "--icons", "folder of the static icons",
             &S::iconsDir, true),
        Bool("https", "KAVO_DEVSERVER_HTTPS", "--https", "serve HTTPS", &S::https),
        Text("certFile", "KAVO_DEVSERVER_CERT", "--cert", "TLS certificate (PEM)", &S::certFile,
             true),
        Text("keyFile", "KAVO_DEVSERVER_KEY", "--key", "TLS private key (PEM)", &S::keyFile, true),
        Text("apiKey", "KAVO_DEVSERVER_API_KEY", "--api-key", "auth API key (empty: any)",
             &S::apiKey),
        Text("authProject", "KAVO_DEVSERVER_AUTH_PROJECT", "--auth-project", "auth project name",
             &S::authProject),
        Int("passwordMinLength", "KAVO_DEVSERVER_PASSWORD_MIN", "--password-min",
            "shortest password accepted", &S::passwordMinLength, 1, 128),
        Int("passwordHashIterations", "KAVO_DEVSERVER_PBKDF2_ITERATIONS", "--pbkdf2-iterations",
            "PBKDF2 iterations for new passwords", &S::passwordHashIterations, 1000, 10'000'000),
        Int("signInMaxFailures", "KAVO_DEVSERVER_SIGNIN_MAX_FAILURES", "--signin-max-failures",
            "failed sign-ins before an address is throttled", &S::signInMaxFailures, 1, 1000),
        Int("signInFailureWindowSeconds", "KAVO_DEVSERVER_SIGNIN_WINDOW", "--signin-window",
            "window of the sign-in throttle, seconds", &S::signInFailureWindowSeconds, 1, 86400),
        Int("oobCodeLifetimeSeconds", "KAVO_DEVSERVER_OOB_LIFETIME", "--oob-lifetime",
            "lifetime of e-mail action codes, seconds", &S::oobCodeLifetimeSeconds, 1, 86400 * 30),
        Int("timestampWindowSeconds", "KAVO_DEVSERVER_TIMESTAMP_WINDOW", "--timestamp-window",
            "allowed clock difference of signed requests, seconds", &S::timestampWindowSeconds, 1,
            86400),
        Int("potPeriodSeconds", "KAVO_DEVSERVER_POT_PERIOD", "--pot-period",
            "pot length in seconds (604800 for a week)", &S::potPeriodSeconds, 60, 86400 * 366),
        Bool("deviceBinding", "KAVO_DEVSERVER_DEVICE_BINDING", "--device-binding",
             "refuse a device other than the last login's", &S::deviceBinding),
        Int("maxBodyBytes", "KAVO_DEVSERVER_MAX_BODY", "--max-body", "largest request body, bytes",
            &S::maxBodyBytes, 1024, 16 * 1024 * 1024),
        Int("captchaLifetimeSeconds", "KAVO_DEVSERVER_CAPTCHA_LIFETIME", "--captcha-lifetime",
            "lifetime of a deletion picture code, seconds", &S::captchaLifetimeSeconds, 1, 3600),
        Int("ledgerDelayMillis", "KAVO_DEVSERVER_LEDGER_DELAY", "--ledger-delay",
            "time the simulated IOTA ledger takes, ms", &S::ledgerDelayMillis, 0, 60000),
        Real("rateBaseKavoUsd", "KAVO_DEVSERVER_RATE_KAVO", "--rate-kavo", "USD per token (base)",
             &S::rateBaseKavoUsd),
        Real("rateBaseIotaUsd", "KAVO_DEVSERVER_RATE_IOTA", "--rate-iota",
             "USD per IOTA unit (base)", &S::rateBaseIotaUsd),
        Bool("fullSync", "KAVO_DEVSERVER_FULL_SYNC", "--full-sync",
             "wait for the disk on every commit", &S::fullSync),
        Bool("devControls", "KAVO_DEVSERVER_DEV_CONTROLS", "--dev-controls",
             "serve the /dev controls to loopback callers", &S::devControls),
        Int("threads", "KAVO_DEVSERVER_THREADS", "--threads", "worker threads", &S::threads, 1,
            256),
        Int("ioThreads", "KAVO_DEVSERVER_IO_THREADS", "--io-threads",
            "threads that serve the connections", &S::ioThreads, 1, 64),
        Int("maxHeaderBytes", "KAVO_DEVSERVER_MAX_HEADER", "--max-header",
            "largest request head (request line and headers), bytes", &S::maxHeaderBytes, 1024,
            1024 * 1024),
        Int("maxHeaderCount", "KAVO_DEVSERVER_MAX_HEADER_COUNT", "--max-header-count",
            "most header lines in one request", &S::maxHeaderCount, 8, 10000),
        Int("maxLineBytes", "KAVO_DEVSERVER_MAX_LINE", "--max-line",
            "longest request line or header line, bytes", &S::maxLineBytes, 256, 1024 * 1024),
        Int("idleTimeoutSeconds", "KAVO_DEVSERVER_IDLE_TIMEOUT", "--idle-timeout",
            "seconds a connection may stay silent", &S::idleTimeoutSeconds, 1, 3600),
        Int("requestTimeoutSeconds", "KAVO_DEVSERVER_REQUEST_TIMEOUT", "--request-timeout",
            "seconds a request may take to arrive", &S::requestTimeoutSeconds, 1, 3600),
        Int("maxConnections", "KAVO_DEVSERVER_MAX_CONNECTIONS", "--max-connections",
            "connections open at once", &S::maxConnections, 1, 1'000'000),
        Int("maxConnectionsPerAddress", "KAVO_DEVSERVER_MAX_CONNECTIONS_PER_ADDRESS",
            "--max-connections-per-address", "connections open at once from one address",
            &S::maxConnectionsPerAddress, 1, 1'000'000),
        Text("accessLog", "KAVO_DEVSERVER_ACCESS_LOG", "--access-log",
             "stderr, off, or a file to append to", &S::accessLog),
        Text("portFile", "KAVO_DEVSERVER_PORT_FILE", "--port-file",
             "file that receives the bound port", &S::portFile),
    };
    return specs;
}

// Compares the text, not the pointers, as one side is a std::string. Gives null for an unknown
// key, which the caller reports.
const SettingSpec* FindByKey(const std::string& key) {
    for (const auto& spec : Specs()) {
        if (key == spec.key)
            return &spec;
    }
    return nullptr;
}

// The flag includes its leading dashes. "--settings" and "--help" are not in the table, so
// Resolve() handles them itself.
const SettingSpec* FindByFlag(const std::string& flag) {
    for (const auto& spec : Specs()) {
        if (flag == spec.flag)
            return &spec;
    }
    return nullptr;
}

}  // namespace

// Starts from the built-in defaults and overrides only the keys present in the file. An unknown
// key is an error, so a misspelt setting can't be ignored unnoticed.
DevServerSettings DevServerSettings::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::invalid_argument("cannot read the settings file " + path);
    }
    // With exceptions turned off, the parser returns a discarded value for malformed text, so one
    // check covers both bad JSON and a top level that isn't an object.
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        throw std::invalid_argument("the settings file " + path + " is not a JSON object");
    }
    // Made absolute first, so that the resolved paths keep their meaning whatever the working
    // directory is later, even for a file given by a bare name.
    const fs::path base = fs::absolute(fs::path(path)).parent_path();
    DevServerSettings settings;
    for (const auto& [key, value] : doc.items()) {
        // Keys starting with an underscore are skipped whatever their value, which gives the file
        // a way to hold notes. The empty key isn't skipped and fails as unknown.
        if (!key.empty() && key[0] == '_') {
            continue;  // comments
        }
        const SettingSpec* spec = FindByKey(key);
        if (spec == nullptr) {
            throw std::invalid_argument("unknown setting \"" + key + "\" in " + path);
        }
        SetFromJson(*spec, settings, value, base);
    }
    return settings;
}

// Works in two passes: the flags are only collected at first, because "--settings" may come after
// them and the file must be loaded before they can override it. Required values aren't checked
// here; that is left to Validate(), so that help can be shown without a complete setup.
DevServerSettings DevServerSettings::Resolve(const std::vector<std::string>& args,
                                             const EnvLookup& env, const std::string& defaultFile,
                                             bool& showHelp) {
    showHelp = false;
    std::string file = defaultFile;
    // The variable replaces the default file and "--settings" replaces both. If the name ends up
    // empty, no file is read and the built-in defaults are the starting point.
    if (auto fromEnv = env("KAVO_DEVSERVER_SETTINGS")) {
        file = *fromEnv;
    }
    // Flags as (flag, value) pairs; "--flag=value" and "--flag value" both work.
    std::vector<std::pair<std::string, std::string>> flags;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after a request for help, so a bad option or an unreadable settings
            // file still throws.
            showHelp = true;
            continue;
        }
        std::string value;
        // Only the first equals sign splits, so a value may contain more of them:
        // "--digest-secret=a=b" gives the value "a=b".
        auto eq = arg.find('=');
        bool hasValue = eq != std::string::npos;
        if (hasValue) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        // Checked before a value is taken, so an unknown option is reported by its name and not as
        // one that lacks a value.
        if (arg != "--settings" && FindByFlag(arg) == nullptr) {
            throw std::invalid_argument("unknown option " + arg + " (see --help)");
        }
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                throw std::invalid_argument("option " + arg + " needs a value");
            }
            // The next argument is consumed whatever it looks like. Switches need a value too:
            // "--https --port" would try to read "--port" as true or false and fail.
            value = args[++i];
        }
        if (arg == "--settings") {
            file = value;
        } else {
            flags.emplace_back(arg, value);
        }
    }
    DevServerSettings settings = file.empty() ? DevServerSettings{} : FromFile(file);
    for (const auto& spec : Specs()) {
        // A variable that is set but empty still counts. It clears a text setting and is an error
        // for a number or a switch.
        if (auto value = env(spec.env)) {
            SetFromText(spec, settings, *value);
        }
    }
    // Applied in the order given, so the last of a repeated flag wins. FindByFlag can't return
    // null here, because the loop above let only known flags into the list.
    for (const auto& [flag, value] : flags) {
        SetFromText(*FindByFlag(flag), settings, value);
    }
    return settings;
}

// The option list is generated from the table, so it can't drift from what is accepted. Only
// "--settings" is added by hand, as it has no row.
std::string DevServerSettings::Usage() {
    std::ostringstream out;
    out << "kavo-devserver: the local reference back end and auth service (for development).\n\n"
           "Usage: kavo-devserver [--settings FILE] [--option VALUE ...]\n\n"
           "Settings come from the settings file, then the environment, then these options:\n";
    for (const auto& spec : Specs()) {
        out << "  " << spec.flag << " VALUE\n      " << spec.help << " (setting \"" << spec.key
            << "\", environment " << spec.env << ")\n";
    }
    out << "  --settings FILE\n      settings file (environment KAVO_DEVSERVER_SETTINGS)\n";
    return out.str();
}

// Takes the first that applies: the setting, XDG_DATA_HOME, HOME, and at last a folder relative to
// the working directory. Here an empty variable counts as unset, or the result would be a path
// relative to nothing. HOME=/home/dev gives "/home/dev/.local/share/kavo-devserver".
std::string DevServerSettings::EffectiveDataDir(const EnvLookup& env) const {
    if (!dataDir.empty())
        return dataDir;
    if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty()) {
        return (fs::path(*xdg) / "kavo-devserver").string();
    }
    if (auto home = env("HOME"); home && !home->empty()) {
        return (fs::path(*home) / ".local" / "share" / "kavo-devserver").string();
    }
    return "kavo-devserver-data";
}

// Throws on the first rule that is broken. It covers what a single value can't show; number ranges
// were already enforced by ToInt when the text was read. DevServer calls it before it touches the
// disk.
void DevServerSettings::Validate() const {
    if (digestSecret.empty()) {
        throw std::invalid_argument(
            "the digest secret is empty: set \"digestSecret\" or "
            "KAVO_DEVSERVER_DIGEST_SECRET");
    }
    if (seedFile.empty() || messagesFile.empty() || iconsDir.empty()) {
        throw std::invalid_argument(
            "the seed file, the messages file and the icons folder must be set");
    }
    // True when exactly one of the two is empty. With both empty and HTTPS on, the server makes
    // its own pair in the data folder.
    if (certFile.empty() != keyFile.empty()) {
        throw std::invalid_argument("give both a certificate and a key, or neither");
    }
    // A line is part of the request head, so a longer line limit could never be reached.
    if (maxLineBytes > maxHeaderBytes) {
        throw std::invalid_argument("the line limit must not exceed the header limit");
    }
    // rfind with position 0 can match only at the start, which makes it a prefix test. The server
    // later cuts the origin out of this URL by looking for "://", so the scheme has to be there.
    // The comparison is case-sensitive.
    if (!publicBaseUrl.empty() && publicBaseUrl.rfind("http://", 0) != 0 &&
        publicBaseUrl.rfind("https://", 0) != 0) {
        throw std::invalid_argument("the public base URL must start with http:// or https://");
    }
}

}  // namespace devserver

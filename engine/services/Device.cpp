/*
 * Gives the app a lasting identifier and passes language, link, clipboard and quit requests on to
 * the platform object. The identifier is looked for in the cached member, then in the data folder,
 * and is otherwise made new and written back. Links must pass a static check before the platform
 * sees them. Refusals and failures are logged and do not stop the app.
 */
#include "engine/services/Device.h"

#include <array>

#include "engine/core/AsciiText.h"
#include "engine/core/Log.h"
#include "engine/services/SecureRandom.h"

namespace engine {
namespace {

// A version 4 (random) UUID in lower-case hexadecimal.
std::string NewUuid() {
    std::array<uint8_t, 16> bytes{};
    SecureRandom::Fill(bytes);
    // The high four bits of byte 6 hold the version and the top two bits of byte 8 the variant, so
    // 0xff in both becomes 0x4f and 0xbf.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before these bytes land at text positions 8, 13, 18 and 23, the ones IsUuid
        // expects.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out.push_back('-');
        out.push_back(kHex[bytes[i] >> 4]);
        out.push_back(kHex[bytes[i] & 0x0f]);
    }
    return out;
}

}  // namespace

Device::Device(DevicePlatform& platform, const DataFolder& dataFolder, std::string appVersion,
               LaunchArguments launch)
    : platform_(platform),
      dataFolder_(dataFolder),
      appVersion_(std::move(appVersion)),
      launch_(std::move(launch)) {}

// Checks the layout NewUuid writes, so upper-case digits are refused. The version and variant
// digits are not examined.
bool Device::IsUuid(std::string_view text) {
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

const std::string& Device::UniqueIdentifier() {
    // Empty means not looked up yet. Both paths below fill the member, so later calls skip the
    // file.
    if (!uniqueId_.empty())
        return uniqueId_;
    Result<std::string> stored = dataFolder_.ReadFile(kIdentifierFile);
    if (stored) {
        std::string id = stored.Value();
        // The file is written with a final newline. Left in place, it would make 37 characters,
        // IsUuid would refuse them, and every run would get a new identifier.
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r'))
            id.pop_back();
        if (IsUuid(id))
            return uniqueId_ = id;
        Log::Warning("Device: the identifier file is damaged; a new identifier is made");
    }
    uniqueId_ = NewUuid();
    Status saved = dataFolder_.WriteFileAtomic(kIdentifierFile, uniqueId_ + "\n");
    if (!saved) {
        Log::Error("Device: cannot keep the identifier (" + saved.Error() +
                   "); it holds for this run only");
    }
    return uniqueId_;
}

std::string Device::SystemLanguage() const {
    std::vector<std::string> locales = platform_.PreferredLocales();
    for (const std::string& locale : locales) {
        if (!locale.empty())
            return locale;
    }
    return "en";
}

bool Device::IsOpenableUrl(std::string_view url) {
    // The unsigned cast keeps bytes from 0x80 up from turning negative where char is signed, which
    // would make them count as control characters.
    for (char c : url) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f)
            return false;
    }
    size_t colon = url.find(':');
    if (colon == std::string_view::npos)
        return false;
    std::string_view scheme = url.substr(0, colon);
    std::string_view rest = url.substr(colon + 1);
    if (EqualsIgnoringAsciiCase(scheme, "http") || EqualsIgnoringAsciiCase(scheme, "https") ||
        EqualsIgnoringAsciiCase(scheme, "market")) {
        return rest.size() > 2 && rest.substr(0, 2) == "//";
    }
    return EqualsIgnoringAsciiCase(scheme, "mailto") && !rest.empty();
}

// False covers both a refused link, for which the platform is not called, and one the system
// failed to open.
bool Device::OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("Device: refused to open \"" + std::string(url) + "\"");
        return false;
    }
    bool opened = platform_.OpenUrl(url);
    if (!opened)
        Log::Warning("Device: the system could not open " + std::string(url));
    return opened;
}

void Device::Share(std::string_view text) {
    platform_.SetClipboardText(text);
    Log::Info("Share (copied to the clipboard): " + std::string(text));
}

void Device::Quit() {
    Log::Info("Device: quit requested");
    platform_.RequestQuit();
}

}  // namespace engine

/*
 * Lists a preference store as tab-separated lines of key, kind and readable value. Dump loads the
 * settings, refuses arguments it does not know, opens the store and walks its keys. A key found by
 * PreferenceKeys goes through ValueOf, which prints a plain int as it is and deciphers a text; any
 * other key goes to UnknownValueOf, which deciphers nothing. Without --show-secrets, secret and
 * unknown texts are held back.
 */
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/services/Encryption.h"
#include "engine/services/JsonRecordWriter.h"
#include "engine/services/SqlitePrefs.h"
#include "platform/account/PreferenceKeys.h"
#include "platform/core/TextUnits.h"
#include "tools/kavo/KavoTool.h"
#include "tools/kavo/ToolSettings.h"

namespace kavo {
namespace {

constexpr std::string_view kMask = "******** (--show-secrets shows it)";

// A value on one line, as a JSON string: the engine's writer escapes quotes, backslashes and
// control characters, and shows bytes that are not UTF-8 as U+FFFD.
std::string Shown(std::string_view text) {
    std::string out;
    engine::JsonRecordWriter::WriteString(out, text);
    return out;
}

std::string ValueOf(const engine::Prefs& prefs, const PreferenceKey& row, const std::string& key,
                    const engine::StorageKeys& keys, bool showSecrets) {
    if (row.form == PreferenceForm::PlainInt) {
        // The control character is a fallback that marks "no text here", so any other answer means
        // the entry holds a text and is not read as a number.
        if (!prefs.HasKey(key) || prefs.GetString(key, "\x01") != "\x01") {
            return "not a plain int (holds a text)";
        }
        return std::to_string(prefs.GetInt(key, 0));
    }
    const std::string stored = prefs.GetString(key, "");
    // An empty entry is reported before Decrypt is tried on it.
    if (stored.empty())
        return "holds no text";
    // A text that cannot be deciphered puts its error in the value column, and the dump goes on
    // with the next key.
    auto plain = engine::Encryption::Decrypt(keys.key1, keys.key2, stored);
    if (!plain)
        return "damaged (read as absent): " + plain.Error();
    // The test is on the deciphered text, so an empty secret shows as "" and can be told from one
    // that is set.
    if (row.isSecret && !showSecrets && !plain.Value().empty())
        return std::string(kMask);
    return Shown(plain.Value());
}

// A key outside the platform's layout (another game's, or left by an older build): its kind,
// and its value when it is a number. A text is shown only with --show-secrets, since nothing
// says whether it is enciphered.
std::string UnknownValueOf(const engine::Prefs& prefs, const std::string& key, bool showSecrets) {
    constexpr std::string_view kNoText = "\x01";
    const std::string text = prefs.GetString(key, kNoText);
    if (text == kNoText)
        return "unknown key, plain int\t" + std::to_string(prefs.GetInt(key, 0));
    // Only the length is given, in bytes: a text of five ASCII letters reads "5 bytes".
    if (!showSecrets)
        return "unknown key, text\t" + std::to_string(text.size()) +
               " bytes (--show-secrets shows it)";
    return "unknown key, text\t" + Shown(text);
}

int Dump(std::vector<std::string>& args, const KavoTool::Context& context) {
    // Must come before the argument loop: Load takes out the settings flags such as --data-dir,
    // which the loop would refuse. Bad arguments exit with 2, other failures with 1.
    auto settings = ToolSettings::Load(args, context);
    if (!settings) {
        context.err << "kavo prefs dump: " << settings.Error() << '\n';
        return 1;
    }
    bool showSecrets = false;
    for (const std::string& arg : args) {
        if (arg == "--show-secrets") {
            showSecrets = true;
        } else {
            context.err << "kavo prefs dump: unexpected argument " << Shown(arg) << '\n';
            return 2;
        }
    }
    if (settings.Value().data_dir.empty()) {
        context.err
            << "kavo prefs dump: no data folder: give --data-dir DIR or set KAVO_DATA_DIR\n";
        return 1;
    }
    const std::filesystem::path file =
        std::filesystem::path(settings.Value().data_dir) / PlatformSettings::kPrefsFileName;
    // With an error code the check gives false instead of throwing, so an unreadable path is
    // reported like a missing store, before Open is called.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        context.err << "kavo prefs dump: no preference store at " << file.string() << '\n';
        return 1;
    }
    auto prefs = engine::SqlitePrefs::Open(file);
    if (!prefs) {
        context.err << "kavo prefs dump: " << prefs.Error() << '\n';
        return 1;
    }
    const engine::StorageKeys keys = ToolSettings::Keys(settings.Value());
    const engine::Prefs& store = *prefs.Value();
    for (const std::string& key : store.Keys()) {
        if (const PreferenceKey* row = PreferenceKeys::Find(key); row != nullptr) {
            context.out << key << '\t' << PreferenceKeys::FormName(row->form) << '\t'
                        << ValueOf(store, *row, key, keys, showSecrets) << '\n';
        } else {
            // UnknownValueOf puts its own tab between kind and value, which keeps the three
            // columns.
            context.out << key << '\t' << UnknownValueOf(store, key, showSecrets) << '\n';
        }
    }
    return 0;
}

}  // namespace

void AddPrefsCommands(KavoTool& tool) {
    tool.Add({{"prefs", "dump"},
              "[--data-dir DIR] [--show-secrets]",
              "lists the preferences: key, kind and plain value (tokens masked)",
              Dump});
}

}  // namespace kavo

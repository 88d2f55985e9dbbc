/*
 * Registers the encrypt and decrypt commands, which turn one argument into its stored form or back
 * and print the result. Both take the same path: ToolSettings::Load reads the keys and removes its
 * own flags from the arguments, TakeOne then insists on exactly one argument, and
 * engine::Encryption does the work. The settings must be loaded first, or a flag such as --key1
 * would be counted as part of the text. Exit status 2 means a wrong number of arguments, 1 a
 * settings or cipher failure, and 0 a printed result.
 */
#include <ostream>

#include "engine/services/Encryption.h"
#include "tools/kavo/KavoTool.h"
#include "tools/kavo/ToolSettings.h"

namespace kavo {
namespace {

// The one argument a cipher command takes, after the settings flags are gone.
bool TakeOne(std::vector<std::string>& args, const KavoTool::Context& context,
             std::string_view command, std::string& value) {
    // Dropped before the count, so that "-- TEXT" leaves one argument and not two.
    ToolSettings::DropOptionsEnd(args);
    if (args.size() != 1) {
        context.err << "kavo " << command << ": expected one argument, got " << args.size()
                    << " (kavo help)\n";
        return false;
    }
    value = args[0];
    return true;
}

int Encrypt(std::vector<std::string>& args, const KavoTool::Context& context) {
    auto settings = ToolSettings::Load(args, context);
    if (!settings) {
        context.err << "kavo encrypt: " << settings.Error() << '\n';
        return 1;
    }
    std::string text;
    if (!TakeOne(args, context, "encrypt", text))
        return 2;
    auto stored = engine::Encryption::Encrypt(settings.Value().KEY_1, settings.Value().KEY_2, text);
    if (!stored) {
        context.err << "kavo encrypt: " << stored.Error() << '\n';
        return 1;
    }
    context.out << stored.Value() << '\n';
    return 0;
}

int Decrypt(std::vector<std::string>& args, const KavoTool::Context& context) {
    auto settings = ToolSettings::Load(args, context);
    if (!settings) {
        context.err << "kavo decrypt: " << settings.Error() << '\n';
        return 1;
    }
    std::string input;
    if (!TakeOne(args, context, "decrypt", input))
        return 2;
    auto plain = engine::Encryption::Decrypt(settings.Value().KEY_1, settings.Value().KEY_2, input);
    if (!plain) {
        context.err << "kavo decrypt: " << plain.Error() << '\n';
        return 1;
    }
    context.out << plain.Value() << '\n';
    return 0;
}

}  // namespace

void AddCipherCommands(KavoTool& tool) {
    tool.Add({{"encrypt"},
              "[--key1 K1] [--key2 K2] [--] TEXT",
              "prints the stored (enciphered, base64) form of TEXT",
              Encrypt});
    tool.Add({{"decrypt"},
              "[--key1 K1] [--key2 K2] [--] BASE64",
              "prints the plain text of a stored form",
              Decrypt});
}

}  // namespace kavo

/*
 * Holds the command table, picks the row that the arguments name and runs it with whatever follows
 * the name. WithAllCommands fills the table through one Add function for each group of commands;
 * Run and PrintUsage only read it. Usage lines come out in the order the rows were added.
 */
#include "tools/kavo/KavoTool.h"

#include <ostream>

namespace kavo {

void KavoTool::Add(Command command) {
    commands_.push_back(std::move(command));
}

KavoTool KavoTool::WithAllCommands() {
    KavoTool tool;
    AddCipherCommands(tool);
    AddPrefsCommands(tool);
    AddRestCommands(tool);
    AddSoundCommands(tool);
    AddAuthCommands(tool);
    AddMoneyCommands(tool);
    return tool;
}

void KavoTool::PrintUsage(std::ostream& out) const {
    out << "usage:\n";
    for (const Command& c : commands_) {
        out << "  kavo";
        for (std::string_view w : c.words)
            out << ' ' << w;
        if (!c.usage.empty())
            out << ' ' << c.usage;
        out << "\n      " << c.summary << '\n';
    }
    out << "Settings come from assets/settings/platform.json (or --settings FILE, KAVO_SETTINGS),\n"
           "overridden by KAVO_KEY_1, KAVO_KEY_2, KAVO_DATA_DIR and --key1, --key2, --data-dir;\n"
           "the identity service by KAVO_AUTH_URL, KAVO_AUTH_API_KEY and --auth-url, --api-key.\n"
           "Without a data folder, commands use the game's own: ~/.local/share/KAVO/Numbrawl\n"
           "(under $XDG_DATA_HOME when that is set).\n";
}

int KavoTool::Run(std::vector<std::string> args, const Context& context) const {
    if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
        // Help that was asked for goes to out with status 0. A call without arguments is a usage
        // problem, so the same text goes to err with status 2.
        PrintUsage(args.empty() ? context.err : context.out);
        return args.empty() ? 2 : 0;
    }
    const Command* best = nullptr;
    for (const Command& c : commands_) {
        if (c.words.size() > args.size())
            continue;
        bool match = true;
        for (size_t i = 0; i < c.words.size() && match; ++i)
            match = args[i] == c.words[i];
        // The longest match wins, and the strict comparison keeps the earlier of two equal rows.
        if (match && (best == nullptr || c.words.size() > best->words.size()))
            best = &c;
    }
    if (best == nullptr) {
        context.err << "kavo: unknown command \"" << args[0] << "\" (kavo help lists them)\n";
        return 2;
    }
    // For "payout iota --amount 5" the row has two words, so the command receives "--amount 5".
    std::vector<std::string> rest(args.begin() + static_cast<long>(best->words.size()), args.end());
    return best->run(rest, context);
}

}  // namespace kavo

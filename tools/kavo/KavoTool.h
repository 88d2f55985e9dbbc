#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavo {

// The platform's command-line tool. Each command is one row of a table: the words that name
// it, a usage line and the function that runs it. Commands write their results to `out` and
// their problems, one line each, to `err`, and return the process's exit status.
class KavoTool {
  public:
    struct Context {
        std::ostream& out;
        std::ostream& err;
        // Where the default settings file lives (assets/settings/platform.json).
        std::filesystem::path assetFolder;
        // Looks an environment variable up; empty means the process's own.
        std::function<const char*(const char*)> environment;
        // Standard input (a password read with --password-file -); null means the process's
        // own, which is also the only one a password is ever prompted for on.
        std::istream* in = nullptr;
    };

    struct Command {
        std::vector<std::string_view> words;  // "encrypt", or "prefs", "dump"
        std::string_view usage;               // the arguments after the words
        std::string_view summary;
        // Runs with the arguments that follow the words.
        std::function<int(std::vector<std::string>& args, const Context& context)> run;
    };

    // Adds a command; later rows never shadow earlier ones with the same words.
    void Add(Command command);
    // Runs the command named by the first arguments (the program name excluded).
    int Run(std::vector<std::string> args, const Context& context) const;
    void PrintUsage(std::ostream& out) const;

    // The tool with every command of the platform.
    static KavoTool WithAllCommands();

  private:
    std::vector<Command> commands_;
};

// Commands, each in its own source file.
void AddAuthCommands(KavoTool& tool);
void AddCipherCommands(KavoTool& tool);
void AddMoneyCommands(KavoTool& tool);
void AddPrefsCommands(KavoTool& tool);
void AddRestCommands(KavoTool& tool);
void AddSoundCommands(KavoTool& tool);

}  // namespace kavo

/*
 * Holds the command line as a list of strings and finds flags in it by a linear search. A flag may
 * carry its value after an equals sign or in the next argument, and the first match wins.
 * TestLoopScenario builds on Has and Value.
 */
#include "engine/services/LaunchArguments.h"

#include <charconv>

#include "engine/core/Log.h"

namespace engine {

LaunchArguments::LaunchArguments(std::vector<std::string> arguments)
    : arguments_(std::move(arguments)) {}

LaunchArguments LaunchArguments::FromMain(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    // Starts at 1 because argv[0] is by convention the program's name.
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return LaunchArguments(std::move(arguments));
}

bool LaunchArguments::Has(std::string_view flag) const {
    for (const std::string& a : arguments_) {
        // The '=' must come right after the flag, so "--ab=1" doesn't match "--a".
        if (a == flag || (a.size() > flag.size() && a.compare(0, flag.size(), flag) == 0 &&
                          a[flag.size()] == '=')) {
            return true;
        }
    }
    return false;
}

// Gives an empty string for a missing flag as well as for an empty value; Has tells the two apart.
std::string LaunchArguments::Value(std::string_view flag) const {
    for (size_t i = 0; i < arguments_.size(); ++i) {
        const std::string& a = arguments_[i];
        if (a == flag)
            return i + 1 < arguments_.size() ? arguments_[i + 1] : std::string();
        if (a.size() > flag.size() && a.compare(0, flag.size(), flag) == 0 &&
            a[flag.size()] == '=') {
            return a.substr(flag.size() + 1);
        }
    }
    return {};
}

int LaunchArguments::TestLoopScenario() const {
    if (!Has(kTestLoopScenarioFlag))
        return -1;
    std::string text = Value(kTestLoopScenarioFlag);
    int scenario = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), scenario);
    // The whole text must be used up: "3x" stops at the x and is refused, and so is a number too
    // large for int.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        Log::Warning("Launch: " + std::string(kTestLoopScenarioFlag) +
                     " needs a whole number, not \"" + text + "\"");
        return -1;
    }
    return scenario;
}

}  // namespace engine

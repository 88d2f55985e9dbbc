#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The command line the app was started with.
//
// `--test-loop-scenario N` (or `--test-loop-scenario=N`) is the desktop's stand-in for the
// test service's launch intent: it asks for automated test-loop scenario N.
class LaunchArguments {
  public:
    LaunchArguments() = default;
    explicit LaunchArguments(std::vector<std::string> arguments);
    // From main's arguments; argv[0] (the program) is left out.
    static LaunchArguments FromMain(int argc, const char* const* argv);

    const std::vector<std::string>& All() const { return arguments_; }
    bool Has(std::string_view flag) const;
    // The value after `flag` ("--flag value" or "--flag=value"), or "" when absent.
    std::string Value(std::string_view flag) const;

    // The requested test-loop scenario, or -1 when the app was not launched for one (also
    // when N is not a whole number, which is logged).
    int TestLoopScenario() const;

    static constexpr std::string_view kTestLoopScenarioFlag = "--test-loop-scenario";

  private:
    std::vector<std::string> arguments_;
};

}  // namespace engine

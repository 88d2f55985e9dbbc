#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// A program that a test runs as a child process, in a process group of its own: its
// arguments, the test's environment with some variables set, and its standard output and
// error together in a file. Whatever of the group still runs when the object goes is killed.
class ChildProgram {
  public:
    ChildProgram(std::vector<std::string> argv, const std::map<std::string, std::string>& env,
                 std::string outputFile);
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // Waits at most `seconds` of wall time for the program to end: its exit status (128 plus
    // the signal when a signal ended it), or nothing while it still runs.
    std::optional<int> Wait(double seconds);
    // What it wrote so far.
    std::string Output() const;
    pid_t Pid() const { return pid_; }

  private:
    std::string outputFile_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

}  // namespace e2e

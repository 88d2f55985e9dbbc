/*
 * Starts a program with fork and execve, collects its output in a file and polls for its end. The
 * constructor prepares arguments and environment before the fork, leaving the child little more
 * than system calls to make before execve. Wait stores the exit status once it has reaped the
 * process, and the destructor kills the group only while no status is stored.
 */
#include "ChildProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {

ChildProgram::ChildProgram(std::vector<std::string> argv,
                           const std::map<std::string, std::string>& env, std::string outputFile)
    : outputFile_(std::move(outputFile)) {
    std::map<std::string, std::string> merged;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        // Splits at the first '=', so "A=b=c" gives A the value "b=c".
        const size_t eq = entry.find('=');
        if (eq != std::string::npos)
            merged[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : env)
        merged[name] = value;
    std::vector<std::string> entries;
    for (const auto& [name, value] : merged)
        entries.push_back(name + "=" + value);
    // These pointers lead into entries and argv, so neither may change before execve.
    std::vector<char*> envp, args;
    for (std::string& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    for (std::string& arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);

    const int out = open(outputFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0)
        throw std::runtime_error("cannot write " + outputFile_);
    pid_ = fork();
    if (pid_ == 0) {
        setpgid(0, 0);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        const int null = open("/dev/null", O_RDONLY);
        if (null >= 0)
            dup2(null, STDIN_FILENO);
        // Does no PATH search and returns only on failure, which Wait then reports as 127.
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    close(out);
    if (pid_ < 0)
        throw std::runtime_error("cannot start " + argv.front());
    // Parent and child both set the group, so it exists whichever runs first.
    setpgid(pid_, pid_);
}

ChildProgram::~ChildProgram() {
    if (pid_ > 0 && !status_) {
        kill(-pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::optional<int> ChildProgram::Wait(double seconds) {
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(seconds));
    // A process can be reaped only once, so later calls return the stored status. Polling precedes
    // the deadline check, so Wait(0) still looks once.
    while (!status_) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // An end by SIGKILL (9) gives 137.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (std::chrono::steady_clock::now() >= until)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status_;
}

std::string ChildProgram::Output() const {
    std::ifstream in(outputFile_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace e2e

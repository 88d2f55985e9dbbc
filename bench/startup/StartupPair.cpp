// Start-up cost of the game beside the bare SDL2 + SDL2_ttf program (startup_bare): each runs
// from exec to its first presented frame and leaves, in interleaved pairs (game, bare, game,
// bare ...), so that a machine whose speed drifts slows both alike. Each run is timed from fork
// to exit, and its peak memory is the kernel's own account of the finished process.
//
//   startup_pair [PAIRS]                           (default 15)
//   SDL_VIDEODRIVER=dummy startup_pair             the programs' own cost
//   xvfb-run -a startup_pair                       a real window on a virtual display
//
// Prints the median wall time and peak memory of each, and the medians of the pair-by-pair
// ratios. Both programs' output is dropped.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Run {
    double ms = 0;
    double mib = 0;
    bool ok = false;
};

Run Measure(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    Run run;
    if (pid < 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.mib = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kibibytes on Linux
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0);
}

}  // namespace

int main(int argc, char** argv) {
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("startup_pair_" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    const std::vector<std::string> game{NUMBRAWL_GAME, "--seconds", "0.001", "--data-dir",
                                        data.string()};
    const std::vector<std::string> bare{NUMBRAWL_BARE};
    // One warm-up of each, so that neither pays for a cold file cache, and the game's data
    // folder (preferences, kept pictures) exists as it does on every later start.
    for (const auto* command : {&game, &bare}) {
        if (!Measure(*command).ok) {
            std::fprintf(stderr, "startup_pair: %s did not run to its end\n",
                         command->front().c_str());
            std::filesystem::remove_all(data);
            return 1;
        }
    }
    std::vector<double> gameMs, gameMib, bareMs, bareMib, timeRatio, memoryRatio;
    for (int i = 0; i < pairs; ++i) {
        const Run g = Measure(game), b = Measure(bare);
        if (!g.ok || !b.ok) {
            std::fprintf(stderr, "startup_pair: a run failed; pair %d left out\n", i + 1);
            continue;
        }
        gameMs.push_back(g.ms);
        gameMib.push_back(g.mib);
        bareMs.push_back(b.ms);
        bareMib.push_back(b.mib);
        timeRatio.push_back(g.ms / b.ms);
        memoryRatio.push_back(g.mib / b.mib);
    }
    std::filesystem::remove_all(data);
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    std::printf("video driver %s, %zu pairs, medians\n", driver != nullptr ? driver : "default",
                gameMs.size());
    std::printf("%-6s %10s %10s\n", "", "time ms", "peak MiB");
    std::printf("%-6s %10.1f %10.1f\n", "game", Median(gameMs), Median(gameMib));
    std::printf("%-6s %10.1f %10.1f\n", "bare", Median(bareMs), Median(bareMib));
    std::printf("%-6s %9.2fx %9.2fx\n", "ratio", Median(timeRatio), Median(memoryRatio));
    return gameMs.empty() ? 1 : 0;
}

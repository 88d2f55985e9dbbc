// The desktop program itself, run for a second on SDL's dummy video driver: without an audio
// device it plays on silently after one log line; with one (the dummy driver) or muted it
// says nothing about sound.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "TempFolder.h"

namespace {

struct Outcome {
    int status = -1;
    std::string errors;  // what the program wrote to stderr
};

Outcome RunNumbrawl(const std::string& audioDriver, const std::string& arguments) {
    testsupport::TempFolder data("numbrawl-desktop-sound");
    const std::string command = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=" + audioDriver + " '" +
                                NUMBRAWL_PROGRAM + "' --seconds 1 --no-platform " + "--data-dir '" +
                                data.Path() + "' " + arguments + " 2>&1 >/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    Outcome outcome;
    std::array<char, 256> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        outcome.errors.append(buffer.data(), n);
    outcome.status = WEXITSTATUS(pclose(pipe.release()));
    return outcome;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(DesktopSound, WithoutAnAudioDeviceTheGameRunsSilentlyAfterOneLine) {
    struct Case {
        const char* driver;
        const char* arguments;
        size_t noDeviceLines;
    };
    const Case cases[] = {
        {"no-such-driver", "", 1},
        {"dummy", "", 0},
        {"no-such-driver", "--mute", 0},  // a muted run opens no device at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.driver) + " " + c.arguments);
        const Outcome outcome = RunNumbrawl(c.driver, c.arguments);
        EXPECT_EQ(outcome.status, 0) << outcome.errors;
        EXPECT_EQ(Count(outcome.errors, "no audio device"), c.noDeviceLines) << outcome.errors;
        EXPECT_EQ(Count(outcome.errors, "sound"), c.noDeviceLines) << outcome.errors;
    }
}

}  // namespace

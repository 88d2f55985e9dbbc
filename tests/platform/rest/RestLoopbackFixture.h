/*
 * Gives REST tests a loopback server, a client wired to it and a record of the log. Rig builds the
 * client at its first call, WaitForCallbacks steps its frames until the caller's counter is high
 * enough, and the listener meanwhile stores log lines under a mutex for Logged and
 * LoggedStartingWith to search.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "LoopbackBackEnd.h"
#include "RestRig.h"
#include "engine/core/Log.h"
#include "platform/core/PlatformDebugConsole.h"

namespace kavo::testing {

// A back end on loopback and the REST client wired against it, with the platform's log
// lines switched on and collected.
class RestLoopbackFixture : public ::testing::Test {
  protected:
    RestLoopbackFixture() {
        PlatformDebugConsole::_showDebug = true;
        engine::Log::SetConsoleEcho(false);
    }
    ~RestLoopbackFixture() override {
        // The client goes first, while the server and the log listener it may still use exist.
        rig_.reset();
        PlatformDebugConsole::_showDebug = false;
        engine::Log::SetConsoleEcho(true);
    }

    // The settings count only at the call that builds the rig. A test with its own limits must
    // pass them before anything else calls Rig or WaitForCallbacks.
    RestRig& Rig(engine::HttpSettings settings = {}) {
        if (!rig_) {
            RestRig::Options options;
            options.base = server_.Base();
            options.probeUrl = server_.Origin() + "/health";
            options.httpSettings = settings;
            rig_ = std::make_unique<RestRig>(std::move(options));
        }
        return *rig_;
    }

    // Runs frames until the server has seen `count` requests and the call has ended.
    bool WaitForCallbacks(const int& done, int expected = 1) {
        // Only the counter is looked at, so callbacks must raise it on failure too. False means
        // StepUntil ran into its default limit of ten seconds.
        return Rig().StepUntil([&] { return done >= expected; });
    }

    // Returns a copy, so the lock is not held while a caller searches the lines.
    std::vector<std::string> Lines() const {
        std::lock_guard lock(linesMutex_);
        return lines_;
    }
    bool Logged(std::string_view line) const {
        for (const auto& l : Lines()) {
            if (l == line)
                return true;
        }
        return false;
    }
    bool LoggedStartingWith(std::string_view prefix) const {
        for (const auto& l : Lines()) {
            if (l.rfind(prefix, 0) == 0)
                return true;
        }
        return false;
    }

    LoopbackBackEnd server_;
    std::unique_ptr<RestRig> rig_;

  private:
    mutable std::mutex linesMutex_;
    std::vector<std::string> lines_;
    // Declared after the mutex and the list it writes to, so it is created after them and
    // destroyed before them.
    engine::ScopedLogListener listener_{[this](engine::LogLevel, std::string_view line) {
        std::lock_guard lock(linesMutex_);
        lines_.emplace_back(line);
    }};
};

}  // namespace kavo::testing

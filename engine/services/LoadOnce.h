#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace engine {

// The one function table of a library opened at run time (see LoadedLibrary): its
// `bool Load(std::string& error)` runs at the first Get, on whichever thread comes first (any
// other waits for it), and the table then lives for the program's life. `Library` names this
// class its friend when Load is private.
template <class Library>
class LoadOnce {
  public:
    // The loaded table, or null when the load failed (see Error).
    static const Library* Get() {
        State& s = Instance();
        std::call_once(s.once, [&s] {
            s.loaded = s.library.Load(s.error);
            s.finished.store(true, std::memory_order_release);
        });
        return s.loaded ? &s.library : nullptr;
    }
    // Why Get returned null.
    static const std::string& Error() { return Instance().error; }
    // Whether a load has ended, either way: Get would not wait.
    static bool Finished() { return Instance().finished.load(std::memory_order_acquire); }
    // Whether a load has ended and succeeded: Get would return the table at once.
    static bool Loaded() { return Finished() && Instance().loaded; }

    // Starts the load on a thread of its own, so that a later Get waits only for what is left.
    // Does nothing once a load has started or ended, or when no thread can be had (the first
    // Get loads it then).
    static void LoadInBackground() {
        State& s = Instance();
        const std::lock_guard lock(s.loaderMutex);
        // A loader that runs or has not been joined yet, or a load that has ended either way.
        if (s.loader.joinable() || Finished())
            return;
        try {
            s.loader = std::jthread([] { Get(); });
        } catch (const std::system_error&) {
            // No thread to be had: the first Get loads the library instead.
        }
    }
    // Waits until the thread LoadInBackground started has ended, its own exit included;
    // returns at once when there is none. A program calls it before it returns from main: a
    // library's exit clean-up races a thread still inside the library's set-up.
    static void FinishBackgroundLoad() {
        State& s = Instance();
        const std::lock_guard lock(s.loaderMutex);
        if (s.loader.joinable())
            s.loader.join();
    }

  private:
    struct State {
        Library library;
        bool loaded = false;
        std::string error;
        std::once_flag once;
        std::atomic<bool> finished{false};
        std::mutex loaderMutex;  // one start, one join
        std::jthread loader;
    };
    static State& Instance() {
        static State state;
        return state;
    }
};

}  // namespace engine

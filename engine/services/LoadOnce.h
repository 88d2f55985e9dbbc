#pragma once

#include <atomic>
#include <mutex>
#include <string>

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

  private:
    struct State {
        Library library;
        bool loaded = false;
        std::string error;
        std::once_flag once;
        std::atomic<bool> finished{false};
    };
    static State& Instance() {
        static State state;
        return state;
    }
};

}  // namespace engine

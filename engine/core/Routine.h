#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Component;
class RoutineScheduler;

// A timed routine: a C++20 coroutine that a component runs over several frames.
//
//     Routine Blink(Image& image) {
//         for (int i = 0; i < 3; ++i) {
//             image.SetAlpha(0);
//             co_await WaitSeconds(0.25);
//             image.SetAlpha(1);
//             co_await WaitSeconds(0.25);
//         }
//     }
//     RoutineHandle h = component.StartRoutine(Blink(image));
//
// Lifetime rules (the scheduler enforces all of them):
// - Creating a Routine runs nothing. Its first step runs at once, inside the StartRoutine call
//   that starts it, up to its first co_await.
// - A step always runs to its next co_await. StopRoutine, StopAllRoutines and deactivation take
//   effect at the routine's next suspension, never in the middle of a step; a routine that stops
//   itself finishes the current step and is then never resumed.
// - Deactivating an object ends the routines of every component on it and below it; disabling
//   one component does not. Destroying an object deactivates it first.
// - Routines hosted by TimeManager (a component on an object that survives scene changes)
//   therefore outlive the objects that asked for them.
// - `co_await Child()` runs a child routine: its first step runs at once; the parent resumes
//   right after the child's last step (in the same frame). A child ends with its parent.
// - An exception that escapes a step is logged and ends that routine only; a parent waiting on
//   it resumes as if it had finished.
// - Waits, and the frame stage in which they resume:
//     NextFrame()    the next frame, after Update;
//     WaitSeconds(s) the first frame, after Update, at which s seconds of game time have passed
//                    since the wait began; s <= 0 behaves as NextFrame();
//     WaitUntil(f)   the first frame, after Update, from the next frame on, at which f() is true;
//     WaitFor(op)    like WaitUntil, for anything with `bool IsDone() const`;
//     EndOfFrame()   after this frame is drawn (or the next frame's end, when already there).
//   No wait ever resumes inside the call or frame stage that began it.
class Routine {
  public:
    enum class Wait : uint8_t { None, NextFrame, EndOfFrame, Seconds, Condition, Child };

    struct promise_type {
        // Scheduler bookkeeping; the routine body never touches these.
        RoutineScheduler* scheduler = nullptr;
        Component* host = nullptr;
        uint64_t id = 0;
        Wait wait = Wait::None;
        uint64_t readyFrame = 0;  // the first frame in which the wait may end
        double wakeTime = 0.0;
        bool (*condition)(const void*) = nullptr;
        const void* conditionArg = nullptr;
        std::coroutine_handle<promise_type> parent{};
        std::coroutine_handle<promise_type> child{};
        bool stopped = false;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }

    // Gives the coroutine frame to the scheduler, which owns it from then on.
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a child of the awaiting routine.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

// Names one started routine. It stays safe to use after the routine has ended.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
// Records a wait on the suspending routine. Defined in RoutineScheduler.cpp.
void BeginWait(Routine::Handle h, Routine::Wait wait, double seconds);
void BeginConditionWait(Routine::Handle h, bool (*condition)(const void*), const void* arg);
}  // namespace detail

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::BeginWait(h, Routine::Wait::NextFrame, 0);
    }
    void await_resume() const noexcept {}
};

struct EndOfFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::BeginWait(h, Routine::Wait::EndOfFrame, 0);
    }
    void await_resume() const noexcept {}
};

struct SecondsAwaiter {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::BeginWait(h, Routine::Wait::Seconds, seconds);
    }
    void await_resume() const noexcept {}
};

// Holds the predicate in the coroutine frame, so waiting allocates nothing.
template <class Predicate>
struct ConditionAwaiter {
    Predicate predicate;
    static bool Check(const void* self) {
        return static_cast<bool>(static_cast<const ConditionAwaiter*>(self)->predicate());
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::BeginConditionWait(h, &Check, this); }
    void await_resume() const noexcept {}
};

inline NextFrameAwaiter NextFrame() {
    return {};
}
inline EndOfFrameAwaiter EndOfFrame() {
    return {};
}
inline SecondsAwaiter WaitSeconds(double seconds) {
    return {seconds};
}

template <class Predicate>
ConditionAwaiter<std::decay_t<Predicate>> WaitUntil(Predicate&& predicate) {
    return {std::forward<Predicate>(predicate)};
}

// Waits for an operation (anything with `bool IsDone() const`) that the caller keeps alive.
template <class Operation>
auto WaitFor(const Operation& operation) {
    return WaitUntil([&operation] { return operation.IsDone(); });
}

}  // namespace engine

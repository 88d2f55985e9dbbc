/*
 * Drives coroutines frame by frame. The awaiters record each wait in the coroutine's own promise,
 * and two passes over live_ compare those records with the clock and resume what is due. Resume
 * runs one step and hands a finished coroutine to Finish, which may in turn resume the parent that
 * awaited it. Stopping only sets a flag: started frames are destroyed later, by SweepIfIdle once
 * busy_ is 0, because a step or pass further up the call stack may still be using them.
 */
#include "engine/core/RoutineScheduler.h"

#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/LogScope.h"

namespace engine {

namespace detail {

void BeginWait(Routine::Handle h, Routine::Wait wait, double seconds) {
    Routine::promise_type& p = h.promise();
    if (p.scheduler == nullptr)
        throw std::logic_error("a routine awaited before it was started");
    const GameTime& t = p.scheduler->Time();
    // Written as a negation so that NaN also becomes a plain next-frame wait, as zero and negative
    // times do; a NaN wake time would never compare as reached.
    if (wait == Routine::Wait::Seconds && !(seconds > 0.0))
        wait = Routine::Wait::NextFrame;
    p.wait = wait;
    p.wakeTime = t.time + seconds;
    if (wait == Routine::Wait::EndOfFrame) {
        // An end-of-frame wait begun in frame 10 is due in frame 10, or in frame 11 if the
        // end-of-frame pass is already running. The other waits begun in frame 10 are due from
        // frame 11 on.
        p.readyFrame = t.frameCount + (p.scheduler->InEndOfFramePass() ? 1 : 0);
    } else {
        p.readyFrame = t.frameCount + 1;
    }
}

void BeginConditionWait(Routine::Handle h, bool (*condition)(const void*), const void* arg) {
    // Comes first because it throws for a routine that has no scheduler. For ConditionAwaiter, arg
    // is the awaiter itself, which lives in the suspended coroutine frame and so lasts as long as
    // the wait.
    BeginWait(h, Routine::Wait::Condition, 0.0);
    h.promise().condition = condition;
    h.promise().conditionArg = arg;
}

}  // namespace detail

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    promise_type& pp = parent.promise();
    RoutineScheduler* s = pp.scheduler;
    if (s == nullptr)
        throw std::logic_error("a routine awaited before it was started");
    if (pp.stopped) {
        child.destroy();
        child = {};
        return true;  // never resumed; swept with the stopped parent
    }
    s->Register(child, pp.host, parent);
    pp.child = child;
    // While this is None, Finish clears pp.child but does not resume the parent, which is still
    // inside this call. A child that ends in its first step is noticed by the test below; one that
    // suspends switches the parent to Wait::Child.
    pp.wait = Wait::None;
    s->Resume(child);
    if (!pp.child)
        return false;  // the child ended in its first step: go straight on
    pp.wait = Wait::Child;
    return true;
}

RoutineScheduler::~RoutineScheduler() {
    for (Routine::Handle h : live_)
        h.destroy();
}

void RoutineScheduler::Register(Routine::Handle h, Component* host, Routine::Handle parent) {
    Routine::promise_type& p = h.promise();
    p.scheduler = this;
    p.host = host;
    // Ids start at 1, which leaves 0 for the empty handle, and are not reused, so an old handle
    // cannot name a newer routine.
    p.id = ++lastId_;
    p.parent = parent;
    live_.push_back(h);
}

RoutineHandle RoutineScheduler::Start(Component* host, Routine routine) {
    if (!routine)
        return {};
    Routine::Handle h = routine.Release();
    Register(h, host, {});
    // The id is copied before the sweep, which destroys the frame if the first step already ended
    // the routine.
    RoutineHandle handle{h.promise().id};
    Resume(h);
    SweepIfIdle();
    return handle;
}

void RoutineScheduler::Resume(Routine::Handle h) {
    ++busy_;
    // Lines the step writes, and its exception, say which routine wrote them.
    const LogScope scope(nullptr, h.promise().host, h.promise().id);
    h.resume();
    if (h.done())
        Finish(h);
    --busy_;
}

void RoutineScheduler::Finish(Routine::Handle h) {
    Routine::promise_type& p = h.promise();
    needsSweep_ = true;
    if (p.error) {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        p.error = nullptr;
        Log::Exception("Exception in " + Describe(p) + ": " + what);
    }
    if (Routine::Handle parent = p.parent) {
        Routine::promise_type& pp = parent.promise();
        pp.child = {};
        // The parent's next step runs inside this call, so a chain of nested routines can unwind
        // in a single frame, each one's end resuming the one above.
        if (!pp.stopped && pp.wait == Routine::Wait::Child) {
            pp.wait = Routine::Wait::None;
            Resume(parent);
        }
    }
}

// Follows the chain of awaited children, so that a child ends with its parent. Setting flags
// without destroying anything is what lets a routine stop itself in mid-step.
void RoutineScheduler::MarkStopped(Routine::Handle h) {
    while (h) {
        Routine::promise_type& p = h.promise();
        p.stopped = true;
        h = p.child;
    }
    needsSweep_ = true;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle)
        return;
    for (Routine::Handle h : live_) {
        if (h.promise().id == handle.id) {
            // A finished routine can still be listed here while busy_ holds back the sweep.
            if (!h.done())
                MarkStopped(h);
            break;
        }
    }
    SweepIfIdle();
}

void RoutineScheduler::StopAll(const Component* host) {
    for (Routine::Handle h : live_) {
        Routine::promise_type& p = h.promise();
        if (p.host == host && !p.stopped && !h.done())
            MarkStopped(h);
    }
    SweepIfIdle();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle)
        return false;
    for (Routine::Handle h : live_) {
        if (h.promise().id == handle.id)
            return !h.done() && !h.promise().stopped;
    }
    return false;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (Routine::Handle h : live_)
        n += (!h.done() && !h.promise().stopped) ? 1 : 0;
    return n;
}

size_t RoutineScheduler::CountFor(const Component* host) const {
    size_t n = 0;
    for (Routine::Handle h : live_) {
        n += (h.promise().host == host && !h.done() && !h.promise().stopped) ? 1 : 0;
    }
    return n;
}

void RoutineScheduler::ResumeFrameWaits() {
    ++busy_;
    const uint64_t frame = time_.frameCount;
    // Routines started during this pass have already run their first step and wait for a
    // later frame, so the pass covers only those that were there when it began.
    const size_t count = live_.size();
    for (size_t i = 0; i < count; ++i) {
        // Indexed afresh each time because a step may start routines and make live_ reallocate.
        // Positions do not shift, as busy_ keeps the sweep from running.
        Routine::Handle h = live_[i];
        Routine::promise_type& p = h.promise();
        if (p.stopped || h.done() || p.readyFrame > frame)
            continue;
        bool ready = false;
        switch (p.wait) {
            case Routine::Wait::NextFrame:
                ready = true;
                break;
            case Routine::Wait::Seconds:
                // A wait of 0.25 seconds begun at time 2.0 ends in the first frame whose time is
                // at least 2.25.
                ready = time_.time >= p.wakeTime;
                break;
            case Routine::Wait::Condition:
                try {
                    ready = p.condition(p.conditionArg);
                } catch (const std::exception& e) {
                    Log::Exception("Exception in the wait condition of " + Describe(p) + ": " +
                                   e.what());
                    MarkStopped(h);
                }
                break;
            // End-of-frame waits belong to the other pass, and a parent waiting on a child is
            // resumed by Finish.
            default:
                break;
        }
        if (ready) {
            // Cleared before the step, since the step records its next wait in the same field.
            p.wait = Routine::Wait::None;
            Resume(h);
        }
    }
    --busy_;
    SweepIfIdle();
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
    ++busy_;
    inEndOfFramePass_ = true;
    const uint64_t frame = time_.frameCount;
    const size_t count = live_.size();
    for (size_t i = 0; i < count; ++i) {
        Routine::Handle h = live_[i];
        Routine::promise_type& p = h.promise();
        if (p.stopped || h.done() || p.wait != Routine::Wait::EndOfFrame || p.readyFrame > frame) {
            continue;
        }
        p.wait = Routine::Wait::None;
        Resume(h);
    }
    inEndOfFramePass_ = false;
    --busy_;
    SweepIfIdle();
}

void RoutineScheduler::SweepIfIdle() {
    if (busy_ > 0 || !needsSweep_)
        return;
    needsSweep_ = false;
    ++busy_;  // a destructor in a routine's frame must not start a nested sweep
    // Compacts in place and keeps start order: with routines 1, 2 and 3 listed and 2 finished, 3
    // moves into the second slot and the list shrinks to two.
    size_t kept = 0;
    for (size_t i = 0; i < live_.size(); ++i) {
        Routine::Handle h = live_[i];
        if (h.done() || h.promise().stopped) {
            h.destroy();
        } else {
            live_[kept++] = h;
        }
    }
    live_.resize(kept);
    --busy_;
}

std::string RoutineScheduler::Describe(const Routine::promise_type& p) {
    return "routine #" + std::to_string(p.id) + " of " + DescribeComponent(p.host);
}

}  // namespace engine

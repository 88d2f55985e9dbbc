#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;

// Runs every routine of a scene. It owns the coroutine frames of started routines and their
// children, and resumes them at the frame stages that Routine.h describes. Resuming allocates
// nothing; only starting a routine does (its coroutine frame).
class RoutineScheduler {
  public:
    explicit RoutineScheduler(const GameTime& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes the routine, runs its first step now and returns its handle. `host` may be null for
    // a routine that belongs to no component. Returns an empty handle for an empty routine.
    RoutineHandle Start(Component* host, Routine routine);

    // Stops one routine (and the child it waits on); unknown or ended handles are ignored.
    void Stop(RoutineHandle handle);
    // Stops every routine hosted by this component.
    void StopAll(const Component* host);

    // True while the routine has neither ended nor been stopped.
    bool IsRunning(RoutineHandle handle) const;
    // Routines that have not ended, children included.
    size_t Count() const;
    // Routines hosted by this component that have not ended.
    size_t CountFor(const Component* host) const;

    // Frame stage 6: resumes routines waiting for the next frame, seconds, a condition or an
    // operation.
    void ResumeFrameWaits();
    // Frame stage 9: resumes routines waiting for the end of the frame.
    void ResumeEndOfFrameWaits();

    const GameTime& Time() const { return time_; }
    // Which frame stage a new end-of-frame wait belongs to.
    bool InEndOfFramePass() const { return inEndOfFramePass_; }

  private:
    friend struct Routine::ChildAwaiter;

    void Register(Routine::Handle h, Component* host, Routine::Handle parent);
    void Resume(Routine::Handle h);
    void Finish(Routine::Handle h);
    void MarkStopped(Routine::Handle h);
    void SweepIfIdle();
    static std::string Describe(const Routine::promise_type& p);

    const GameTime& time_;
    std::vector<Routine::Handle> live_;  // in start order
    uint64_t lastId_ = 0;
    int busy_ = 0;  // > 0 while a pass or a step runs; frames are freed only at 0
    bool needsSweep_ = false;
    bool inEndOfFramePass_ = false;
};

}  // namespace engine

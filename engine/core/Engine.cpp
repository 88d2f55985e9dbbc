/*
 * Runs a frame by alternating subscriber lists, indexed by the FrameStage value, with passes over
 * the scene. The clock advances before the first stage, so handlers and components of one frame
 * read the same game time.
 */
#include "engine/core/Engine.h"

namespace engine {

Engine::Engine(IClock& wallClock) : wallClock_(wallClock), scene_(gameClock_.Now()) {}

EventToken Engine::AddStageHandler(FrameStage stage, std::function<void()> handler) {
    return stages_[static_cast<size_t>(stage)].Subscribe(std::move(handler));
}

void Engine::RemoveStageHandler(FrameStage stage, EventToken token) {
    stages_[static_cast<size_t>(stage)].Unsubscribe(token);
}

void Engine::StepFrame(double frameSeconds) {
    // Tested once, on entry: a pause set by a PlatformEvents handler lets the current frame
    // finish, and a resume takes full effect at the next step.
    if (paused_) {
        stages_[static_cast<size_t>(FrameStage::PlatformEvents)].Invoke();
        return;
    }
    gameClock_.Advance(frameSeconds);
    stages_[static_cast<size_t>(FrameStage::PlatformEvents)].Invoke();
    stages_[static_cast<size_t>(FrameStage::PollNetwork)].Invoke();
    scene_.RunStarts();
    scene_.RunUpdates();
    scene_.Routines().ResumeFrameWaits();
    scene_.RunLateUpdates();
    stages_[static_cast<size_t>(FrameStage::LayoutAndDraw)].Invoke();
    scene_.Routines().ResumeEndOfFrameWaits();
    scene_.FreeDestroyed();
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused_ == paused)
        return;
    paused_ = paused;
    scene_.BroadcastApplicationPause(paused);
}

}  // namespace engine

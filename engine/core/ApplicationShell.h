#pragma once

#include "engine/core/Engine.h"

namespace engine {

// Runs the frame loop in real time: measures each frame, steps the engine and waits out the
// rest of the frame budget. The window, input and drawing come in through the engine's stage
// handlers, so the same shell serves a windowed and a headless game.
class ApplicationShell {
  public:
    explicit ApplicationShell(Engine& engine, double targetFramesPerSecond = 60.0)
        : engine_(engine), frameBudget_(1.0 / targetFramesPerSecond) {}

    // Runs until the engine is asked to quit, or `maxSeconds` of real time have passed
    // (0: no limit). Returns the number of frames run.
    long Run(double maxSeconds = 0.0);

  private:
    Engine& engine_;
    double frameBudget_;
};

}  // namespace engine

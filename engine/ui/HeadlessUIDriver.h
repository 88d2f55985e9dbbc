#pragma once

#include "engine/core/Event.h"

namespace engine {

class Engine;
class UIRoot;

// Lays the UI out once a frame, in the engine's layout-and-draw stage, when there is no
// drawing backend (headless runs, tests, tools): layout groups, fitters and text then behave
// as they do on screen, and hit tests see the same rectangles. Both must outlive it.
class HeadlessUIDriver {
  public:
    HeadlessUIDriver(Engine& engine, UIRoot& ui);
    ~HeadlessUIDriver();
    HeadlessUIDriver(const HeadlessUIDriver&) = delete;
    HeadlessUIDriver& operator=(const HeadlessUIDriver&) = delete;

  private:
    Engine& engine_;
    EventToken token_;
};

}  // namespace engine

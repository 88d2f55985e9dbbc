#pragma once

#include <map>

#include "engine/core/Event.h"

union SDL_Event;

namespace engine {

class Engine;
class SdlWindow;
class UIRoot;

// Reads SDL's events once a frame and hands them on: mouse and touch to the UI's event
// system (SDL's mouse copies of touches and touch copies of clicks are dropped, so each
// press arrives once), text and editing keys to the focused field, focus loss and gain to
// the engine as pause and resume, and the window's close button as a quit request.
class SdlInput {
  public:
    // All three must outlive the input.
    SdlInput(Engine& engine, UIRoot& ui, SdlWindow& window);

    // Handles every pending event, then starts or stops text input for the focused field.
    void Pump();
    // Handles one event (Pump calls it; tests feed events directly).
    void Handle(const SDL_Event& event);

    // The Android back key, or Escape when no field has focus.
    Event<>& BackPressed() { return backPressed_; }
    // The window lost what it showed (uncovered, shown again, resized): draw the next frame
    // even if nothing in it changed.
    Event<>& WindowNeedsRedraw() { return needsRedraw_; }

  private:
    int FingerPointer(long long fingerId, bool create);
    void Pause(bool paused);

    Engine& engine_;
    UIRoot& ui_;
    SdlWindow& window_;
    std::map<long long, int> fingers_;  // SDL finger id -> pointer id (0, 1, ...)
    bool mouseDown_ = false;
    Event<> backPressed_;
    Event<> needsRedraw_;
};

}  // namespace engine

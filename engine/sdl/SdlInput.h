#pragma once

#include <functional>
#include <map>
#include <string_view>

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

    // A key that acts whatever has the focus (the developer console's toggle), by SDL's key
    // name ("`", "F12"). Its press is not typed into a focused field. False for a name SDL
    // does not know.
    bool AddHotKey(std::string_view keyName, std::function<void()> pressed);
    // Fingers on the touch screen now.
    int TouchCount() const { return static_cast<int>(fingers_.size()); }

  private:
    int FingerPointer(long long fingerId, bool create);
    void Pause(bool paused);

    Engine& engine_;
    UIRoot& ui_;
    SdlWindow& window_;
    std::map<long long, int> fingers_;  // SDL finger id -> pointer id (0, 1, ...)
    bool mouseDown_ = false;
    std::map<int, std::function<void()>> hotKeys_;  // SDL key code -> action
    bool dropText_ = false;  // the last event was a hot key: its character is not typed
    Event<> backPressed_;
    Event<> needsRedraw_;
};

}  // namespace engine

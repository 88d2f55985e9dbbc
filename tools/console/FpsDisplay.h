#pragma once

#include <deque>

#include "engine/core/Component.h"
#include "tools/console/ConsoleSettings.h"

namespace engine {
class Text;
}

namespace devtools {

// The frame rate: the mean of the last frames' real durations, shown every update interval
// beside the rate the shell aims at, coloured from bad to good by the settings' gradient. The
// labels live below this object; the settings outlive it.
class FpsDisplay final : public engine::Component {
  public:
    FpsDisplay(engine::Text& textCurrent, engine::Text& textTarget,
               const ConsoleSettings& settings);

    // The rate last shown (0 before the first update).
    int Current() const { return _current; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    engine::Text& _textCurrent;
    engine::Text& _textTarget;
    const ConsoleSettings& _settings;
    int _sampleCount;
    float _displayUpdateInterval;
    std::deque<float> _frameTimes;
    float _timeToNextUpdate = 0;
    int _current = 0;
};

}  // namespace devtools

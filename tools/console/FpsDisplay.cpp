/*
 * Keeps a sliding window of frame durations and, each time a countdown runs out, turns their mean
 * into a whole frame rate. The rate's share of the target picks its colour on the gradient.
 */
#include "tools/console/FpsDisplay.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "engine/ui/Text.h"

namespace devtools {

// At least one sample is kept, so the window is never empty when the mean divides by its size.
FpsDisplay::FpsDisplay(engine::Text& textCurrent, engine::Text& textTarget,
                       const ConsoleSettings& settings)
    : _textCurrent(textCurrent),
      _textTarget(textTarget),
      _settings(settings),
      _sampleCount(std::max(1, settings.fpsSampleCount)),
      _displayUpdateInterval(settings.fpsUpdateInterval) {}

void FpsDisplay::Awake() {
    _frameTimes.clear();
    _textTarget.SetColor(_settings.fpsGradient.Evaluate(1));
}

void FpsDisplay::OnEnable() {
    _frameTimes.clear();
    // A zero countdown makes the first Update after enabling show a rate at once, from fresh
    // samples.
    _timeToNextUpdate = 0;
}

void FpsDisplay::Update() {
    const int target = _settings.targetFrameRate;
    _textTarget.SetText(std::to_string(target));
    const float frame = static_cast<float>(Time().unscaledDeltaTime);
    _frameTimes.push_back(frame);
    while (_frameTimes.size() > static_cast<size_t>(_sampleCount))
        _frameTimes.pop_front();
    _timeToNextUpdate -= frame;
    if (_timeToNextUpdate > 0)
        return;
    _timeToNextUpdate = _displayUpdateInterval;
    const float mean = std::accumulate(_frameTimes.begin(), _frameTimes.end(), 0.0f) /
                       static_cast<float>(_frameTimes.size());
    // A frame of no length (a test's first frame) reads as no rate rather than infinity.
    _current = mean > 0 ? static_cast<int>(std::min(1.0f / mean, 1e6f)) : 0;
    _textCurrent.SetText(std::to_string(_current));
    // A mean of 0.03125 s gives 32, which against a target of 60 is a share of 0.53. Rates above
    // the target clamp to 1, and a target of 0 or less counts as met.
    const float share = target > 0 ? static_cast<float>(_current) / static_cast<float>(target) : 1;
    _textCurrent.SetColor(_settings.fpsGradient.Evaluate(std::clamp(share, 0.0f, 1.0f)));
}

}  // namespace devtools

/*
 * Counts frame time up to a randomly drawn interval, then swaps one random shown block with one
 * random hidden block and draws the next interval. Start() draws the first one; without it the
 * target stays 0 and the first Update() would swap at once.
 */
#include "platform/ui/widgets/BlockStack.h"

#include <utility>

#include "engine/core/Random.h"
#include "engine/ui/Image.h"

namespace kavo {

BlockStack::BlockStack(std::vector<engine::Image*> active, std::vector<engine::Image*> inactive,
                       engine::Vector2 limitsInterval, engine::Random& random)
    : _imagesFillActive(std::move(active)),
      _imagesFillInactive(std::move(inactive)),
      _limitsInterval(limitsInterval),
      _random(random) {}

void BlockStack::Start() {
    _targetTime = _random.Range(_limitsInterval.x, _limitsInterval.y);
}

void BlockStack::Update() {
    _elapsedTime += static_cast<float>(Time().deltaTime);
    if (_elapsedTime < _targetTime)
        return;
    _elapsedTime = 0.0f;
    _targetTime = _random.Range(_limitsInterval.x, _limitsInterval.y);
    // The timer has already restarted, so with an empty list the next check waits a whole
    // interval.
    if (_imagesFillActive.empty() || _imagesFillInactive.empty())
        return;
    // The upper bound must be exclusive: three shown blocks give an index of 0 to 2.
    const int a = _random.Range(0, static_cast<int>(_imagesFillActive.size()));
    const int b = _random.Range(0, static_cast<int>(_imagesFillInactive.size()));
    // References to the list slots, so the swap below exchanges the entries themselves and both
    // lists keep their sizes.
    engine::Image*& shown = _imagesFillActive[static_cast<size_t>(a)];
    engine::Image*& hidden = _imagesFillInactive[static_cast<size_t>(b)];
    shown->SetEnabled(false);
    hidden->SetEnabled(true);
    std::swap(shown, hidden);
}

}  // namespace kavo

/*
 * Animates one dot's scale and relays numbered pulses to its neighbours. Pulse() records the
 * number, sets the swell target and starts PassOn(), which waits and then calls Pulse() on the
 * chosen neighbour, while Update() moves the scale frame by frame. SetConnectedDots() must come
 * before Initialize(), which stores one distance per neighbour at the same index.
 */
#include "platform/ui/widgets/Dot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "platform/ui/widgets/UISettings.h"

namespace kavo {

Dot::Dot(engine::Random& random) : _random(random) {}

void Dot::Initialize(const UISettings& settings) {
    _settings = &settings;
    _dotDistances.clear();
    const engine::Vector3 here = engine::RectTransform::Of(gameObject()).position();
    for (Dot* d : _connectedDots) {
        const engine::Vector3 there = engine::RectTransform::Of(d->gameObject()).position();
        _dotDistances.push_back(std::hypot(there.x - here.x, there.y - here.y));
    }
    _potentialPulseTargets.clear();
    Reset();
}

void Dot::Reset() {
    _pulseIndex = 0.0f;
    const float rest = _settings != nullptr ? _settings->LimitsDotScale.x : 1.0f;
    _scale = _targetScale = rest;
    Apply();
}

void Dot::Pulse(int pulseIndex) {
    const float p = static_cast<float>(pulseIndex);
    // Numbers must rise from wave to wave and start above 0: after Reset(), Pulse(0) does nothing,
    // Pulse(1) passes, and a second Pulse(1) stops here.
    if (_settings == nullptr || _pulseIndex >= p)
        return;  // this wave already passed here
    _pulseIndex = p;
    _targetScale = _settings->LimitsDotScale.y;
    _potentialPulseTargets.clear();
    for (size_t i = 0; i < _connectedDots.size(); ++i) {
        if (_connectedDots[i]->PulseIndex() < p)
            _potentialPulseTargets.push_back(i);
    }
    // The swell target is already set, so a dot with no unvisited neighbour still swells, but the
    // wave ends with it.
    if (_potentialPulseTargets.empty() || !gameObject().activeInHierarchy())
        return;
    const size_t pick = _potentialPulseTargets[static_cast<size_t>(
        _random.Range(0, static_cast<int>(_potentialPulseTargets.size())))];
    // The pick indexes both lists; a distance of 200 with a delay scale of 0.01 waits 2 seconds.
    const double delay = static_cast<double>(_dotDistances[pick] * _settings->PulseDelayScale);
    StartRoutine(PassOn(*_connectedDots[pick], pulseIndex, delay));
}

engine::Routine Dot::PassOn(Dot& next, int pulseIndex, double delay) {
    co_await engine::WaitSeconds(delay);
    // Pulse() checks the number again, as a newer wave may have reached that dot during the wait.
    next.Pulse(pulseIndex);
}

void Dot::Update() {
    if (_settings == nullptr)
        return;
    const float dt = static_cast<float>(Time().deltaTime);
    if (_scale < _targetScale) {
        // The clamp makes the scale land exactly on the target, so the test below holds and the
        // dot turns back.
        _scale = std::min(_targetScale, _scale + _settings->DotSpeedGrow * dt);
        if (_scale >= _targetScale)
            _targetScale = _settings->LimitsDotScale.x;  // swelled: now relax
    } else if (_scale > _targetScale) {
        _scale = std::max(_targetScale, _scale - _settings->DotSpeedShrink * dt);
    }
    Apply();
}

void Dot::Apply() {
    engine::RectTransform::Of(gameObject()).SetLocalScale({_scale, _scale, 1.0f});
}

}  // namespace kavo

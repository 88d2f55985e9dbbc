#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Random;
}

namespace kavo {

struct UISettings;

// A dot of a network that swells when a pulse reaches it and passes the pulse on, after a
// delay that grows with the distance, to one neighbour the pulse has not visited yet (chosen
// at random). A wave thus runs along a random path through the network. Neighbours are dots
// of the same network; they, the settings and the random source must outlive it.
class Dot final : public engine::Component {
  public:
    explicit Dot(engine::Random& random);

    void SetConnectedDots(std::vector<Dot*> dots) { _connectedDots = std::move(dots); }
    // Measures the distances to the neighbours (in the plane) and rests.
    void Initialize(const UISettings& settings);
    // Rest scale, and no pulse has passed.
    void Reset();
    // A pulse numbered `pulseIndex` arrives; a pulse this dot has already seen does nothing.
    void Pulse(int pulseIndex);

    float PulseIndex() const { return _pulseIndex; }
    float Scale() const { return _scale; }

  protected:
    // Grows towards the pulse scale, then relaxes back to rest.
    void Update() override;

  private:
    engine::Routine PassOn(Dot& next, int pulseIndex, double delay);
    void Apply();

    std::vector<Dot*> _connectedDots;
    const UISettings* _settings = nullptr;
    std::vector<float> _dotDistances;
    float _pulseIndex = 0.0f;
    float _scale = 1.0f;
    float _targetScale = 1.0f;
    std::vector<size_t> _potentialPulseTargets;
    engine::Random& _random;
};

}  // namespace kavo

#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"

namespace engine {
class ParticleSystem;
}

namespace Numbrawl {

// The burst of operator symbols (+, −, ×, ÷): one particle effect per symbol, driven as one.
// Each particle emitted takes a symbol at random.
class OperatorParticles final : public engine::Component {
  public:
    // The effects live on this object or below it, as long as it does. `random` chooses the
    // symbols and must outlive this.
    OperatorParticles(std::vector<engine::ParticleSystem*> systems, engine::Random& random);

    // Emits `count` particles at once, playing or not.
    void Emit(int count);
    // Emits continuously at each effect's rate until stopped.
    void Play();
    // Ends emission; live particles finish their lives.
    void Stop();
    bool IsPlaying() const;
    // 1 runs at game speed, 0 freezes every particle where it is.
    void SetSimulationSpeed(float speed);
    float SimulationSpeed() const;
    // Live particles of every symbol.
    int ParticleCount() const;

  private:
    std::vector<engine::ParticleSystem*> _systems;
    engine::Random& _random;
};

}  // namespace Numbrawl

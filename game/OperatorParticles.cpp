/*
 * Drives several particle effects as if they were one. Play, Stop and SetSimulationSpeed go to all
 * of them, while Emit draws one effect at random for each particle. IsPlaying and SimulationSpeed
 * answer for the group from the first effect, which relies on the effects being driven together
 * through this class.
 */
#include "game/OperatorParticles.h"

#include <stdexcept>
#include <utility>

#include "engine/ui/ParticleSystem.h"

namespace Numbrawl {

OperatorParticles::OperatorParticles(std::vector<engine::ParticleSystem*> systems,
                                     engine::Random& random)
    : _systems(std::move(systems)), _random(random) {
    // Emit's random index and the calls to front() need a list that is not empty.
    if (_systems.empty())
        throw std::invalid_argument("OperatorParticles needs at least one particle effect");
}

void OperatorParticles::Emit(int count) {
    for (int i = 0; i < count; ++i)
        _systems[static_cast<size_t>(_random.Range(0, static_cast<int>(_systems.size())))]->Emit(1);
}

void OperatorParticles::Play() {
    for (auto* s : _systems)
        s->Play();
}

void OperatorParticles::Stop() {
    for (auto* s : _systems)
        s->Stop();
}

bool OperatorParticles::IsPlaying() const {
    return _systems.front()->isPlaying();
}

void OperatorParticles::SetSimulationSpeed(float speed) {
    for (auto* s : _systems)
        s->SetSimulationSpeed(speed);
}

float OperatorParticles::SimulationSpeed() const {
    return _systems.front()->simulationSpeed();
}

int OperatorParticles::ParticleCount() const {
    // Unlike the other queries this needs a sum, since random draws leave the effects with
    // different counts.
    int count = 0;
    for (auto* s : _systems)
        count += s->particleCount();
    return count;
}

}  // namespace Numbrawl

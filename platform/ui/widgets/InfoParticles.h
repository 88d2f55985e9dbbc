#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/core/Component.h"
#include "platform/ui/widgets/UISettings.h"

namespace engine {
class ParticleSystem;
class RectTransform;
class UIBuilder;
}  // namespace engine

namespace kavo {

// The symbols that drift up behind the pages of the tutorial panels, in the game's neon
// style: crosses, rings and dollar signs that appear anywhere in an area, rise slowly, turn a
// little and fade. Each symbol is one particle effect drawn with its shared particle material,
// so a panel that sets the materials' alpha fades them. The effects live below this object.
class InfoParticles final : public engine::Component {
  public:
    enum class Symbol { Cross, Ring, Dollar };

    // Builds the effects, one per symbol, in a layer that covers `area` behind its other
    // children and takes no touches; the component is on that layer.
    static InfoParticles& Build(engine::UIBuilder& ui, engine::RectTransform& area,
                                std::initializer_list<Symbol> symbols, uint64_t seed);

    // Each effect draws with its symbol's material of `materials` (the per-run copies).
    void UseMaterials(const UISettings::Materials& materials);
    // Starts emitting; an area with no symbols yet is filled in its first laid-out frame, as
    // if it had been running for a while, so the panel never opens on an empty sky.
    void Play();
    // Ends emission; the symbols in flight finish their rise and fade.
    void Stop();
    bool IsPlaying() const;
    int ParticleCount() const;
    const std::vector<engine::ParticleSystem*>& Systems() const { return _systems; }

  protected:
    // Fills the area once it has its size (it may open before its first layout).
    void Update() override;

  private:
    std::vector<engine::ParticleSystem*> _systems;
    std::vector<Symbol> _symbols;
    bool _warmPending = false;
};

}  // namespace kavo

#pragma once

#include <vector>

#include "engine/core/Random.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A small particle effect drawn on a canvas: sprites that fly out from the element's pivot
// (or from anywhere in its rectangle), fall with gravity, turn, shrink or grow, and fade
// between two colours over their life. Positions are in the element's local space, so the
// effect moves with its element.
//
// Play emits continuously at the emission rate; Stop ends emission (live particles finish
// their lives); Emit adds particles at once, playing or not. The simulation speed scales
// game time for the effect: 0 freezes it in place, and 2 runs it twice as fast.
class ParticleSystem final : public Graphic {
  public:
    struct Settings {
        float lifetimeMin = 0.8f, lifetimeMax = 1.4f;  // seconds
        float speedMin = 150.0f, speedMax = 400.0f;    // UI units per second
        float sizeMin = 24.0f, sizeMax = 48.0f;        // UI units
        float endSizeFactor = 0.4f;                    // size at the end of life, as a factor
        float direction = 90.0f;                       // degrees; 90 is up
        float spread = 360.0f;                         // degrees around the direction
        Vector2 gravity{0.0f, -300.0f};                // UI units per second squared
        float spinMin = -180.0f, spinMax = 180.0f;     // degrees per second
        float rate = 10.0f;                            // particles per second while playing
        int maxParticles = 200;
        bool emitFromRect = false;  // else from the pivot
        Color startColor = Color::White();
        Color endColor = Color::White().WithAlpha(0.0f);
    };

    Settings& settings() { return settings_; }
    void SetSettings(const Settings& s) { settings_ = s; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
    // Additive blending makes the particles glow.
    void SetAdditive(bool on);
    void SetSeed(uint64_t seed) { random_.Seed(seed); }

    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    void Emit(int count);
    float simulationSpeed() const { return simulationSpeed_; }
    void SetSimulationSpeed(float speed) { simulationSpeed_ = speed < 0.0f ? 0.0f : speed; }
    // Advances the simulation by `seconds` of game time (before the simulation speed).
    void Simulate(float seconds);

    int particleCount() const { return static_cast<int>(particles_.size()); }

    void Populate(const DrawContext& ctx, DrawList& list) override;

  protected:
    void Update() override;

  private:
    struct Particle {
        Vector2 position, velocity;
        float age = 0, life = 1, size = 1, rotation = 0, spin = 0;
    };
    void Spawn();

    Settings settings_;
    SpritePtr sprite_;
    std::vector<Particle> particles_;
    Random random_;
    bool playing_ = false;
    float simulationSpeed_ = 1.0f;
    float emitDebt_ = 0.0f;
};

}  // namespace engine

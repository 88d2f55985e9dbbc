/*
 * Spawns, ages and draws particles held in one vector in the element's local space. Update feeds
 * frame time to Simulate, which emits, drops the expired and moves the rest; Populate then turns
 * the survivors into quads through the world transform. Emit shares Spawn with continuous
 * emission, so the same cap limits both.
 */
#include "engine/ui/ParticleSystem.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void ParticleSystem::SetAdditive(bool on) {
    if (!material())
        SetMaterial(std::make_shared<Material>("particles"));
    // A material shared with other graphics changes its blend for them too.
    material()->SetBlend(on ? BlendMode::Additive : BlendMode::Normal);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        Spawn();
}

void ParticleSystem::Spawn() {
    if (static_cast<int>(particles_.size()) >= settings_.maxParticles)
        return;
    Particle p;
    if (settings_.emitFromRect) {
        Rect r = RectTransform::Of(gameObject()).rect();
        p.position = {random_.Range(r.xMin(), r.xMax()), random_.Range(r.yMin(), r.yMax())};
    }
    // Spread is centred on the direction: 90 with spread 60 gives angles from 60 to 120.
    const float angle =
        (settings_.direction + random_.Range(-0.5f, 0.5f) * settings_.spread) * Mathf::kDeg2Rad;
    const float speed = random_.Range(settings_.speedMin, settings_.speedMax);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    // The floor keeps age / life in Populate from dividing by zero.
    p.life = std::max(0.01f, random_.Range(settings_.lifetimeMin, settings_.lifetimeMax));
    p.size = random_.Range(settings_.sizeMin, settings_.sizeMax);
    p.rotation = random_.Range(0.0f, 360.0f);
    p.spin = random_.Range(settings_.spinMin, settings_.spinMax);
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
    const float dt = seconds * simulationSpeed_;
    if (dt <= 0.0f)
        return;
    if (playing_) {
        // Carries fractions between frames: rate 10 at 0.016 s adds 0.16, so the seventh step
        // spawns one and keeps 0.12. Spawns refused at the cap still pay their debt, so no burst
        // follows.
        emitDebt_ += settings_.rate * dt;
        while (emitDebt_ >= 1.0f) {
            Spawn();
            emitDebt_ -= 1.0f;
        }
    }
    // Compacts in place: `keep` never passes the particle being read, and survivors keep their
    // order.
    size_t keep = 0;
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.life)
            continue;
        p.velocity += settings_.gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        particles_[keep++] = p;
    }
    particles_.resize(keep);
}

void ParticleSystem::Update() {
    Simulate(static_cast<float>(Time().deltaTime));
}

void ParticleSystem::Populate(const DrawContext& ctx, DrawList& list) {
    if (particles_.empty())
        return;
    const Color base = FinalColor(ctx);
    for (const Particle& p : particles_) {
        const float t = Mathf::Clamp01(p.age / p.life);
        Color c = Color::Lerp(settings_.startColor, settings_.endColor, t) * base;
        if (c.a <= 0.0f)
            continue;
        // Size 40 with end factor 0.4 at half life gives 40 * 0.7 * 0.5 = 14.
        const float half = p.size * Mathf::Lerp(1.0f, settings_.endSizeFactor, t) * 0.5f;
        const float a = p.rotation * Mathf::kDeg2Rad;
        const Vector2 ux{std::cos(a) * half, std::sin(a) * half};
        const Vector2 uy{-ux.y, ux.x};
        Vector2 corners[4] = {ctx.world.MultiplyPoint2(p.position - ux - uy),
                              ctx.world.MultiplyPoint2(p.position - ux + uy),
                              ctx.world.MultiplyPoint2(p.position + ux + uy),
                              ctx.world.MultiplyPoint2(p.position + ux - uy)};
        // Listed in the order of `corners`, starting at the unrotated lower left, where v is 1;
        // reorder both together.
        Vector2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        list.AddQuad(sprite_.get(), Blend(), corners, uvs, c, ctx.clip);
    }
}

}  // namespace engine

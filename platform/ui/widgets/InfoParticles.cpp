/*
 * Builds one particle effect per requested symbol and drives them as a group. Build() creates the
 * layer and fills two parallel lists, the effects and their symbols, which UseMaterials() walks
 * together to match each effect with its material. Play() starts emission and may ask for a
 * warm-up, which Update() carries out in the first frame where the area has a size. Stop() ends
 * emission and cancels a warm-up still waiting.
 */
#include "platform/ui/widgets/InfoParticles.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIBuilder.h"

namespace kavo {

namespace {

// Seconds simulated when an empty area starts, in steps, so the symbols stand at every
// height of their rise.
constexpr float kWarmSeconds = 6.0f;
// Each step is 6 / 24 = 0.25 seconds.
constexpr int kWarmSteps = 24;

// Colours come from the theme, so the symbols follow it; the last return only serves a value
// outside the enum.
engine::Color ColorOf(InfoParticles::Symbol symbol, const engine::Theme& theme) {
    switch (symbol) {
        case InfoParticles::Symbol::Cross:
            return theme.colors.clockRing;
        case InfoParticles::Symbol::Ring:
            return theme.colors.titleShadow;
        case InfoParticles::Symbol::Dollar:
            return theme.colors.accent;
    }
    return theme.colors.text;
}

const char* NameOf(InfoParticles::Symbol symbol) {
    switch (symbol) {
        case InfoParticles::Symbol::Cross:
            return "Crosses";
        case InfoParticles::Symbol::Ring:
            return "Rings";
        case InfoParticles::Symbol::Dollar:
            return "Dollars";
    }
    return "Symbols";
}

}  // namespace

// A symbol listed twice gets two effects, and an empty list gives a layer that never plays.
InfoParticles& InfoParticles::Build(engine::UIBuilder& ui, engine::RectTransform& area,
                                    std::initializer_list<Symbol> symbols, uint64_t seed) {
    auto& layer = ui.Fill("Particles", area);
    // Keeps a layout group on the area from placing the layer as one more item.
    layer.gameObject().AddComponent<engine::LayoutElement>().SetIgnoreLayout(true);
    layer.gameObject().SetParent(&area.gameObject(), 0);  // behind the area's content
    auto& self = layer.gameObject().AddComponent<InfoParticles>();
    for (Symbol symbol : symbols) {
        auto& rt = ui.Fill(NameOf(symbol), layer);
        auto& system = rt.gameObject().AddComponent<engine::ParticleSystem>();
        engine::ParticleSystem::Settings ps;
        ps.lifetimeMin = 4.0f;
        ps.lifetimeMax = 7.0f;
        ps.speedMin = 25.0f;
        ps.speedMax = 70.0f;
        ps.sizeMin = 30.0f;
        ps.sizeMax = 66.0f;
        ps.endSizeFactor = 0.6f;
        ps.direction = 90.0f;
        ps.spread = 40.0f;
        ps.gravity = {0.0f, 6.0f};  // a slow climb that gathers a little speed
        ps.spinMin = -35.0f;
        ps.spinMax = 35.0f;
        ps.rate = 1.4f;
        ps.maxParticles = 16;
        ps.emitFromRect = true;
        const engine::Color color = ColorOf(symbol, ui.theme());
        ps.startColor = color.WithAlpha(0.32f);
        // Overrides the size and start colour set above, so it has to come after them and before
        // SetSettings().
        if (symbol == Symbol::Dollar) {
            // A thin curve reads only larger and brighter than the bold cross and ring.
            ps.sizeMin = 48.0f;
            ps.sizeMax = 84.0f;
            ps.startColor = color.WithAlpha(0.55f);
        }
        // Same colour at zero alpha, so a symbol fades out instead of vanishing at the end of its
        // life.
        ps.endColor = color.WithAlpha(0.0f);
        system.SetSettings(ps);
        switch (symbol) {
            case Symbol::Cross:
                system.SetSprite(ui.Art("times.svg"));
                break;
            case Symbol::Ring:
                system.SetSprite(engine::ProceduralSprites::Ring(96, 14));
                break;
            case Symbol::Dollar:
                system.SetSprite(ui.Art("dollar.svg"));
                break;
        }
        system.SetAdditive(true);
        system.SetRaycastTarget(false);
        // The list's size is read before the push below, so the effects get seed, seed + 7919,
        // seed + 15838 and so on, and do not move in step.
        system.SetSeed(seed + static_cast<uint64_t>(self._systems.size()) * 7919u);
        // Both lists grow together, since UseMaterials() relies on equal indices.
        self._systems.push_back(&system);
        self._symbols.push_back(symbol);
    }
    return self;
}

void InfoParticles::UseMaterials(const UISettings::Materials& materials) {
    for (size_t i = 0; i < _systems.size(); ++i) {
        const std::shared_ptr<engine::Material>* material = nullptr;
        switch (_symbols[i]) {
            case Symbol::Cross:
                material = &materials.ParticleCross;
                break;
            case Symbol::Ring:
                material = &materials.ParticleO;
                break;
            case Symbol::Dollar:
                material = &materials.ParticleDollar;
                break;
        }
        // An effect whose material is not set keeps the one it has.
        if (material != nullptr && *material)
            _systems[i]->SetMaterial(*material);
    }
}

void InfoParticles::Play() {
    // Read before the effects start. If symbols from an earlier run are still in flight, no
    // warm-up is added on top of them.
    _warmPending = ParticleCount() == 0;
    for (engine::ParticleSystem* s : _systems)
        s->Play();
}

void InfoParticles::Update() {
    if (!_warmPending)
        return;
    const engine::Rect area = engine::RectTransform::Of(gameObject()).rect();
    // The symbols are emitted across the rectangle, so the request stays pending until layout has
    // given it a size.
    if (area.width <= 0.0f || area.height <= 0.0f)
        return;
    // Cleared first, so the warm-up runs once per request and later frames return at the top.
    _warmPending = false;
    for (engine::ParticleSystem* s : _systems) {
        for (int i = 0; i < kWarmSteps; ++i)
            s->Simulate(kWarmSeconds / static_cast<float>(kWarmSteps));
    }
}

void InfoParticles::Stop() {
    // Otherwise a Stop() before the first layout would still be followed by a warm-up in a later
    // frame.
    _warmPending = false;
    for (engine::ParticleSystem* s : _systems)
        s->Stop();
}

// One playing effect is enough, so this can be true while others have ended.
bool InfoParticles::IsPlaying() const {
    for (const engine::ParticleSystem* s : _systems)
        if (s->isPlaying())
            return true;
    return false;
}

// Sums over all effects; Play() uses a total of 0 to tell that the area is empty.
int InfoParticles::ParticleCount() const {
    int count = 0;
    for (const engine::ParticleSystem* s : _systems)
        count += s->particleCount();
    return count;
}

}  // namespace kavo

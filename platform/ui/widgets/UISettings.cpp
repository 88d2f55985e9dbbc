/*
 * Builds the widgets' settings in layers and gives graphics their own material copies. The theme
 * fills a settings object first, then the JSON text overwrites the values it carries, so the
 * curves, the panel slide and the fade stay the theme's. Materials take a separate path: empty
 * slots are filled, the slots are cloned, and graphics below a given root are moved from the
 * authored material to its clone. The clones must therefore be built before a root is processed.
 */
#include "platform/ui/widgets/UISettings.h"

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Material.h"
#include "engine/ui/SettingsReader.h"
#include "engine/ui/Theme.h"

namespace kavo {

namespace {

constexpr std::string_view kWhat = "ui settings";

// Handles the object's own graphics first, then recurses into its children. The active state is
// not looked at, so hidden panels are reached too.
void Visit(engine::GameObject& object, const std::function<void(engine::Graphic&)>& f) {
    for (const auto& c : object.Components()) {
        if (auto* g = dynamic_cast<engine::Graphic*>(c.get()))
            f(*g);
    }
    for (engine::GameObject* child : object.Children())
        Visit(*child, f);
}

// An empty slot gives an empty copy instead of a null dereference.
std::shared_ptr<engine::Material> Copy(const std::shared_ptr<engine::Material>& m) {
    return m ? m->Clone() : nullptr;
}

}  // namespace

// A slot that is already filled keeps its material. A second call replaces the clones, while
// graphics already switched keep the earlier ones; those match no authored material, so they would
// not be switched again.
void UISettings::BuildInstanceMaterials() {
    auto make = [](const char* name, engine::BlendMode blend,
                   std::shared_ptr<engine::Material>& slot) {
        if (!slot)
            slot = std::make_shared<engine::Material>(name, blend);
    };
    // Authored materials the settings did not bring are made here, so every slot has one.
    make("Stencil", engine::BlendMode::Normal, materials.Stencil);
    make("ParticleCross", engine::BlendMode::Additive, materials.ParticleCross);
    make("ParticleO", engine::BlendMode::Additive, materials.ParticleO);
    make("ParticleDollar", engine::BlendMode::Additive, materials.ParticleDollar);
    _instance = {Copy(materials.Stencil), Copy(materials.ParticleCross), Copy(materials.ParticleO),
                 Copy(materials.ParticleDollar)};
}

// Matches by pointer, not by name or look: a graphic changes only if it holds the very object in a
// slot. Before BuildInstanceMaterials the copies are null and nothing changes; a second run finds
// clones, which are not authored materials, and leaves them.
void UISettings::SetInstanceMaterialsForRoot(engine::GameObject& root) const {
    const std::pair<const std::shared_ptr<engine::Material>*,
                    const std::shared_ptr<engine::Material>*>
        pairs[] = {{&materials.Stencil, &_instance.Stencil},
                   {&materials.ParticleCross, &_instance.ParticleCross},
                   {&materials.ParticleO, &_instance.ParticleO},
                   {&materials.ParticleDollar, &_instance.ParticleDollar}};
    Visit(root, [&](engine::Graphic& g) {
        if (!g.material())
            return;
        for (const auto& [authored, copy] : pairs) {
            if (*authored && *copy && g.material() == *authored) {
                g.SetMaterial(*copy);
                // Ends the work on this graphic only; the walk goes on to the next one.
                return;
            }
        }
    });
}

// Fields not set here keep the defaults written in the struct, and the material slots stay null
// until BuildInstanceMaterials.
UISettings UISettings::FromTheme(const engine::Theme& theme) {
    UISettings s;
    s.CurveEaseIn = theme.motion.easeIn;
    s.CurveEaseOut = theme.motion.easeOut;
    s.CurveEaseInOut = theme.motion.easeInOut;
    s.PanelDurationOpen = theme.motion.panelSlide;
    s.DurationFadeElement = theme.motion.fade;
    s.ColourIconNormal = theme.colors.mutedText;
    s.ColourIconHighlight = theme.colors.accent;
    s.ColourTextNormal = theme.colors.text;
    s.ColourTextHighlight = theme.colors.accent;
    s.ColorPageDotActive = theme.colors.clockRing;
    s.ColorPageDotInactive = theme.colors.mutedText;
    s.ColorTermsUnselected = theme.colors.mutedText;
    return s;
}

UISettings UISettings::FromJson(std::string_view text, std::string_view source,
                                const engine::Theme& theme) {
    const nlohmann::json root = engine::SettingsReader::Parse(text, kWhat, source);
    // The resolver turns a colour role into the theme's colour. It holds the theme by reference,
    // which is enough because the reader lives only within this call.
    engine::SettingsReader r(root, "", kWhat, source,
                             [&theme](std::string_view name, engine::Color& out) {
                                 return theme.ColorByName(name, out);
                             });
    UISettings s = FromTheme(theme);
    constexpr float kBig = 1.0e6f;
    s.SlideDragReleaseScaler = r.Float("SlideDragReleaseScaler", 0, 10);
    s.SlideVerticalDuration = r.Float("SlideVerticalDuration", 0.01f, 10);
    s.SlideHorizontalDuration = r.Float("SlideHorizontalDuration", 0.01f, 10);
    s.ColourIconNormal = r.ColorValue("ColourIconNormal");
    s.ColourIconHighlight = r.ColorValue("ColourIconHighlight");
    s.ColourTextNormal = r.ColorValue("ColourTextNormal");
    s.ColourTextHighlight = r.ColorValue("ColourTextHighlight");
    s.ColorPageDotActive = r.ColorValue("ColorPageDotActive");
    s.ColorPageDotInactive = r.ColorValue("ColorPageDotInactive");
    s.ColorTermsUnselected = r.ColorValue("ColorTermsUnselected");
    s.DurationClaimSuccessAlpha = r.Float("DurationClaimSuccessAlpha", 0, 60);
    s.DurationClaimSuccessMove = r.Float("DurationClaimSuccessMove", 0, 60);
    s.ClaimSuccessRewardHeightLimits = r.Vector2Value("ClaimSuccessRewardHeightLimits", 0, kBig);
    s.DurationProgressBarMain = r.Float("DurationProgressBarMain", 0, 60);
    s.DurationProgressBarRate = r.Float("DurationProgressBarRate", 0, 60);
    s.KeyboardSpeed = r.Float("KeyboardSpeed", 0.01f, 100);
    s.KeyboardOffset = r.Float("KeyboardOffset", 0, kBig);
    s.DurationPlatformButtonAnimation = r.Float("DurationPlatformButtonAnimation", 0, 60);
    s.ExpandContractDuration = r.Float("ExpandContractDuration", 0, 60);
    s.ExpandContractMaxWidth = r.Float("ExpandContractMaxWidth", 0, kBig);
    s.LimitsPulseInterval = r.Vector2Value("LimitsPulseInterval", 0, 3600);
    s.LimitsDotScale = r.Vector2Value("LimitsDotScale", 0, 100);
    // Zero is refused because a dot would then never reach its scale. At the default 6 per second,
    // growing from 1 to 1.6 takes 0.1 seconds.
    s.DotSpeedGrow = r.Float("DotSpeedGrow", 0.001f, 1000);
    s.DotSpeedShrink = r.Float("DotSpeedShrink", 0.001f, 1000);
    s.PulseDelayScale = r.Float("PulseDelayScale", 0, 10);
    s.LoadingSpinnerSpeed = r.Float("LoadingSpinnerSpeed", 0, 100);
    // The range applies to each number alone, so the order needs its own test: [4, 2] lies within
    // 0 to 3600 but is refused, while [3, 3] passes.
    if (s.LimitsPulseInterval.x > s.LimitsPulseInterval.y)
        r.Fail("\"LimitsPulseInterval\" must be [min, max] with min <= max");
    if (s.ClaimSuccessRewardHeightLimits.x > s.ClaimSuccessRewardHeightLimits.y)
        r.Fail("\"ClaimSuccessRewardHeightLimits\" must be [min, max] with min <= max");
    // Comes after the last read; a new key needs its read above this line.
    r.Finish();
    return s;
}

// The path doubles as the source name, so errors point to the file.
UISettings UISettings::LoadFile(const std::string& path, const engine::Theme& theme) {
    return FromJson(engine::SettingsReader::ReadFile(path, kWhat), path, theme);
}

}  // namespace kavo

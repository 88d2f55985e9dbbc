#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Material;
struct Theme;
}  // namespace engine

namespace kavo {

// The shared durations, curves, colours and materials of the platform's panels and widgets:
// one instance, referenced by the panel manager, every panel and most widgets. The curves and
// the panel durations come from the theme's motion, so the game and the platform move alike;
// the rest from settings/ui_settings.json, whose colours are written "#RRGGBB[AA]" or as a
// colour role of the theme ("accent").
struct UISettings {
    // The shared materials as authored, in this order.
    struct Materials {
        std::shared_ptr<engine::Material> Stencil;
        std::shared_ptr<engine::Material> ParticleCross;
        std::shared_ptr<engine::Material> ParticleO;
        std::shared_ptr<engine::Material> ParticleDollar;
    };

    engine::AnimationCurve CurveEaseIn;
    engine::AnimationCurve CurveEaseOut;  // panel slides, sliders, progress bars, banners
    engine::AnimationCurve CurveEaseInOut;
    float PanelDurationOpen = 0.35f;                      // seconds of every panel slide, both ways
    float SlideDragReleaseScaler = 0.1f;                  // fling projection of sliders
    float SlideVerticalDuration = 0.4f;                   // seconds over the drawer's full distance
    float SlideHorizontalDuration = 0.4f;                 // seconds over one page's width
    engine::Color ColourIconNormal, ColourIconHighlight;  // menu button icons
    engine::Color ColourTextNormal, ColourTextHighlight;  // menu button labels
    engine::Color ColorPageDotActive, ColorPageDotInactive;
    engine::Color ColorTermsUnselected;  // the terms reader's unselected tab label
    float DurationClaimSuccessAlpha = 0.3f, DurationClaimSuccessMove = 0.5f;  // seconds
    engine::Vector2 ClaimSuccessRewardHeightLimits{0, 160};                   // (min, max)
    float DurationProgressBarMain = 1.0f, DurationProgressBarRate = 1.0f;     // seconds
    float KeyboardSpeed = 2.0f;                    // panel heights per second
    float KeyboardOffset = 40.0f;                  // UI units kept between a field and the keyboard
    float DurationPlatformButtonAnimation = 0.5f;  // seconds
    float ExpandContractDuration = 0.3f, ExpandContractMaxWidth = 400.0f;
    engine::Vector2 LimitsPulseInterval{2, 4};         // (min, max) seconds between pulses
    engine::Vector2 LimitsDotScale{1, 1.6f};           // (rest scale, pulse scale)
    float DotSpeedGrow = 6.0f, DotSpeedShrink = 2.0f;  // scale per second
    float PulseDelayScale = 0.001f;                    // seconds per UI unit to a neighbour
    float DurationFadeElement = 0.25f;                 // seconds of every panel fade
    float LoadingSpinnerSpeed = 1.0f;                  // turns per second
    Materials materials;

    // The per-run copies of the materials made by BuildInstanceMaterials, so that fading a
    // panel's particles never changes the authored ones.
    const Materials& InstanceMaterials() const { return _instance; }
    // Makes a fresh copy of each material (once, at start).
    void BuildInstanceMaterials();
    // Below `root` (inactive objects included), every graphic that uses an authored material
    // uses its per-run copy instead.
    void SetInstanceMaterialsForRoot(engine::GameObject& root) const;

    // Where the settings live, relative to the asset folder.
    static constexpr std::string_view kFileName = "settings/ui_settings.json";
    // Reads the settings from JSON text, taking the curves and panel durations from `theme`;
    // every key must be there and none may be unknown. Throws std::runtime_error naming
    // `source` and the key at fault.
    static UISettings FromJson(std::string_view text, std::string_view source,
                               const engine::Theme& theme);
    // Reads the file at `path`; throws as FromJson does, and when it cannot be read.
    static UISettings LoadFile(const std::string& path, const engine::Theme& theme);
    // Values for tests and tools that have no settings file: the theme's motion and colours.
    static UISettings FromTheme(const engine::Theme& theme);

  private:
    Materials _instance;
};

}  // namespace kavo

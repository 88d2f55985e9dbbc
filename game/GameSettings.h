#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/Theme.h"
#include "game/Brain.h"
#include "game/Checkmark.h"
#include "game/FloatingText.h"
#include "game/GlowingPiece.h"
#include "platform/core/KAVOPlatformGameConnector.h"

namespace Numbrawl {

// How the play screen and its menus look and move, and the product settings of the game
// connector, as the game maker tunes them in the scene's settings file
// (settings/numbrawl.json under the assets).
struct GameSettings {
    // Answer buttons on the play screen, 1 to 6.
    int answerButtons = 6;
    // Tint of the platform's floating button.
    engine::Color platformColor = engine::Color::White();

    struct Background {
        engine::Color startColor;
        engine::Color endColor;
        float lerpLength = 0.3f;  // seconds one way
    } background;

    Brain::Settings brain;
    // How the brain's aura turns while the game runs, Euler degrees per second.
    engine::Vector3 brainDegreesPerSecond;
    GlowPulseSettings clock;
    // How the clock's hand turns while the game runs.
    engine::Vector3 clockDegreesPerSecond;
    Checkmark::Settings checkmark;
    FloatingText::Settings floatingText;

    // The operator symbols' particles.
    struct Particles {
        float lifetimeMin = 0.8f, lifetimeMax = 1.4f;  // seconds
        float speedMin = 300.0f, speedMax = 900.0f;    // UI units per second
        float sizeMin = 50.0f, sizeMax = 100.0f;       // UI units
        float gravity = -900.0f;                       // UI units per second squared
        float rate = 6.0f;                             // per symbol per second while playing
        // Colours of +, −, × and ÷.
        std::array<engine::Color, 4> colors{};
    } particles;

    // The look the game shares with the platform: colours by role (the game's palette),
    // the type scale, radii, spacing and motion. LoadFile reads it from settings/theme.json
    // beside the game's settings; FromJson leaves the theme's defaults.
    engine::Theme theme;

    kavo::KAVOPlatformGameConnector::Settings connector;

    // Where the settings file lives, relative to the asset folder.
    static constexpr std::string_view kFileName = "settings/numbrawl.json";

    // Reads the settings from JSON text. Every key must be there and none may be unknown.
    // Throws std::runtime_error naming `source` and the faulty key (as "brain.colorDefault")
    // when the text is not valid JSON or a value is missing, of the wrong kind or out of range.
    static GameSettings FromJson(std::string_view text, std::string_view source);
    // Reads the settings file at `path` and the theme file beside it; throws
    // std::runtime_error as FromJson and Theme::FromJson do, and when a file cannot be read.
    static GameSettings LoadFile(const std::string& path);
};

}  // namespace Numbrawl

#pragma once

#include <string>
#include <string_view>

#include "engine/core/AnimationCurve.h"

namespace devtools {

// The test loop's authored values (settings/testloop.json) and the test account it signs in
// with. The account comes from the file, and KAVO_TEST_LOOP_EMAIL / KAVO_TEST_LOOP_PASSWORD
// in the environment replace it; the shipped values are the local back end's seeded tester,
// for development only. A plain value.
struct FirebaseGameLoopSettings {
    float _delay = 0.25f;                        // seconds after each tap and typed input
    float _delayPanelTransitionComplete = 0.5f;  // seconds after a screen is fully open
    engine::AnimationCurve _curveDragVertical0 = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve _curveDragVertical1 = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    // The tap marker: its alpha over normalised time, its duration and its diameter.
    engine::AnimationCurve markerCurve = engine::AnimationCurve::Linear(0, 1, 1, 0);
    float markerDuration = 0.5f;
    float markerDiameter = 90.0f;
    // How long a button may stay blocked or covered, and how long a tap may take to lead to
    // the screen it should, before the loop stops and names the step.
    float blockedLimit = 4.0f;
    float arrivalLimit = 10.0f;
    // How long the platform and the sign-in may take to be ready.
    float startLimit = 20.0f;
    std::string email;
    std::string password;

    static constexpr std::string_view kFileName = "settings/testloop.json";
    // Every key must be there and none may be unknown; throws std::runtime_error naming
    // `source` and the key.
    static FirebaseGameLoopSettings FromJson(std::string_view text, std::string_view source);
    // Reads the file and applies the environment's account.
    static FirebaseGameLoopSettings LoadFile(const std::string& path);
};

}  // namespace devtools

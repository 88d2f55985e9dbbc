/*
 * Turns the test loop's JSON text into a settings value, giving the reader a range for each
 * number, then lets the environment replace the account. LoadFile hands the text to FromJson
 * first, so a file with missing keys is refused even when the environment supplies the account.
 */
#include "tools/testloop/FirebaseGameLoopSettings.h"

#include <cstdlib>

#include "engine/ui/SettingsReader.h"

namespace devtools {

FirebaseGameLoopSettings FirebaseGameLoopSettings::FromJson(std::string_view text,
                                                            std::string_view source) {
    const nlohmann::json json = engine::SettingsReader::Parse(text, "test loop settings", source);
    engine::SettingsReader r(json, "", "test loop settings", source);
    FirebaseGameLoopSettings s;
    s._delay = r.Float("delay", 0.0f, 10.0f);
    s._delayPanelTransitionComplete = r.Float("delayPanelTransitionComplete", 0.0f, 10.0f);
    s._curveDragVertical0 = r.Curve("curveDragVertical0");
    s._curveDragVertical1 = r.Curve("curveDragVertical1");
    s.markerCurve = r.Curve("markerCurve");
    s.markerDuration = r.Float("markerDuration", 0.01f, 10.0f);
    s.markerDiameter = r.Float("markerDiameter", 1.0f, 1000.0f);
    s.blockedLimit = r.Float("blockedLimit", 0.1f, 600.0f);
    s.arrivalLimit = r.Float("arrivalLimit", 0.1f, 600.0f);
    s.startLimit = r.Float("startLimit", 0.1f, 600.0f);
    s.email = r.String("email");
    s.password = r.String("password");
    // Comes after the last key is read, since a key can be called unknown only once each known one
    // has been asked for.
    r.Finish();
    return s;
}

FirebaseGameLoopSettings FirebaseGameLoopSettings::LoadFile(const std::string& path) {
    FirebaseGameLoopSettings s =
        FromJson(engine::SettingsReader::ReadFile(path, "test loop settings"), path);
    // An empty variable counts as unset.
    if (const char* email = std::getenv("KAVO_TEST_LOOP_EMAIL"); email != nullptr && *email)
        s.email = email;
    if (const char* password = std::getenv("KAVO_TEST_LOOP_PASSWORD");
        password != nullptr && *password)
        s.password = password;
    return s;
}

}  // namespace devtools

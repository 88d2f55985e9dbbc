/*
 * Keeps two stored switches and an unstored mute, and raises one shared event when a value really
 * changes. Both switch setters go through Store.
 */
#include "platform/core/SoundSettings.h"

#include "engine/core/Log.h"
#include "engine/services/Prefs.h"

namespace kavo {

SoundSettings::SoundSettings(engine::Prefs& prefs)
    : _prefs(prefs),
      _effectsOn(prefs.GetInt(KEY_EFFECTS, 1) != 0),
      _musicOn(prefs.GetInt(KEY_MUSIC, 1) != 0) {}

bool SoundSettings::SetEffectsOn(bool on) {
    return Store(KEY_EFFECTS, on, _effectsOn);
}

bool SoundSettings::SetMusicOn(bool on) {
    return Store(KEY_MUSIC, on, _musicOn);
}

void SoundSettings::SetMuted(bool muted) {
    if (_muted == muted)
        return;
    _muted = muted;
    Changed.Invoke();
}

bool SoundSettings::Store(std::string_view key, bool on, bool& value) {
    // Storing comes first, so a refusal leaves the member alone. An unchanged value is stored too,
    // but raises no event.
    if (!_prefs.SetInt(key, on ? 1 : 0)) {
        engine::Log::Error("the sound setting " + std::string(key) + " could not be kept");
        return false;
    }
    if (value != on) {
        value = on;
        Changed.Invoke();
    }
    return true;
}

}  // namespace kavo

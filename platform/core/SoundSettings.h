#pragma once

#include <string_view>

#include "engine/core/Event.h"

namespace engine {
class Prefs;
}

namespace kavo {

// The two sound switches of the sound panel, effects and music, each on or off, kept in the
// preference store as integer entries (1 on, 0 off; on when absent) so that they survive a
// restart. The panel binds its toggles to EffectsOn/SetEffectsOn and MusicOn/SetMusicOn;
// whatever plays sound asks EffectsAudible/MusicAudible and listens to Changed.
//
// Besides the stored switches, a run can be muted (the desktop's --mute): nothing is heard,
// and the switches stay as the player left them. The values are read once, when made, so
// asking costs no store access during play. `prefs` must outlive this. Main thread only.
class SoundSettings {
  public:
    static constexpr std::string_view KEY_EFFECTS = "snd_effects";
    static constexpr std::string_view KEY_MUSIC = "snd_music";

    explicit SoundSettings(engine::Prefs& prefs);
    SoundSettings(const SoundSettings&) = delete;
    SoundSettings& operator=(const SoundSettings&) = delete;

    // The stored switches.
    bool EffectsOn() const { return _effectsOn; }
    bool MusicOn() const { return _musicOn; }
    // Store a switch; false (and the switch left as it was) when the store refused.
    bool SetEffectsOn(bool on);
    bool SetMusicOn(bool on);

    // Silences this run without changing the stored switches.
    void SetMuted(bool muted);
    bool Muted() const { return _muted; }

    // Whether effects and music are heard now.
    bool EffectsAudible() const { return _effectsOn && !_muted; }
    bool MusicAudible() const { return _musicOn && !_muted; }

    // After any change of a switch or of the mute.
    engine::Event<> Changed;

  private:
    bool Store(std::string_view key, bool on, bool& value);

    engine::Prefs& _prefs;
    bool _effectsOn = true;
    bool _musicOn = true;
    bool _muted = false;
};

}  // namespace kavo

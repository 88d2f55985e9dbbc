/*
 * Three inputs drive one looping audio source: the start of the scene's animation, the panel's
 * slide and the sound settings. The slide is stored even while nothing plays, so Volume() is right
 * whenever playback starts, and _begun remembers that music is wanted while the settings silence
 * it.
 */
#include "platform/core/ComingSoonMusic.h"

#include <algorithm>

#include "platform/core/SoundSettings.h"

namespace kavo {

ComingSoonMusic::ComingSoonMusic(engine::AudioSink* sink, engine::AudioSink::SoundId music,
                                 SoundSettings& settings)
    : _audioSource(sink, music), _settings(settings) {
    _audioSource.SetLoop(true);
}

void ComingSoonMusic::Awake() {
    _settingsToken = _settings.Changed.Subscribe([this] { OnSettingsChanged(); });
}

void ComingSoonMusic::OnDestroy() {
    // The callback captures this, so the subscription must not outlive the component.
    _settings.Changed.Unsubscribe(_settingsToken);
}

float ComingSoonMusic::Volume() const {
    return MAX_VOLUME * _slide;
}

void ComingSoonMusic::Begin() {
    _begun = true;
    _audioSource.SetVolume(Volume());
    if (_settings.MusicAudible())
        _audioSource.Play();
}

void ComingSoonMusic::SetTransitionPercent(float percent, bool isOpen) {
    const float p = std::clamp(percent, 0.0f, 1.0f);
    // A percent of 0.25 gives 0.25 opening (volume 0.15) and 0.75 closing (volume 0.45).
    _slide = isOpen ? p : 1.0f - p;
    _audioSource.SetVolume(Volume());
}

void ComingSoonMusic::OnDisable() {
    _audioSource.Stop();
    _begun = false;
    // The next open may come without a slide (an immediate open): heard at once then.
    _slide = 1.0f;
}

void ComingSoonMusic::OnSettingsChanged() {
    if (!_settings.MusicAudible()) {
        _audioSource.Stop();
    } else if (_begun && !_audioSource.IsPlaying()) {
        _audioSource.SetVolume(Volume());
        _audioSource.Play();
    }
}

}  // namespace kavo

/*
 * Lets calls through to the sink only when a voice is held. The constructor opens one only with
 * both a sink and a sound, so a valid voice_ also means that sink_ is not null.
 */
#include "engine/services/AudioSource.h"

#include <algorithm>

namespace engine {

AudioSource::AudioSource(AudioSink* sink, AudioSink::SoundId sound) : sink_(sink), sound_(sound) {
    if (sink_ != nullptr && sound_ != AudioSink::kNoSound)
        voice_ = sink_->OpenVoice();
}

AudioSource::~AudioSource() {
    Stop();
}

bool AudioSource::HasSound() const {
    return voice_ != AudioSink::kNoVoice;
}

void AudioSource::Play() {
    if (HasSound())
        sink_->Play(voice_, sound_, volume_, loop_);
}

void AudioSource::Stop() {
    if (HasSound())
        sink_->Stop(voice_);
}

bool AudioSource::IsPlaying() const {
    return HasSound() && sink_->IsPlaying(voice_);
}

void AudioSource::SetVolume(float volume) {
    // Kept even without a playing sound, since the next Play starts at this volume.
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (HasSound())
        sink_->SetVolume(voice_, volume_);
}

}  // namespace engine

/*
 * Plays sounds through SDL_mixer: the device object opens the mixer and hands out channel numbers,
 * and a source holds one channel and one loaded chunk. When the device fails to open, the channel
 * is -1, loading returns false and the play calls do nothing. The device must outlive its sources,
 * whose destructor still uses it to halt the channel before freeing the chunk.
 */
#include "engine/sdl/AudioSource.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

SdlAudio::SdlAudio() {
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("no audio device: ") + Mix_GetError());
        return;
    }
    ok_ = true;
}

SdlAudio::~SdlAudio() {
    if (ok_)
        Mix_CloseAudio();
}

int SdlAudio::AllocateChannel() {
    if (!ok_)
        return -1;
    // The count grows first and the newest index is returned: the first call allocates 1 channel
    // and returns 0, the second allocates 2 and returns 1.
    Mix_AllocateChannels(++channels_);
    return channels_ - 1;
}

AudioSource::AudioSource(SdlAudio& audio) : audio_(audio), channel_(audio.AllocateChannel()) {}

AudioSource::~AudioSource() {
    Stop();
    if (chunk_ != nullptr)
        Mix_FreeChunk(chunk_);
}

bool AudioSource::Load(const std::string& path) {
    if (!audio_.Ok())
        return false;
    Stop();
    if (chunk_ != nullptr)
        Mix_FreeChunk(chunk_);
    // After a failed load chunk_ is null, so the earlier sound is gone too and Play does nothing.
    chunk_ = Mix_LoadWAV(path.c_str());
    if (chunk_ == nullptr) {
        Log::Error("cannot load sound " + path + ": " + Mix_GetError());
        return false;
    }
    SetVolume(volume_);
    return true;
}

void AudioSource::Play() {
    if (chunk_ == nullptr || channel_ < 0)
        return;
    Mix_HaltChannel(channel_);
    Mix_PlayChannel(channel_, chunk_, 0);
}

void AudioSource::Stop() {
    if (channel_ >= 0 && audio_.Ok())
        Mix_HaltChannel(channel_);
}

bool AudioSource::IsPlaying() const {
    return channel_ >= 0 && audio_.Ok() && Mix_Playing(channel_) != 0;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (channel_ >= 0 && audio_.Ok())
        Mix_Volume(channel_, static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
}

}  // namespace engine

/*
 * Stands in for an audio device by keeping lists of sounds, voices and requests. The ids that Load
 * and OpenVoice hand out are indexes into the first two lists, which only grow, so an id stays
 * valid for the sink's life. Play, SetVolume and Stop look the voice up through Find, change its
 * state and append an entry; an unknown voice is ignored and leaves no entry. FinishAll changes
 * the voices' state and writes nothing down.
 */
#include "engine/services/RecordingAudioSink.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace engine {

Result<AudioSink::SoundId> RecordingAudioSink::Load(const std::string& path) {
    if (!available_)
        return Failure{"no audio device"};
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Failure{"cannot read sound " + path};
    // Names are not checked for duplicates: loading one path twice gives two ids and counts twice
    // in Loaded.
    names_.push_back(std::filesystem::path(path).stem().string());
    return static_cast<SoundId>(names_.size() - 1);
}

AudioSink::VoiceId RecordingAudioSink::OpenVoice() {
    if (!available_)
        return kNoVoice;
    voices_.emplace_back();
    return static_cast<VoiceId>(voices_.size() - 1);
}

void RecordingAudioSink::Play(VoiceId voice, SoundId sound, float volume, bool loop) {
    Voice* v = Find(voice);
    // An id out of range returns before anything changes, so the voice goes on with its earlier
    // sound.
    if (v == nullptr || sound < 0 || static_cast<size_t>(sound) >= names_.size())
        return;
    *v = Voice{sound, std::clamp(volume, 0.0f, 1.0f), loop, true};
    // The entry holds the clamped volume: a request for 1.5 is written down as 1.
    entries_.push_back(
        {Entry::Kind::Play, voice, names_[static_cast<size_t>(sound)], v->volume, loop});
}

void RecordingAudioSink::SetVolume(VoiceId voice, float volume) {
    Voice* v = Find(voice);
    if (v == nullptr)
        return;
    v->volume = std::clamp(volume, 0.0f, 1.0f);
    entries_.push_back({Entry::Kind::Volume, voice, {}, v->volume, false});
}

void RecordingAudioSink::Stop(VoiceId voice) {
    Voice* v = Find(voice);
    if (v == nullptr)
        return;
    // Only the flag is cleared, so VolumeOf still gives the last volume while SoundOn gives an
    // empty name.
    v->playing = false;
    entries_.push_back({Entry::Kind::Stop, voice, {}, 0.0f, false});
}

bool RecordingAudioSink::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v != nullptr && v->playing;
}

std::vector<std::string> RecordingAudioSink::Played() const {
    std::vector<std::string> played;
    for (const Entry& e : entries_)
        if (e.kind == Entry::Kind::Play)
            played.push_back(e.sound);
    return played;
}

// The view points at the stored name; use it before the next Load, which may move the names.
std::string_view RecordingAudioSink::SoundOn(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (v == nullptr || !v->playing)
        return {};
    // Only Play sets the playing flag, after its range check, so the index is valid here.
    return names_[static_cast<size_t>(v->sound)];
}

float RecordingAudioSink::VolumeOf(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v != nullptr ? v->volume : 0.0f;
}

void RecordingAudioSink::FinishAll() {
    for (Voice& v : voices_)
        if (!v.loop)
            v.playing = false;
}

// The pointer holds until the next OpenVoice, which may move the voices.
RecordingAudioSink::Voice* RecordingAudioSink::Find(VoiceId voice) {
    if (voice < 0 || static_cast<size_t>(voice) >= voices_.size())
        return nullptr;
    return &voices_[static_cast<size_t>(voice)];
}

const RecordingAudioSink::Voice* RecordingAudioSink::Find(VoiceId voice) const {
    if (voice < 0 || static_cast<size_t>(voice) >= voices_.size())
        return nullptr;
    return &voices_[static_cast<size_t>(voice)];
}

}  // namespace engine

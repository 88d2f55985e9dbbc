/*
 * Names the file of each effect, loads the files once the audio sink is available and starts
 * effects on request. The constructor and each Update try the load, and _loaded lets it run a
 * single time. Play then only looks things up: the effect's number picks its voice, and the sound
 * comes from the same number or, for the right answer, from the pitch step.
 */
#include "game/GameSounds.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "platform/core/SoundSettings.h"

namespace Numbrawl {
namespace {

size_t IndexOf(GameSound sound) {
    return static_cast<size_t>(sound);
}

}  // namespace

// Only the right answer uses `step`, held to the files that exist: 12 gives "right_7.wav" and -1
// gives "right_0.wav".
std::string GameSounds::FileName(GameSound sound, int step) {
    switch (sound) {
        case GameSound::RightAnswer:
            return "right_" + std::to_string(std::clamp(step, 0, kRightAnswerSteps - 1)) + ".wav";
        case GameSound::WrongAnswer:
            return "wrong.wav";
        case GameSound::Tick:
            return "tick.wav";
        case GameSound::GameOver:
            return "game_over.wav";
        case GameSound::NewBest:
            return "new_best.wav";
        case GameSound::ButtonTap:
            return "tap.wav";
        case GameSound::TokensCredited:
            return "tokens.wav";
        case GameSound::StreakClaimed:
            return "streak.wav";
    }
    return {};
}

std::vector<std::string> GameSounds::FileNames() {
    std::vector<std::string> names;
    for (int step = 0; step < kRightAnswerSteps; ++step)
        names.push_back(FileName(GameSound::RightAnswer, step));
    // Starts at 1 because RightAnswer is 0 and its pitches are already listed. This relies on the
    // enum running without gaps up to kGameSoundCount, so a new effect must raise that count.
    for (int32_t s = 1; s < kGameSoundCount; ++s)
        names.push_back(FileName(static_cast<GameSound>(s)));
    return names;
}

GameSounds::GameSounds(engine::AudioSink* sink, const kavo::SoundSettings& settings,
                       const std::string& folder)
    : _sink(sink), _settings(settings), _folder(folder) {
    // Filled before the load attempt, so that Play finds "none" and stays silent until real ids
    // arrive.
    _voices.fill(engine::AudioSink::kNoVoice);
    _sounds.fill(engine::AudioSink::kNoSound);
    _rightAnswer.fill(engine::AudioSink::kNoSound);
    LoadWhenOpen();
}

void GameSounds::Update() {
    LoadWhenOpen();
}

void GameSounds::LoadWhenOpen() {
    // Without a device there is nothing to load; the sink has said so already.
    if (_loaded || _sink == nullptr || !_sink->Available())
        return;
    // Set before loading, so a file that fails is logged once and not tried again in every frame.
    _loaded = true;
    auto load = [&](const std::string& name) {
        auto loaded = _sink->Load(_folder + "/" + name);
        if (!loaded) {
            engine::Log::Error("GameSounds: " + loaded.Error());
            return engine::AudioSink::kNoSound;
        }
        return loaded.Value();
    };
    for (int step = 0; step < kRightAnswerSteps; ++step)
        _rightAnswer[static_cast<size_t>(step)] = load(FileName(GameSound::RightAnswer, step));
    for (int32_t s = 1; s < kGameSoundCount; ++s)
        _sounds[static_cast<size_t>(s)] = load(FileName(static_cast<GameSound>(s)));
    // One voice per effect, so all pitches of the right answer share one and a new pitch cuts the
    // last.
    for (engine::AudioSink::VoiceId& voice : _voices)
        voice = _sink->OpenVoice();
}

void GameSounds::Play(GameSound sound, int step) {
    if (_sink == nullptr || !_settings.EffectsAudible())
        return;
    const size_t index = IndexOf(sound);
    const engine::AudioSink::SoundId id =
        sound == GameSound::RightAnswer
            ? _rightAnswer[static_cast<size_t>(std::clamp(step, 0, kRightAnswerSteps - 1))]
            : _sounds[index];
    if (id == engine::AudioSink::kNoSound || _voices[index] == engine::AudioSink::kNoVoice)
        return;
    _sink->Play(_voices[index], id, kVolume, false);
}

}  // namespace Numbrawl

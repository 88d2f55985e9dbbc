#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/services/AudioSink.h"
#include "game/GameSound.h"

namespace kavo {
class SoundSettings;
}

namespace Numbrawl {

// The game's effects. Every sound file is decoded when the scene is built, so playing one
// during a game only starts it. Each effect has a voice of its own: an effect started again
// cuts its previous play, and different effects overlap.
//
// Effects are heard only while the effects switch is on and the run is not muted. Without a
// sink or a device the game is silent (the sink says why, once); a file that cannot be loaded
// is logged and leaves its effect silent. `sink` (may be null) and `settings` must outlive
// the component. A sink that opens after the scene is built (the desktop opens its device
// once the first frame is on screen) has the effects loaded in the first frame that finds it
// open. Main thread only.
class GameSounds final : public engine::Component {
  public:
    // Pitches of the right answer, one file each ("right_0" to "right_7").
    static constexpr int kRightAnswerSteps = 8;
    // Loudness of the effects, under the music's and the device's.
    static constexpr float kVolume = 0.8f;
    // The folder under the assets that holds the sounds.
    static constexpr const char* kFolder = "audio";

    // What the scene's sounds are made from; without a sink or settings the game is silent.
    // Both must outlive the scene.
    struct Sources {
        engine::AudioSink* sink = nullptr;
        const kavo::SoundSettings* settings = nullptr;
    };

    // Loads the effects from `folder` (assets/audio), now or once the sink opens.
    GameSounds(engine::AudioSink* sink, const kavo::SoundSettings& settings,
               const std::string& folder);

    // Loads the effects if the sink has opened since.
    void Update() override;

    // Starts an effect. For RightAnswer, `step` (0 up) chooses the pitch; steps past the
    // highest keep the highest.
    void Play(GameSound sound, int step = 0);

    // The file (in the folder) that holds an effect.
    static std::string FileName(GameSound sound, int step = 0);
    // Every file the effects need.
    static std::vector<std::string> FileNames();

  private:
    // Decodes every effect and reserves the voices, once, when the sink is open.
    void LoadWhenOpen();

    engine::AudioSink* _sink;
    const kavo::SoundSettings& _settings;
    std::string _folder;
    bool _loaded = false;
    std::array<engine::AudioSink::VoiceId, kGameSoundCount> _voices{};
    // The decoded sound of each effect (the right answer's pitches have their own list).
    std::array<engine::AudioSink::SoundId, kGameSoundCount> _sounds{};
    std::array<engine::AudioSink::SoundId, kRightAnswerSteps> _rightAnswer{};
};

}  // namespace Numbrawl

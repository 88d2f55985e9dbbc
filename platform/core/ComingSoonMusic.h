#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/services/AudioSink.h"
#include "engine/services/AudioSource.h"

namespace kavo {

class SoundSettings;

// The music of the coming-soon scene. It sits on the scene's object, which the coming-soon
// panel makes active when it opens and inactive when it has closed:
//   - the scene's animation begins: Begin() plays the music from its start, looping;
//   - the panel slides: SetTransitionPercent(percent, isOpen) fades the music in while the
//     panel slides in (MAX_VOLUME × percent) and out while it slides out
//     (MAX_VOLUME - MAX_VOLUME × percent), so that it is at MAX_VOLUME once the panel is open;
//   - the object becomes inactive: the music stops.
// The volume that Begin starts at follows the slide too (MAX_VOLUME when the panel is open or
// opened without a slide), so that a start during a slide does not jump to full volume for a
// frame. The music is heard only while the music switch is on and the run is not muted;
// switching it off stops it, and switching it back on while the scene runs starts it again.
//
// The music was decoded by the sink before (never during play). `sink` (may be null) and
// `settings` must outlive the component.
class ComingSoonMusic final : public engine::Component {
  public:
    static constexpr float MAX_VOLUME = 0.6f;

    ComingSoonMusic(engine::AudioSink* sink, engine::AudioSink::SoundId music,
                    SoundSettings& settings);

    // The scene's animation began: the music from its start.
    void Begin();
    // The panel's slide: `percent` 0 to 1 (clamped) of the way in (`isOpen`) or out.
    void SetTransitionPercent(float percent, bool isOpen);

    // The volume the music plays at (or would, once begun).
    float Volume() const;
    bool IsPlaying() const { return _audioSource.IsPlaying(); }

  protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void OnSettingsChanged();

    engine::AudioSource _audioSource;
    SoundSettings& _settings;
    engine::EventToken _settingsToken = 0;
    // How far the slide lets the music be heard: 0 (panel out) to 1 (panel in).
    float _slide = 1.0f;
    // Begun and not stopped by the scene going inactive.
    bool _begun = false;
};

}  // namespace kavo

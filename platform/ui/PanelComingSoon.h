#pragma once

#include <string>

#include "engine/services/AudioSink.h"
#include "platform/ui/Panel.h"

namespace engine {
class Button;
}  // namespace engine

namespace kavo {

class PanelKit;
class SoundSettings;
class Soon;

// What is coming soon, over the animated night scene. The scene runs from the panel's open to
// the end of its close; its wipe and its music follow the panel's slide.
class PanelComingSoon : public Panel {
  public:
    // The handles the panel, its handler and the test loop share.
    struct View {
        engine::Button* buttonBack = nullptr;
        Soon* soon = nullptr;
    };

    PanelTypes PanelType() const override { return PanelTypes::ComingSoon; }

    // The music (`musicFile`) plays on `sink` when it, `settings` and the file are given;
    // sink and settings must outlive the panel. It is decoded at the first open that finds
    // the sink's device open, which may come after the panel is built.
    static PanelComingSoon& Build(PanelKit& k, engine::AudioSink* sink, SoundSettings* settings,
                                  const std::string& musicFile);
    const View& GetView() const { return _view; }

    void Open(TransitionTypes type) override;
    void CloseComplete() override;
    void TransitionPercentUpdated(float percent) override;

  private:
    // Decodes the music and hands it to the scene, once, when the device is open.
    void LoadMusicWhenOpen();

    View _view;
    engine::AudioSink* _sink = nullptr;
    SoundSettings* _settings = nullptr;
    std::string _musicFile;
    bool _musicLoaded = false;
};

}  // namespace kavo

#pragma once

#include <string>

#include "platform/ui/Panel.h"

namespace engine {
class Button;
class Text;
class Toggle;
}  // namespace engine

namespace kavo {

class PanelKit;
class SoundSettings;

// Sound and the app's version. The two switches show the stored sound settings each time the
// panel shows and store a change at once, so it survives a restart. The version line is
// authored with "1.0.0" in its text; each time the panel shows, that placeholder becomes the
// running app's version.
class PanelSound : public Panel {
  public:
    // The handles the panel, its handler and the test loop share.
    struct View {
        engine::Button* back = nullptr;
        engine::Toggle* effects = nullptr;
        engine::Toggle* music = nullptr;
        engine::Text* version = nullptr;
    };

    // `settings` (null: the switches are shown on and change nothing) must outlive the panel.
    PanelSound(std::string appVersion, SoundSettings* settings)
        : _appVersion(std::move(appVersion)), _soundSettings(settings) {}
    PanelTypes PanelType() const override { return PanelTypes::Sound; }

    static PanelSound& Build(PanelKit& k, std::string appVersion, SoundSettings* settings);
    const View& GetView() const { return _view; }

  protected:
    void OnEnable() override;

  private:
    // A switch was flipped: stored, or put back when the panel is blocked or the store refused.
    void OnSwitch(engine::Toggle& toggle, bool on, bool music);
    void ShowSettings();

    View _view;
    std::string _appVersion;
    SoundSettings* _soundSettings;
};

}  // namespace kavo

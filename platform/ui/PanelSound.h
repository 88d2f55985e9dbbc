#pragma once

#include <string>

#include "platform/ui/Panel.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace kavo {

class PanelKit;

// Sound and the app's version. The version line is authored with "1.0.0" in its text; each
// time the panel shows, that placeholder becomes the running app's version.
class PanelSound : public Panel {
  public:
    // The handles the panel, its handler and the test loop share.
    struct View {
        engine::Button* back = nullptr;
        engine::Text* version = nullptr;
    };

    explicit PanelSound(std::string appVersion) : _appVersion(std::move(appVersion)) {}
    PanelTypes PanelType() const override { return PanelTypes::Sound; }

    static PanelSound& Build(PanelKit& k, std::string appVersion);
    const View& GetView() const { return _view; }

  protected:
    void OnEnable() override;

  private:
    View _view;
    std::string _appVersion;
};

}  // namespace kavo

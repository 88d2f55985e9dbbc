#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/PanelPlatformEvents.h"

namespace kavo {

class PanelLanguage;

// The language panel's handler. A language row switches the language even while the panel
// is blocked (a tap during the slide still counts); the choice is stored with the account
// data, the localisation shows it at once, and the game is told through `tellGame`.
class PanelLanguagePlatformEvents : public PanelPlatformEvents {
  public:
    // The panel must outlive the handler; `tellGame` may be empty.
    PanelLanguagePlatformEvents(PanelLanguage& panel,
                                std::function<void(const std::string&)> tellGame)
        : _panel(panel), _tellGame(std::move(tellGame)) {}

    // Stores language `index` with its code, switches to it, tells the game and marks its row.
    // Without account data or with an empty code nothing changes.
    void SwitchLanguageTo(int index, std::string_view code);

  protected:
    void Start() override;

  private:
    PanelLanguage& _panel;
    std::function<void(const std::string&)> _tellGame;
};

}  // namespace kavo

#pragma once

#include <functional>

#include "platform/facade/PanelTypes.h"
#include "platform/ui/PopUp.h"

namespace engine {
class Button;
}

namespace kavo {

class PanelKit;

// Asks whether to sign out; yes signs out and shows the sign-in panel.
class PopUpLogout : public PopUp {
  public:
    // Signs the player out and opens the panel given (the facade's LogoutUser).
    using Logout = std::function<void(PanelTypes destPanel)>;
    struct View {
        engine::Button* logout = nullptr;
        engine::Button* cancel = nullptr;
    };

    PopUpTypes PopUpType() const override { return PopUpTypes::Logout; }
    static PopUpLogout& Build(PanelKit& k);
    const View& GetView() const { return _view; }
    void SetLogout(Logout logout) { _logout = std::move(logout); }

    void ButtonPressedLogout();

  private:
    View _view;
    Logout _logout;
};

}  // namespace kavo

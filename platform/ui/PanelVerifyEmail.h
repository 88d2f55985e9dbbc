#pragma once

#include <string>

#include "platform/ui/Panel.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace kavo {

class PanelKit;
class UserAccountData;

// Asks the player to open the link of the verification e-mail; the message names the
// address it went to.
class PanelVerifyEmail : public Panel {
  public:
    static constexpr const char* VERIFY_TERM = "verfiy_email_message";

    // The handles the panel, its handler and the test loop share.
    struct View {
        engine::Button* close = nullptr;
        engine::Text* message = nullptr;
        engine::Button* signUpNewUser = nullptr;
        engine::Button* resend = nullptr;
        engine::Button* checkAgain = nullptr;
    };

    // The account data (may be null) must outlive the panel.
    static PanelVerifyEmail& Build(PanelKit& k, UserAccountData* userData);
    explicit PanelVerifyEmail(UserAccountData* userData) : _userData(userData) {}
    PanelTypes PanelType() const override { return PanelTypes::VerifyEmail; }
    const View& GetView() const { return _view; }

    // Shows the message with the account's address in place of "{0}".
    void Open(TransitionTypes type) override;
    // Pictures and checks without an account: the message names `address`.
    void ShowSampleAddress(const std::string& address);

  private:
    View _view;
    UserAccountData* _userData;
};

}  // namespace kavo

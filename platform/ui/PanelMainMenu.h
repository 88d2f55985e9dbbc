#pragma once

#include <vector>

#include "platform/ui/Panel.h"

namespace engine {
class Button;
class GameObject;
class ScrollRect;
}  // namespace engine

namespace kavo {

class ButtonMenu;
class PanelKit;
class UserAccountData;
struct UISettings;

// The platform's menu: a scrolling list of rows leading to the information panels, the
// account's pop-ups and, while the account's e-mail is not verified, the verification panel.
// Opening it clears every row's mark and scrolls to the top.
class PanelMainMenu : public Panel {
  public:
    // The handles the panel, its handler and the test loop share.
    struct View {
        engine::Button* buttonClose = nullptr;
        engine::ScrollRect* scroll = nullptr;
        engine::Button* buttonFAQ = nullptr;
        engine::Button* buttonLanguage = nullptr;
        engine::Button* buttonTerms = nullptr;
        engine::Button* buttonHowItWorks = nullptr;
        engine::Button* buttonSound = nullptr;
        engine::Button* buttonReferral = nullptr;
        engine::Button* buttonWhatIsIOTA = nullptr;
        engine::Button* buttonHowToWithdraw = nullptr;
        engine::Button* buttonForgotPassword = nullptr;
        engine::Button* buttonLogout = nullptr;
        engine::Button* buttonDeleteAccount = nullptr;
        engine::Button* buttonVerifyAccount = nullptr;
        // Every row, in the order they stand.
        std::vector<ButtonMenu*> buttonsMenu;
    };

    // `userData` (null: the verify row shows) must outlive the panel.
    explicit PanelMainMenu(UserAccountData* userData) : _userData(userData) {}
    PanelTypes PanelType() const override { return PanelTypes::MainMenu; }

    static PanelMainMenu& Build(PanelKit& k, const UISettings& settings, UserAccountData* userData);
    const View& GetView() const { return _view; }

    void Open(TransitionTypes type) override;

  protected:
    // The verify row shows unless the account's e-mail is verified.
    void OnEnable() override;

  private:
    View _view;
    UserAccountData* _userData;
};

}  // namespace kavo

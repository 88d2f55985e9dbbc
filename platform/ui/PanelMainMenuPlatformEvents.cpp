/*
 * Turns presses on the menu's rows into calls on the panel and pop-up managers. Start walks two
 * tables, one pairing buttons with panels and one pairing them with pop-ups, so a new destination
 * is one more table line. It dereferences the view's buttons untested and so needs a panel made by
 * PanelMainMenu::Build.
 */
#include "platform/ui/PanelMainMenuPlatformEvents.h"

#include <utility>

#include "platform/ui/PanelMainMenu.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/PopUpManager.h"

namespace kavo {

void PanelMainMenuPlatformEvents::Start() {
    const PanelMainMenu::View& v = _panel.GetView();
    _panel.Bind(*v.buttonClose, [this] { ButtonPressedBack(); });
    const std::pair<engine::Button*, PanelTypes> rows[] = {
        {v.buttonFAQ, PanelTypes::FAQ},
        {v.buttonLanguage, PanelTypes::Language},
        {v.buttonTerms, PanelTypes::Terms},
        {v.buttonHowItWorks, PanelTypes::HowItWorks},
        {v.buttonSound, PanelTypes::Sound},
        {v.buttonReferral, PanelTypes::Referral},
        {v.buttonWhatIsIOTA, PanelTypes::WhatIsIOTA},
        {v.buttonHowToWithdraw, PanelTypes::HowToWithdrawIOTA},
        {v.buttonVerifyAccount, PanelTypes::VerifyEmail},
    };
    for (const auto& [button, type] : rows) {
        // The type is captured by value because the table is local to Start and gone when the
        // button is pressed.
        _panel.Bind(*button, [this, type] {
            // A panel that is not in this build: the menu stays where it is.
            if (_panelManager == nullptr || _panelManager->Slot(type) == nullptr)
                return;
            // Closing first makes the menu the manager's previous panel and the opened one its
            // current, the pair OpenPreviousPanelCloseCurrent swaps.
            _panelManager->ClosePanel(PanelTypes::MainMenu, TransitionTypes::Left);
            _panelManager->OpenPanel(type, TransitionTypes::Left);
        });
    }
    const std::pair<engine::Button*, PopUpTypes> popUps[] = {
        {v.buttonForgotPassword, PopUpTypes::ForgotPass},
        {v.buttonLogout, PopUpTypes::Logout},
        {v.buttonDeleteAccount, PopUpTypes::DeleteAccount},
    };
    for (const auto& [button, type] : popUps) {
        _panel.Bind(*button, [this, type] {
            if (_popUpManager != nullptr)
                _popUpManager->OpenPopUp(type);
        });
    }
}

void PanelMainMenuPlatformEvents::ButtonPressedBack() {
    // Tested before anything closes, since closing the menu without a balance panel would leave
    // nothing in its place.
    if (_panelManager == nullptr || _panelManager->Slot(PanelTypes::Balance) == nullptr)
        return;
    _panelManager->ClosePanel(PanelTypes::MainMenu, TransitionTypes::Right);
    _panelManager->OpenPanel(PanelTypes::Balance, TransitionTypes::Right);
}

}  // namespace kavo

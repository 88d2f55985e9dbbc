/*
 * Connects the agreement screen to the account data, the back end and the panel manager. Start
 * must run before the confirm button and the links have an effect. Each of those pointers is
 * tested for null on its own, so a missing one skips its own step and not the rest.
 */
#include "platform/ui/PanelAcceptTermsPlatformEvents.h"

#include "platform/account/UserAccountData.h"
#include "platform/rest/RESTAPIConnector.h"
#include "platform/ui/ISignInAnalytics.h"
#include "platform/ui/PanelAcceptTerms.h"
#include "platform/ui/PanelManager.h"

namespace kavo {

void PanelAcceptTermsPlatformEvents::Start() {
    if (_panelAcceptTerms.GetView().confirm != nullptr)
        _panelAcceptTerms.Bind(*_panelAcceptTerms.GetView().confirm,
                               [this] { ButtonPressedConfirm(); });
    _panelAcceptTerms.SetOnLinkClicked([this](const std::string& id) { OnLinkClicked(id); });
}

void PanelAcceptTermsPlatformEvents::OnLinkClicked(const std::string& linkId) {
    if (_panelManager == nullptr)
        return;
    if (linkId == "terms")
        _panelManager->ShowTermsFromAccept(TermTypes::TermsOfUse);
    else if (linkId == "privacy")
        _panelManager->ShowTermsFromAccept(TermTypes::PrivacyPolicy);
}

void PanelAcceptTermsPlatformEvents::ButtonPressedConfirm() {
    if (_userData != nullptr)
        _userData->SetUserAgreedToTerms(true);
    if (_restAPI != nullptr)
        _restAPI->UpdateAcceptedPolicyVersion(UpdateAcceptPolicyVersionBody{1});
    if (_panelManager != nullptr) {
        // The agreement leaves at once, so the balance is the one panel that slides, from the
        // right to the origin.
        _panelManager->ClosePanel(PanelTypes::AcceptTerms, TransitionTypes::Immediate);
        _panelManager->OpenPanel(PanelTypes::Balance, TransitionTypes::Left);
    }
    if (_analytics != nullptr)
        _analytics->RecordPolicyAgreement();
    // An empty std::function throws when called, so the product request needs a name source as
    // well as a connector.
    if (_restAPI != nullptr && _productName)
        _restAPI->GetProductInfo(_productName());
}

}  // namespace kavo

/*
 * Takes a friend's code from the claim button to the back end and shows the outcome. A press must
 * pass the format check and then the repeat check before anything is sent. The panel starts
 * waiting just before the send, and either reply ends that. Success closes the drawer, shows the
 * reward and asks for the account again; failure only chooses a pop-up.
 */
#include "platform/ui/PanelReferralPlatformEvents.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "platform/core/DataHelper.h"
#include "platform/facade/KAVOPlatformManager.h"
#include "platform/rest/RESTAPIConnector.h"
#include "platform/ui/PanelReferral.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/widgets/SlideVertical.h"

namespace kavo {

namespace {
// The back end's words for a code that is unknown, the player's own, or used up.
constexpr std::string_view kInvalidCode = "Invalid or unusable referral code.";

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}
}  // namespace

void PanelReferralPlatformEvents::Start() {
    const PanelReferral::View& v = _panel.GetView();
    _panel.Bind(*v.back, [this] { ButtonPressedBack(); });
    _panel.Bind(*v.claim, [this] { ButtonPressedClaim(_panel.GetView().friendsCode->text()); });
}

void PanelReferralPlatformEvents::ButtonPressedClaim(std::string_view typed) {
    if (!DataHelper::ValidateReferralCode(typed)) {
        if (_popUpManager != nullptr)
            _popUpManager->OpenPopUpOneButton(POPUP_TYPE::MISSING_REFERRAL_CODE, nullptr);
        return;
    }
    const std::string code = Lower(typed);
    // insert both tests and remembers: it reports false when the lower-cased code is already in
    // the set, so typing the same code in capitals is stopped too.
    if (!_invalidCodeRequest.insert(code).second) {
        if (_popUpManager != nullptr)
            _popUpManager->OpenPopUpOneButton(POPUP_TYPE::REFERRAL_MISSING, nullptr);
        return;
    }
    SendFriendReferralBody body{code, "", ""};
    if (_facade != nullptr) {
        body.productName = _facade->GetAppProductName();
        body.gameName = _facade->GetGameName();
    }
    Reply ok = [this](std::string_view) { OnClaimSent(); };
    Reply failed = [this](std::string_view reply) { OnClaimFailed(reply); };
    if (_sender) {
        // Set before the send: if a sender answered inside the call, its reply would otherwise end
        // the waiting first and this line would then leave the panel waiting.
        _panel.SetIsWaiting(true);
        _sender(body, std::move(ok), std::move(failed));
    } else if (_restAPI != nullptr) {
        _panel.SetIsWaiting(true);
        _restAPI->SendInFriendsReferralCode(body, std::move(ok), std::move(failed));
    }
}

void PanelReferralPlatformEvents::OnClaimSent() {
    _panel.GetView().drawer->Close(false);
    _panel.SetClaimed();
    _panel.SetIsWaiting(false);
    if (_popUpManager != nullptr)
        _popUpManager->OpenPopUpOneButton(POPUP_TYPE::REFERRAL_PENDING, nullptr);
    // The response handler stores the account's new referral state.
    if (_restAPI != nullptr)
        _restAPI->GetUserData();
}

void PanelReferralPlatformEvents::OnClaimFailed(std::string_view reply) {
    _panel.SetIsWaiting(false);
    if (_popUpManager == nullptr)
        return;
    // The words are searched for anywhere in the reply, so text around them does not matter; any
    // other reply, an empty one included, shows as a server error.
    _popUpManager->OpenPopUpOneButton(reply.find(kInvalidCode) != std::string_view::npos
                                          ? POPUP_TYPE::REFERRAL_MISSING
                                          : POPUP_TYPE::SERVER_ERROR,
                                      nullptr);
}

}  // namespace kavo

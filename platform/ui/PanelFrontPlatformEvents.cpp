/*
 * Turns taps on the front overlay and email verification results into calls on the panel manager,
 * the REST connector and the account data. Start wires the buttons, while the verification
 * subscription lives only between OnEnable and OnDisable. A platform tap has to pass the sign-in
 * and version gates before the platform opens. A verification result fetches the account instead,
 * stores the record and then opens the platform through the same manager call.
 */
#include "platform/ui/PanelFrontPlatformEvents.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/services/JsonRecordReader.h"
#include "engine/ui/Button.h"
#include "platform/account/UserAccountData.h"
#include "platform/auth/FirebaseManager.h"
#include "platform/rest/RESTAPIConnector.h"
#include "platform/ui/PanelFront.h"
#include "platform/ui/PanelManager.h"

namespace kavo {

void PanelFrontPlatformEvents::Start() {
    const PanelFront::View& v = _panelFront.GetView();
    if (v.platform != nullptr)
        v.platform->onClick().Subscribe([this] { ButtonPressedPlatform(); });
    if (v.pause != nullptr)
        v.pause->onClick().Subscribe([this] { ButtonPressedPause(); });
}

void PanelFrontPlatformEvents::OnEnable() {
    // The flag pairs one Subscribe with one Unsubscribe: a repeated enable would otherwise
    // register twice and overwrite the token needed to remove the first.
    if (!_listening) {
        _status = FirebaseManager::OnEmailVerificationStatus.Subscribe(
            [this](bool verified) { OnEmailVerificationStatus(verified); });
        _listening = true;
    }
}

void PanelFrontPlatformEvents::OnDisable() {
    if (_listening) {
        FirebaseManager::OnEmailVerificationStatus.Unsubscribe(_status);
        _listening = false;
    }
}

void PanelFrontPlatformEvents::ButtonPressedPlatform() {
    // Until the automatic sign-in has answered, the platform cannot know which panel the
    // player belongs on; a refused version shows its own pop-up from the check.
    if (_links.autoLoginComplete && !_links.autoLoginComplete())
        return;
    // Asked only after the sign-in gate, so a tap that comes too early does not run the version
    // check.
    if (_links.versionCheck && !_links.versionCheck())
        return;
    if (_panelManager == nullptr)
        return;
    // Set only for a tap that got past the checks above; nothing in this class clears it again.
    _userPressedPlatform = true;
    _panelManager->OpenPlatformFromFront();
}

void PanelFrontPlatformEvents::ButtonPressedPause() {
    if (_links.pauseClicked)
        _links.pauseClicked();
}

void PanelFrontPlatformEvents::OnEmailVerificationStatus(bool verified) {
    engine::Log::Info(std::string("GameFrontOverlay OnEmailVerificationStatus verified ") +
                      (verified ? "True" : "False"));
    // Only the overlay that the player sees acts: behind the platform the verification
    // panel's handler answers.
    if (!_panelFront.gameObject().activeInHierarchy())
        return;
    if (_restAPI != nullptr)
        _restAPI->GetUserData([this](std::string_view r) { OnGetUserDataSuccess(std::string(r)); },
                              [this](std::string_view r) { OnGetUserDataFailure(std::string(r)); });
    _panelFront.UpdateNumbers();
}

void PanelFrontPlatformEvents::OnGetUserDataSuccess(const std::string& response) {
    UserData record;
    // A reply that does not parse joins the failure path, so the stored account stays as it was
    // and the platform is not opened.
    if (engine::Status s = engine::JsonRecordReader::Read(response, record); !s) {
        engine::Log::Error("Error = " + s.Error());
        OnGetUserDataFailure(response);
        return;
    }
    // Stored before the manager is called, so the refreshed numbers and the panel choice can rest
    // on the new record.
    if (_userData != nullptr)
        _userData->SetUserData(record);
    if (_panelManager != nullptr) {
        _panelManager->UpdateUIWithNewNumbers();
        _panelManager->OpenPlatformFromFront();
    }
}

void PanelFrontPlatformEvents::OnGetUserDataFailure(const std::string& response) {
    engine::Log::Info("OpenPlatformButton OnGetUserDataFailure responseData " + response);
}

}  // namespace kavo

/*
 * Drives account deletion from the pop-up that holds the typed code. Showing it starts a coroutine
 * that downloads a picture, decodes it and hands it to the pop-up. The delete button then either
 * asks for a fresh picture or opens a warning, and only the yes answer sends the code to the back
 * end. The reply is shown in a message pop-up, and signing out waits until the success message is
 * acknowledged.
 */
#include "platform/ui/PopUpDeletePlatformEvents.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/services/Http.h"
#include "engine/services/HttpOperation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "platform/account/UserAccountData.h"
#include "platform/core/PlatformDebugConsole.h"
#include "platform/rest/EmptyForm.h"
#include "platform/rest/NetworkHelper.h"
#include "platform/rest/RESTAPIConnector.h"
#include "platform/ui/PopUpDeleteAccount.h"
#include "platform/ui/PopUpManager.h"

namespace kavo {

void PopUpDeletePlatformEvents::Start() {
    // Subscribed here and not in OnEnable, which runs at each showing and would add one more
    // handler every time.
    if (_popUpDelete.GetView().buttonDelete != nullptr)
        _popUpDelete.GetView().buttonDelete->onClick().Subscribe([this] { ButtonPressedDelete(); });
}

void PopUpDeletePlatformEvents::OnEnable() {
    RequestCaptcha();
}

void PopUpDeletePlatformEvents::RequestCaptcha() {
    // A request made while the object is inactive is dropped, and it is not counted either, since
    // the count rises inside the routine.
    if (gameObject().activeInHierarchy())
        StartRoutine(FetchCaptcha());
}

engine::Routine PopUpDeletePlatformEvents::FetchCaptcha() {
    ++_captchaRequests;
    if (_userData == nullptr || _source.http == nullptr || _source.networkHelper == nullptr)
        co_return;
    const EmptyForm form;
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Get;
    request.url = _source.url;
    // Entries without a name or a value are left out; a value that is present but empty is still
    // sent.
    for (const NetworkHeader& h : _source.networkHelper->GetNetworkHeader(
             &form, _userData->UserToken(), _source.uniqueID ? _source.uniqueID() : "", _source.url,
             ""))
        if (!h.name.empty() && h.value.has_value())
            request.headers.emplace_back(h.name, *h.value);
    engine::HttpOperation op = _source.http->Send(std::move(request));
    co_await engine::WaitFor(op);
    // A failed download leaves the last picture in place; the countdown keeps running.
    if (op.Result() != engine::HttpResultKind::Success || op.Status() != 200) {
        // When the operation carries no error text the status is logged instead, so a 404 then
        // ends in "status 404".
        engine::Log::Warning(
            "Can't load the image = " +
            (op.Error().empty() ? "status " + std::to_string(op.Status()) : op.Error()));
        co_return;
    }
    if (!_source.decode) {
        PlatformDebugConsole::PrintError("The picture code cannot be shown: no picture decoder");
        co_return;
    }
    std::string error;
    std::shared_ptr<engine::PixelBuffer> pixels = _source.decode(op.Body(), &error);
    if (pixels == nullptr) {
        PlatformDebugConsole::PrintError("The picture code cannot be shown: " + error);
        co_return;
    }
    _popUpDelete.ShowCaptcha(std::move(pixels));
}

void PopUpDeletePlatformEvents::ButtonPressedDelete() {
    if (!_popUpDelete.IsOpen())
        return;
    // The time is checked before the input, so with 0 seconds left a press fetches a picture even
    // if a code has been typed.
    if (_popUpDelete.timeUntilNextCode() <= 0.0f) {
        RequestCaptcha();
        return;
    }
    if (_popUpDelete.inputCodeText().empty() || _popUpManager == nullptr)
        return;
    // The null second callback means that cancel just closes the warning.
    _popUpManager->OpenPopUpTwoButton(
        POPUP_TYPE::DELETE_ACCOUNT_WARNING, "delete_account_pop_warning", "yes_btn",
        [this](const std::string&) { DeleteAccount(); }, nullptr);
}

void PopUpDeletePlatformEvents::DeleteAccount() {
    if (_restAPI == nullptr || _popUpManager == nullptr)
        return;
    if (!_restAPI->HasANetworkConnection()) {
        _popUpManager->OpenPopUpOneButton(POPUP_TYPE::NO_INTERNET, {});
        return;
    }
    // The code is read from the input now, after the warning was confirmed, not when the delete
    // button was pressed.
    _restAPI->DeleteAccountRequest(
        _popUpDelete.inputCodeText(),
        [this](std::string_view) {
            _popUpManager->OpenPopUpOneButton(POPUP_TYPE::DELETE_ACCT_SUCCESS,
                                              [this](const std::string&) {
                                                  // Runs from the message's button, so the deletion
                                                  // pop-up stays open behind the message until then
                                                  // and is closed before the sign-out.
                                                  _popUpDelete.Close();
                                                  if (_logout)
                                                      _logout(PanelTypes::Register);
                                              });
        },
        [this](std::string_view) {
            _popUpManager->OpenPopUpOneButton(POPUP_TYPE::INCORRECT_CAPTCHA, {});
        });
}

}  // namespace kavo

/*
 * Lays out the sign-in form and moves it clear of the on-screen keyboard. Build fills the view
 * that the handler later binds to, and with a keyboard source it also puts the panel's content
 * under one lifting node. Update then steers that node by focus, while OnEnable resets the form
 * and SetIsWaiting ties the busy state to the button. OnEnable can run before the view is filled,
 * so these methods test a handle before they use it.
 */
#include "platform/ui/PanelLogin.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "platform/account/UserAccountData.h"
#include "platform/ui/PanelKit.h"
#include "platform/ui/SignInFields.h"
#include "platform/ui/widgets/ButtonBlueWithSpinner.h"
#include "platform/ui/widgets/InputFieldEmail.h"
#include "platform/ui/widgets/InputFieldPassword.h"
#include "platform/ui/widgets/KeyboardSlide.h"

namespace kavo {

PanelLogin& PanelLogin::Build(PanelKit& k, const UISettings& settings, UserAccountData* userData,
                              const ISoftKeyboard* keyboard) {
    auto [panel, body, header] =
        k.MakePanel<PanelLogin>("PanelLogin", {.titleTerm = "sign_in_title"}, userData);
    View& v = panel._view;
    v.back = &k.BackButton(header);
    auto& card = k.ui().Card(body);
    k.Body(card, "sign_in_message");
    v.inputFieldEmail = &SignInFields::Email(k, card);
    v.inputFieldPassword = &SignInFields::Password(k, card);
    v.forgotPass =
        &k.ui().Button(card, {.term = "forgot_password_btn", .kind = engine::ButtonKind::Plain});
    k.ui().Column(body, {.name = "Rest", .flexible = 1});
    // BusyAction hands back the spinner widget and sets v.login, the button the handler binds.
    v.buttonLogin = &SignInFields::BusyAction(k, body, "sign_in_btn", settings, v.login);
    v.switchToSignUp =
        &k.ui().Button(body, {.term = "no_account_sign_up_btn", .kind = engine::ButtonKind::Plain});
    if (keyboard != nullptr) {
        // The keyboard's share is of the screen's height: the lifted content covers the
        // screen, and carries the whole panel but for its transitions.
        auto& panelRt = engine::RectTransform::Of(panel.gameObject());
        // The children are listed before KeyboardLift exists: listed afterwards, the new node
        // would be among them and be made its own child. The copy also keeps the loop steady while
        // SetParent takes children away from the panel.
        const std::vector<engine::GameObject*> frame = panelRt.gameObject().Children();
        auto& lift = k.ui().Node("KeyboardLift", &panelRt);
        lift.Stretch();
        for (engine::GameObject* child : frame)
            child->SetParent(&lift.gameObject());
        // The order of this list gives the target indices: 0 is the e-mail field and 1 the
        // password field, as Update uses them.
        v.keyboardSlide = &lift.gameObject().AddComponent<KeyboardSlide>(
            settings, *keyboard, lift,
            std::vector<engine::RectTransform*>{
                &engine::RectTransform::Of(v.inputFieldEmail->gameObject()),
                &engine::RectTransform::Of(v.inputFieldPassword->gameObject())});
        v.keyboardSlide->SetTargetIndex(0);
    }
    return panel;
}

void PanelLogin::SetIsWaiting(bool isWaiting) {
    Panel::SetIsWaiting(isWaiting);
    if (_view.buttonLogin != nullptr)
        _view.buttonLogin->SetLoading(isWaiting);
}

void PanelLogin::SetIsAnyPopUpOpen(bool isAnyPopUpOpen) {
    Panel::SetIsAnyPopUpOpen(isAnyPopUpOpen);
    // A pop-up's own field is typed in over the panel: the panel stays where it is.
    if (_view.keyboardSlide != nullptr)
        _view.keyboardSlide->SetEnabled(!isAnyPopUpOpen);
}

void PanelLogin::Update() {
    if (_view.keyboardSlide == nullptr)
        return;
    // The last field typed in stays the target once it loses the focus, so the content
    // comes down from where it rose.
    if (_view.inputFieldEmail->TextInput().isFocused())
        _view.keyboardSlide->SetTargetIndex(0);
    else if (_view.inputFieldPassword->TextInput().isFocused())
        _view.keyboardSlide->SetTargetIndex(1);
}

void PanelLogin::OnEnable() {
    if (_userData != nullptr && _view.inputFieldEmail != nullptr) {
        const std::string last = _userData->GetLastUsedEmail();
        // An empty last e-mail leaves the field's text alone, and a stored one is set without
        // notifying the field's change listeners.
        if (!last.empty())
            _view.inputFieldEmail->TextInput().SetTextWithoutNotify(last);
    }
    if (_view.inputFieldPassword != nullptr)
        _view.inputFieldPassword->Reset();
    SetIsWaiting(false);
}

}  // namespace kavo

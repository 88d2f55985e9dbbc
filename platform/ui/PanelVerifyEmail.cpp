/*
 * Builds the panel that asks for the e-mail to be verified and puts the account's address into its
 * message. Build sets the message's term but no address; Open fills that in on each opening, so a
 * change of account shows the next time. Presses are left to the handler, which reads the buttons
 * from the view.
 */
#include "platform/ui/PanelVerifyEmail.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/account/UserAccountData.h"
#include "platform/ui/PanelKit.h"

namespace kavo {

PanelVerifyEmail& PanelVerifyEmail::Build(PanelKit& k, UserAccountData* userData) {
    auto [panel, body, header] = k.MakePanel<PanelVerifyEmail>(
        "PanelVerifyEmail", {.titleTerm = "verify_email_title"}, userData);
    View& v = panel._view;
    v.close = &k.BackButton(header);
    auto& card = k.ui().Card(body);
    auto& art = k.ui().Column(card, {.name = "Art", .expandChildren = false});
    k.ui().Picture(art, {.name = "Envelope",
                         .sprite = k.ui().Art("mail.svg"),
                         .size = {260, 260},
                         .preserveAspect = true});
    v.message = &k.Body(card, VERIFY_TERM);
    v.resend = &k.ui().Button(card, {.term = "resend_email_btn"});
    // The empty flexible column takes the spare height and pushes the last two buttons to the
    // bottom.
    k.ui().Column(body, {.name = "Rest", .flexible = 1});
    v.checkAgain = &k.MainAction(body, "check_again_btn");
    v.signUpNewUser =
        &k.ui().Button(body, {.term = "sign_up_new_user_btn", .kind = engine::ButtonKind::Plain});
    return panel;
}

void PanelVerifyEmail::Open(TransitionTypes type) {
    Panel::Open(type);
    if (_view.message == nullptr)
        return;
    _view.message->SetTerm(VERIFY_TERM);
    // Without account data the argument is an empty string, so an address from an earlier opening
    // does not stay in the message.
    _view.message->SetArguments(
        {_userData != nullptr ? _userData->UserAccountEmail() : std::string()});
}

// Call it after Open, which overwrites the argument with the account's address.
void PanelVerifyEmail::ShowSampleAddress(const std::string& address) {
    if (_view.message != nullptr)
        _view.message->SetArguments({address});
}

}  // namespace kavo

/*
 * Passes each account request straight to the borrowed FirebaseManager, keeping no state and
 * making no checks of its own. The methods return nothing, so a caller can't learn the outcome
 * from the call itself.
 */
#include "platform/ui/FirebaseAccountService.h"

#include "platform/auth/FirebaseManager.h"

namespace kavo {

void FirebaseAccountService::SignInUser(std::string_view email, std::string_view password) {
    _firebase.signInUser(email, password);
}

void FirebaseAccountService::CreateUserAccount(std::string_view email, std::string_view password) {
    _firebase.createUserAccount(email, password);
}

void FirebaseAccountService::SendForgotPasswordEmail(std::string_view emailAddress) {
    _firebase.SendForgotPasswordEmail(emailAddress);
}

void FirebaseAccountService::SendVerificationEmail() {
    _firebase.SendVerficationEmail();
}

void FirebaseAccountService::CheckEmailVerification() {
    _firebase.CheckEmailVerification();
}

}  // namespace kavo

#pragma once

#include <string_view>

namespace kavo {

// The account operations the sign-in panels and the account pop-ups start. Their outcomes
// come back as the authentication manager's events (FirebaseManager::OnLoginFailed, ...).
class IAccountService {
  public:
    virtual ~IAccountService() = default;
    virtual void SignInUser(std::string_view email, std::string_view password) = 0;
    virtual void CreateUserAccount(std::string_view email, std::string_view password) = 0;
    virtual void SendForgotPasswordEmail(std::string_view emailAddress) = 0;
    virtual void SendVerificationEmail() = 0;
    // Raises FirebaseManager::OnEmailVerificationStatus when it has the answer.
    virtual void CheckEmailVerification() = 0;
};

}  // namespace kavo

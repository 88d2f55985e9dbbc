#pragma once

#include "engine/core/Component.h"
#include "platform/ui/IAccountService.h"

namespace kavo {

class FirebaseManager;

// The account operations of the panels, carried out by the scene's authentication manager.
// It lives on the platform canvas; the manager is borrowed and must outlive it.
class FirebaseAccountService final : public engine::Component, public IAccountService {
  public:
    explicit FirebaseAccountService(FirebaseManager& firebase) : _firebase(firebase) {}

    void SignInUser(std::string_view email, std::string_view password) override;
    void CreateUserAccount(std::string_view email, std::string_view password) override;
    void SendForgotPasswordEmail(std::string_view emailAddress) override;
    void SendVerificationEmail() override;
    void CheckEmailVerification() override;

  private:
    FirebaseManager& _firebase;
};

}  // namespace kavo

#pragma once

#include "platform/ui/ISignInAnalytics.h"

namespace kavo {

class AnalyticEvents;

// Hands the sign-in panels' events to the platform's analytics. Borrows `events`, which must
// outlive it.
class SignInAnalyticsLink final : public ISignInAnalytics {
  public:
    explicit SignInAnalyticsLink(AnalyticEvents& events) : _events(events) {}

    void RecordSignUpView() override;
    void RecordSignUpEnsureEmailView() override;
    void RecordFirstSignUp() override;
    void RecordPolicyAgreement() override;

  private:
    AnalyticEvents& _events;
};

}  // namespace kavo

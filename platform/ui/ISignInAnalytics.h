#pragma once

namespace kavo {

// The sign-up funnel's events that the sign-in panels record.
class ISignInAnalytics {
  public:
    virtual ~ISignInAnalytics() = default;
    virtual void RecordSignUpView() = 0;
    // The one-time reminder to check the e-mail address was shown.
    virtual void RecordSignUpEnsureEmailView() = 0;
    // The player asked for an account (before the service answered).
    virtual void RecordFirstSignUp() = 0;
    virtual void RecordPolicyAgreement() = 0;
};

}  // namespace kavo

#pragma once

namespace kavo {

// The analytics event of the sign-up funnel that the authentication manager records.
class ISignUpAnalytics {
  public:
    virtual ~ISignUpAnalytics() = default;

    // A new account has signed in to the back end for the first time.
    virtual void RecordSignUpSuccess() = 0;
};

}  // namespace kavo

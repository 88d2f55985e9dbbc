#pragma once

namespace kavo {

// A sign-in panel's handler (sign-up or sign-in) as the event response manager routes the
// ends of the account requests to it; each ends the panel's waiting.
class ISignInResponses {
  public:
    virtual ~ISignInResponses() = default;

    // Whether the handler's panel object is active (only an active one hears the answers).
    virtual bool IsHandlerActive() const = 0;
    virtual void OnGetUserDataSuccess() = 0;
    virtual void OnGetUserDataFailure() = 0;
    // Signing in or signing up failed.
    virtual void OnSignInFailure() = 0;
};

}  // namespace kavo

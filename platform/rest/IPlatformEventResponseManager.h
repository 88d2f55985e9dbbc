#pragma once

namespace kavo {

// Hears when a user-data request has ended, so that the sign-in panel waiting for it can
// go on.
class IPlatformEventResponseManager {
  public:
    virtual ~IPlatformEventResponseManager() = default;

    virtual void OnGetUserDataSuccess() = 0;
    virtual void OnGetUserDataFailure() = 0;
};

}  // namespace kavo

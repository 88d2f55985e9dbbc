#pragma once

namespace kavo {

// What the REST client asks of the platform facade.
class IKAVOPlatformManager {
  public:
    virtual ~IKAVOPlatformManager() = default;

    // Signs the user out (account record and balance data cleared) with no panel to open.
    virtual void LogoutUser() = 0;
};

}  // namespace kavo

#pragma once

#include <string_view>

namespace kavo {

// What the REST client asks of the system manager: the version gate before every call, the
// product name before asking for product data, and the replies it owns.
class ISystemManager {
  public:
    virtual ~ISystemManager() = default;

    // True while the platform is not initialised or the app version is acceptable; with
    // forcePopUp an outdated app also shows the update pop-up.
    virtual bool VersionCheck(bool forcePopUp) = 0;
    // The platform's product name is known.
    virtual bool HasAppProductName() const = 0;

    virtual void OnProductInfoSuccess(std::string_view responseData) = 0;
    virtual void OnProductInfoFail(std::string_view responseData) = 0;
    virtual void OnGetSystemStatusSuccess(std::string_view responseData) = 0;
    virtual void OnGetSystemStatusFail(std::string_view responseData) = 0;
    virtual void OnCrossPromoInfoSuccess(std::string_view responseData) = 0;
    virtual void OnCrossPromoInfoFail(std::string_view responseData) = 0;
};

}  // namespace kavo

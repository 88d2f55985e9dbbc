#pragma once

#include <string_view>

#include "platform/core/AdPlacementType.h"
#include "platform/core/AdUnit.h"
#include "platform/rest/IAnalyticEvents.h"

namespace kavo {

// The analytics entry point as the platform core uses it.
class IPlatformAnalyticEvents : public IAnalyticEvents {
  public:
    // Sets up the analytics clients (once, at platform start).
    virtual void InitializeAnalytics() = 0;
    // The launch step of the sign-up funnel.
    virtual void RecordFirstLaunch() = 0;
    // The account record arrived with a verified e-mail address (the first-time funnel's
    // verification step).
    virtual void RecordVerified() = 0;
    virtual void RecordFirebaseGameEvent(std::string_view eventName) = 0;
    virtual void RecordFirebaseGameEvent(std::string_view eventName, std::string_view param1Name,
                                         std::string_view param1Value) = 0;
    virtual void RecordAdRequest(bool requestSuccess, AdPlacementType adPlacementType) = 0;
    virtual void RecordAdFailed(AdPlacementType adPlacementType, AdUnit adUnit) = 0;
    virtual void RecordAdClosed(AdPlacementType adPlacementType, AdUnit adUnit) = 0;
    virtual void RecordAdSuccess(AdPlacementType adPlacementType, AdUnit adUnit) = 0;
};

}  // namespace kavo

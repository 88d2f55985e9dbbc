#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kavo {

class RESTAPIConnector;

// What the platform facade asks of the token events manager: the product's token events
// (score, interstitial, spending) and the referral amounts.
class ITokenEventsManager {
  public:
    virtual ~ITokenEventsManager() = default;

    // Once: the event names of the product; `restAPI` may be null.
    virtual void InitializeMainEvents(RESTAPIConnector* restAPI, std::string_view scoreEventName,
                                      std::string_view interstitialEventName,
                                      const std::vector<std::string>& spendingEvents) = 0;
    // A start-up step: fetches the next missing event value, or reports to the facade's
    // CheckSDKAndDataInitComplete that the step is done.
    virtual void CheckForNeededEventData() = 0;
    virtual bool CanAfford(int32_t itemIndex) const = 0;
    // The price of a spend event; 0 when unknown.
    virtual int32_t GetSpendEventAmount(int32_t index) const = 0;
    // The spend event's name; "" when there is none at that index.
    virtual std::string GetSpendEventName(int32_t index) const = 0;
    virtual int64_t UserReferredTokenAmount() const = 0;
    virtual int64_t UserRefersOthersTokenAmount() const = 0;
};

}  // namespace kavo

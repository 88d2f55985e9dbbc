#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/facade/ITokenEventsManager.h"
#include "platform/rest/EventTokenData.h"

namespace kavo {

class KAVOPlatformManager;
class UserAccountData;

// The product's token events: the score event (whose most tokens per game play come from the
// back end), the interstitial event, the spend events with their prices, and the referral
// amounts. During start-up it fetches what is missing, one request at a time, and tells the
// facade when the step is done.
//
// The facade, the account record and the connector must outlive it (each may be null). Main
// thread only.
class TokenEventsManager final : public ITokenEventsManager {
  public:
    TokenEventsManager(KAVOPlatformManager* facade, const UserAccountData* userData)
        : _facade(facade), _userData(userData) {}

    void InitializeMainEvents(RESTAPIConnector* restAPI, std::string_view scoreEventName,
                              std::string_view interstitialEventName,
                              const std::vector<std::string>& spendingEvents) override;
    void CheckForNeededEventData() override;
    bool CanAfford(int32_t itemIndex) const override;
    int32_t GetSpendEventAmount(int32_t index) const override;
    std::string GetSpendEventName(int32_t index) const override;
    int64_t UserReferredTokenAmount() const override { return _userReferredTokenAmount; }
    int64_t UserRefersOthersTokenAmount() const override { return _userRefersOthersTokenAmount; }

    // Replies to the requests.
    void OnGetEventDataSuccess(std::string_view responseData);
    void OnGetEventDataFailed(std::string_view responseData);
    void OnPlatformEventDataSuccess(std::string_view responseData);

    const EventTokenData& ScoreEvent() const { return _scoreEvent; }
    const EventTokenData& InterstitialEvent() const { return _interstitialEvent; }
    int32_t SpendEventAskCount() const { return _spendEventAskCount; }
    bool IsInitialized() const { return _initialized; }

  private:
    bool NeedSpendEventData() const;
    void GetSpendEventData();
    void UpdateEventWithData(const EventTokenData& data);
    void ReportStepDone();

    KAVOPlatformManager* _facade;
    const UserAccountData* _userData;
    RESTAPIConnector* _restAPI = nullptr;
    bool _initialized = false;
    EventTokenData _scoreEvent;
    EventTokenData _interstitialEvent;
    std::vector<EventTokenData> _spendEvents;
    int32_t _spendEventAskCount = 0;
    bool _needScoreEventMax = true;
    bool _needEventAmounts = true;
    int64_t _userReferredTokenAmount = 0;
    int64_t _userRefersOthersTokenAmount = 0;
};

}  // namespace kavo

#include "platform/economy/TokenEventsManager.h"

#include <limits>

#include "engine/services/JsonRecordReader.h"
#include "platform/account/UserAccountData.h"
#include "platform/core/PlatformDebugConsole.h"
#include "platform/facade/KAVOPlatformManager.h"
#include "platform/rest/EventAmountsData.h"
#include "platform/rest/RESTAPIConnector.h"

namespace kavo {

void TokenEventsManager::InitializeMainEvents(RESTAPIConnector* restAPI,
                                              std::string_view scoreEventName,
                                              std::string_view interstitialEventName,
                                              const std::vector<std::string>& spendingEvents) {
    if (!_initialized) {
        _scoreEvent = EventTokenData{std::string(scoreEventName), 0, 0};
        _interstitialEvent = EventTokenData{std::string(interstitialEventName), 0, 0};
        _spendEvents.clear();
        for (const auto& name : spendingEvents)
            if (!name.empty())
                _spendEvents.push_back(EventTokenData{name, 0, 0});
        _restAPI = restAPI;
        _needScoreEventMax = true;
        _needEventAmounts = true;
    }
    _initialized = true;
}

void TokenEventsManager::ReportStepDone() {
    if (_facade != nullptr)
        _facade->CheckSDKAndDataInitComplete();
}

void TokenEventsManager::CheckForNeededEventData() {
    if (_userData == nullptr || !_userData->UserIsInSystem() || !_userData->AccountIsValid() ||
        _restAPI == nullptr) {
        ReportStepDone();
        return;
    }
    auto onEvent = [this](std::string_view body) { OnGetEventDataSuccess(body); };
    auto onFailed = [this](std::string_view body) { OnGetEventDataFailed(body); };
    if (!_scoreEvent.event_name.empty() && _needScoreEventMax) {
        _restAPI->GetEventData(_scoreEvent.event_name, onEvent, onFailed);
        return;
    }
    if (_needEventAmounts) {
        _restAPI->GetEventAmounts(
            [this](std::string_view body) { OnPlatformEventDataSuccess(body); }, onFailed);
        return;
    }
    if (NeedSpendEventData()) {
        GetSpendEventData();
        return;
    }
    ReportStepDone();
}

bool TokenEventsManager::NeedSpendEventData() const {
    if (_spendEvents.empty() ||
        _spendEventAskCount >= 2 * static_cast<int32_t>(_spendEvents.size()))
        return false;
    for (const auto& event : _spendEvents)
        if (event.credits == 0)
            return true;
    return false;
}

void TokenEventsManager::GetSpendEventData() {
    for (const auto& event : _spendEvents) {
        if (event.event_name.empty() || event.credits != 0)
            continue;
        ++_spendEventAskCount;
        _restAPI->GetEventData(
            event.event_name, [this](std::string_view body) { OnGetEventDataSuccess(body); },
            [this](std::string_view body) { OnGetEventDataFailed(body); });
        return;
    }
    // Only unnamed events are missing: nothing can be asked, and start-up goes on.
    ReportStepDone();
}

void TokenEventsManager::OnGetEventDataSuccess(std::string_view responseData) {
    EventTokenData data;
    // An empty text is no JSON value and does not read either.
    engine::Status read = engine::JsonRecordReader::Read(responseData, data);
    if (!read.Ok()) {
        // An empty or unreadable reply changes nothing; start-up goes on as after a failure,
        // so a bad reply can never hold the platform in its start-up.
        PlatformDebugConsole::PrintError("OnGetEventDataSuccess Error = " + read.Error() + ", ");
        ReportStepDone();
        return;
    }
    UpdateEventWithData(data);
    // A reply that did not bring the score event (another event's record, or one without a
    // name) would be asked for again at once, for ever: start-up goes on as after a failure.
    if (!_scoreEvent.event_name.empty() && _needScoreEventMax) {
        ReportStepDone();
        return;
    }
    CheckForNeededEventData();
}

void TokenEventsManager::UpdateEventWithData(const EventTokenData& data) {
    if (!data.event_name.empty() && data.event_name == _scoreEvent.event_name) {
        _scoreEvent.max_credits_allowed = data.max_credits_allowed;
        if (_facade != nullptr)
            _facade->OnScoreEventMaxReceived(data.max_credits_allowed);
        _needScoreEventMax = false;
        return;
    }
    for (auto& event : _spendEvents)
        if (event.event_name == data.event_name)
            event = data;
}

void TokenEventsManager::OnGetEventDataFailed(std::string_view /*responseData*/) {
    ReportStepDone();
}

void TokenEventsManager::OnPlatformEventDataSuccess(std::string_view responseData) {
    EventAmountsData amounts;
    // An empty text is no JSON value and does not read either.
    engine::Status read = engine::JsonRecordReader::Read(responseData, amounts);
    if (read.Ok()) {
        _userReferredTokenAmount = amounts.user_was_referred;
        _userRefersOthersTokenAmount = amounts.user_referred_others;
    } else {
        PlatformDebugConsole::PrintError("OnPlatformEventDataSuccess Error = " + read.Error() +
                                         ", ");
    }
    // Cleared after a bad reply too, so that it is not asked for again and again; the amounts
    // then stay 0.
    _needEventAmounts = false;
    CheckForNeededEventData();
}

bool TokenEventsManager::CanAfford(int32_t itemIndex) const {
    return _userData != nullptr && _userData->UserIsInSystem() &&
           _userData->CurrentTokens() >= GetSpendEventAmount(itemIndex);
}

int32_t TokenEventsManager::GetSpendEventAmount(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(_spendEvents.size()))
        return 0;
    const EventTokenData& event = _spendEvents[static_cast<size_t>(index)];
    if (event.event_name.empty())
        return 0;
    // The lowest price the back end can send has no positive counterpart in 32 bits.
    if (event.credits == std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::max();
    return -event.credits;
}

std::string TokenEventsManager::GetSpendEventName(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(_spendEvents.size()))
        return "";
    return _spendEvents[static_cast<size_t>(index)].event_name;
}

}  // namespace kavo

/*
 * Turns the back end's replies into state that the rest of the platform reads: pot times, system
 * status and cross-promotion items. Each reply handler, on success or failure, ends by letting the
 * facade check whether start-up is complete. Pot dates are stored as text when product information
 * arrives and converted later by SetPotTimes, with _haveNewPotTimes linking the two steps. A
 * refused credit changes the stored status directly, without waiting for another status reply.
 * Collaborators are reached through wrappers that allow for a missing one, so a handler still runs
 * to its end.
 */
#include "platform/facade/SystemManager.h"

#include <chrono>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/services/JsonRecordReader.h"
#include "platform/account/UserAccountData.h"
#include "platform/core/DataHelper.h"
#include "platform/core/PlatformDebugConsole.h"
#include "platform/facade/ICrossPromoInventory.h"
#include "platform/facade/IPlatformPanelManager.h"
#include "platform/facade/IPopUpManager.h"
#include "platform/facade/KAVOPlatformManager.h"
#include "platform/rest/CrossPromoAdData.h"
#include "platform/rest/IBalanceDataManager.h"
#include "platform/rest/JsonArrayElements.h"
#include "platform/rest/ProductInfo.h"
#include "platform/rest/RESTAPIConnector.h"
#include "platform/rest/RestLogText.h"

namespace kavo {
namespace {

// "Error = <message>, <where>": the form of every failure to read or apply a reply.
void LogError(std::string_view message, std::string_view where) {
    PlatformDebugConsole::PrintError("Error = " + std::string(message) + ", " + std::string(where));
}

const engine::IClock& SystemWallClock() {
    // Built on first use and shared by the managers that have no clock of their own.
    static const engine::SystemClock clock;
    return clock;
}

}  // namespace

SystemManager& SystemManager::Instance(engine::Scene& scene) {
    return scene.Instance<SystemManager>();
}

void SystemManager::Awake() {
    scene().RegisterInstance<SystemManager>(this);
}

const engine::IClock& SystemManager::Clock() const {
    return _clock != nullptr ? *_clock : SystemWallClock();
}

// Failed requests and unreadable replies come through here too, so a bad answer does not hold up
// start-up. A new reply handler must also end with this call.
void SystemManager::ContinueStartUp() {
    _platform.Call(&KAVOPlatformManager::CheckSDKAndDataInitComplete);
}

// --- Version gate ---

bool SystemManager::VersionCheck(bool forcePopUp) {
    // Without a facade there is no version to hold back.
    if (_platform.Ask(true, [](const KAVOPlatformManager& platform) {
            return !platform.IsInitialized() || platform.AppVersionOK();
        }))
        return true;
    PlatformDebugConsole::Print(" VersionCheck() _appVersionOK False");
    if (forcePopUp)
        _panelManager.Call(&IPlatformPanelManager::ShowGameFrontAndUpgradePopUp);
    return false;
}

bool SystemManager::HasAppProductName() const {
    return _platform.Ask(false, [](const KAVOPlatformManager& platform) {
        return !platform.GetAppProductName().empty();
    });
}

// --- Product information ---

void SystemManager::OnProductInfoSuccess(std::string_view responseData) {
    constexpr std::string_view where = "SystemManager.OnProductInfoSuccess";
    PlatformDebugConsole::Print("SystemManager OnProductInfoSuccess() start");
    ProductInfo info;
    if (engine::Status read = engine::JsonRecordReader::Read(responseData, info); !read) {
        LogError(read.Error(), where);
    } else {
        // The pot texts are taken before the facade applies the record, so they are kept even when
        // the facade reports an error or is missing.
        TakePotTexts(info.pot.start_date, info.pot.end_date);
        _platform.Call([&](KAVOPlatformManager& platform) {
            if (engine::Status applied = platform.SetProductInfoFromDB(info); !applied)
                LogError(applied.Error(), where);
        });
    }
    PlatformDebugConsole::Print("SystemManager OnProductInfoSuccess() end");
    ContinueStartUp();
}

void SystemManager::OnProductInfoFail(std::string_view) {
    ContinueStartUp();
}

// The old start must be compared before it is overwritten below. With starts A, A, B in turn, the
// first A only marks new times, the second changes nothing, and B marks new times and also resets
// the balance manager's transaction request index, because a different pot has begun.
void SystemManager::TakePotTexts(std::string_view startDate, std::string_view endDate) {
    if (_potStartUTCStr.empty()) {
        _haveNewPotTimes = true;
    } else if (startDate != _potStartUTCStr) {
        _haveNewPotTimes = true;
        _balanceDataManager.Call(&IBalanceDataManager::ResetNextTransactionRequestIndex);
    }
    _potStartUTCStr = std::string(startDate);
    _potEndUTCStr = std::string(endDate);
}

// --- System status ---

void SystemManager::OnGetSystemStatusSuccess(std::string_view responseData) {
    // An empty reply keeps the status read earlier.
    if (!responseData.empty()) {
        PlatformDebugConsole::Print("SystemManager OnGetSystemStatusSuccess _responseData " +
                                    RestLogText(responseData));
        if (engine::Status read = engine::JsonRecordReader::Read(responseData, _systemStatus);
            !read)
            PlatformDebugConsole::PrintError("GetSystemStatus Error = " + read.Error() +
                                             ", SystemManager.OnGetSystemStatusSuccess");
    }
    ContinueStartUp();
}

void SystemManager::OnGetSystemStatusFail(std::string_view) {
    ContinueStartUp();
}

bool SystemManager::CanEarnActiveCredits() const {
    return !_systemStatus.credit_earning_message.empty() &&
           _systemStatus.credit_earning_active == 1;
}

void SystemManager::HandleAddTokenError(const AddTokenFailedData& tokenFailedData) {
    // Once the user has been told, later refusals stop here, so the pop-up does not return with
    // every refused credit.
    if (tokenFailedData.error.code != kEarningInactiveCode || _alreadyToldUserTokensSystemDown)
        return;
    const std::string& message = tokenFailedData.error.message;
    std::string translated;
    // Without a facade the message is translated for "en".
    std::string language =
        _platform.Ask(std::string("en"), &KAVOPlatformManager::GetUserCurrentLanguageCode);
    if (!message.empty() &&
        DataHelper::ValidateAndTranslateSystemMessage(message, translated, language)) {
        if (!translated.empty())
            _popUpManager.Call([&](IPopUpManager& popUps) {
                popUps.OpenPopUpOneButton(POPUP_TYPE::SYSTEM_MESSAGE, translated, "ok_btn", {});
            });
        // Set only for a message that passed validation. After an empty or invalid one the flag
        // stays false, so a later refusal can still inform the user.
        _alreadyToldUserTokensSystemDown = true;
        // Keeps the translated text, so CreditEarningMessage returns what the pop-up showed.
        _systemStatus.credit_earning_message = translated;
    }
    // Runs even when the message was unusable: CanEarnActiveCredits requires the value 1, so it
    // returns false from here until another status is read.
    _systemStatus.credit_earning_active = 0;
}

// --- Cross-promotion ---

void SystemManager::OnCrossPromoInfoSuccess(std::string_view responseData) {
    constexpr std::string_view where = "SystemManager.OnCrossPromoInfoSuccess";
    PlatformDebugConsole::Print("SystemManager OnCrossPromoInfoSuccess()");
    std::vector<ICrossPromoInventory::Item> items;
    auto elements = JsonArrayElements::Split(responseData);
    if (!elements) {
        LogError(elements.Error(), where);
    } else {
        for (const std::string& element : elements.Value()) {
            CrossPromoAdData record;
            if (engine::Status read = engine::JsonRecordReader::Read(element, record); !read) {
                LogError(read.Error(), where);
                // One unreadable record costs only itself: of three elements with a bad second
                // one, the first and third still reach the inventory.
                continue;
            }
            ICrossPromoInventory::Item item;
            item.ProductID = record.product_id;
            item.Title = record.title;
            item.Subtitle = record.subtitle;
            item.IconUrl = record.icon_url;
            item.IOSUrl = record.ios_app_url;
            item.AndroidUrl = record.android_app_url;
            items.push_back(std::move(item));
        }
    }
    // An empty or unreadable list leaves the inventory untouched instead of clearing it.
    // Initialize comes before the items are handed over.
    if (!items.empty())
        _crossPromoInventory.Call([&](ICrossPromoInventory& inventory) {
            inventory.Initialize(*this);
            inventory.UpdateInventory(items);
        });
    ContinueStartUp();
}

void SystemManager::OnCrossPromoInfoFail(std::string_view) {
    ContinueStartUp();
}

// --- Resume ---

void SystemManager::CheckProductAndSystemOnResume() {
    if (!_userData.Ask(false, &UserAccountData::AccountIsValid))
        return;
    engine::UtcTime now = Clock().UtcNow();
    // On the first call the optional is unset, so the interval test is skipped and the requests go
    // out.
    if (_lastSystemCheck && std::chrono::duration<double>(now - *_lastSystemCheck).count() <=
                                kResumeCheckIntervalSeconds)
        return;
    // The product's name comes from the facade.
    _platform.Call([this](const KAVOPlatformManager& platform) {
        _restAPI.Call([&](RESTAPIConnector& rest) {
            rest.GetProductInfo(platform.GetAppProductName());
            rest.GetSystemStatus();
        });
    });
    // Records when the check was made, not when replies came, so a failed request also waits out
    // the interval.
    _lastSystemCheck = now;
}

// --- Pot and clock ---

engine::DateTime SystemManager::GetPotStartTime() {
    // The first getter called after a change converts both dates and clears the flag; later calls
    // return the stored value.
    if (_haveNewPotTimes)
        SetPotTimes();
    return _potStartLocalTime;
}

engine::DateTime SystemManager::GetPotEndTime() {
    if (_haveNewPotTimes) {
        PlatformDebugConsole::Print("SystemManager GetPotEndTime() _haveNewPotTimes True");
        SetPotTimes();
    }
    return _potEndLocalTime;
}

engine::DateTime SystemManager::ToLocalTime(std::string_view utcText) const {
    std::optional<engine::DateTime> utc = engine::DateTime::ParseIso(utcText);
    if (!utc)
        return engine::DateTime();
    // The offset is asked for the pot's own instant, not for now, so a date beyond a
    // daylight-saving change gets the offset valid then. With an offset of two hours, 12:00 UTC
    // becomes 14:00.
    auto offset = Clock().LocalOffset(utc->ToUtcTime());
    return engine::DateTime(utc->Utc() +
                            std::chrono::duration_cast<std::chrono::milliseconds>(offset));
}

void SystemManager::SetPotTimes() {
    const engine::IClock& clock = Clock();
    if (_haveNewPotTimes) {
        _potStartLocalTime = ToLocalTime(_potStartUTCStr);
        _potEndLocalTime = ToLocalTime(_potEndUTCStr);
        PlatformDebugConsole::Print("SystemManager SetPotTimes() setting end time to " +
                                    _potEndLocalTime.ToIsoString());
        // Cleared before the panels are refreshed below, so a panel that reads the pot times
        // during its update does not start this method again.
        _haveNewPotTimes = false;
    }
    engine::DateTime localNow = engine::DateTime::FromUtcTime(clock.LocalNow());
    // Both times are local. A device 200 s past the pot's end gives -200, below -180, and is
    // flagged; at 100 s past it is not.
    _errorWithPotTime = DataHelper::getTimeDifferenceInSeconds(localNow, _potEndLocalTime) <
                        -kPotClockToleranceSeconds;
    _panelManager.Call(&IPlatformPanelManager::UpdateUIWithNewNumbers);
}

}  // namespace kavo

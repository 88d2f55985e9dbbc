/*
 * Turns what happens in the platform into analytics events for two clients. Panels, pop-ups, game
 * and platform events, currency layers and ad placement results go to the general client, and are
 * dropped, not kept for later, while its service is not ready. Sign-up and first-time steps,
 * design events, errors and the SDK's ad events go to the game client without that check. Several
 * first-time methods also leave a flag in the preferences.
 */
#include "platform/analytics/AnalyticEvents.h"

#include "platform/account/ProtectedPreferences.h"
#include "platform/analytics/AnalyticsNames.h"
#include "platform/analytics/IGeneralAnalyticsClient.h"
#include "platform/core/PlatformDebugConsole.h"
#include "platform/facade/IAuthenticationManager.h"

namespace kavo {

using SignUp = GameAnalyticsManager::ProgressionEventsSignUp;
using FirstTime = GameAnalyticsManager::ProgressionEventsFirstTime;
using Design = GameAnalyticsManager::DesignEvents;

// The game client and the preferences are required and kept by address, so they must outlive this
// object. The general client and the service status may be null; if either is missing, the general
// events are turned off.
AnalyticEvents::AnalyticEvents(GameAnalyticsManager& gameAnalytics, ProtectedPreferences& prefs,
                               IGeneralAnalyticsClient* general,
                               const IAuthServiceStatus* serviceStatus)
    : _gameAnalytics(&gameAnalytics),
      _prefs(&prefs),
      _general(general),
      _serviceStatus(serviceStatus) {}

// The null checks come first, so the status is not asked through a null pointer. The state is read
// anew for each event, so events start to flow as soon as the service is up.
bool AnalyticEvents::GeneralServiceReady() const {
    return _general != nullptr && _serviceStatus != nullptr && _serviceStatus->SafeToUse() &&
           _serviceStatus->Initialized();
}

void AnalyticEvents::InitializeAnalytics() {
    // Both clients are ready once constructed; there is no consent or key set-up on the
    // desktop.
    PlatformDebugConsole::Print("AnalyticEvents:InitializeAnalytics");
}

void AnalyticEvents::RecordOpenPanel(PanelTypes panelType) {
    if (panelType == PanelTypes::Background || !GeneralServiceReady())
        return;
    // The prefix goes on before the cut, so CutName works on the whole name: for MainMenu it is
    // given "panel_mainmenu".
    std::string name = CutName("panel_" + ToLowerAscii(PanelName(panelType)));
    _general->LogEvent(name, {});
    PlatformDebugConsole::Print("AnalyticEvents:RecordOpenPanel " + name);
}

void AnalyticEvents::RecordOpenPopUp(std::string_view popUpTypeStr) {
    if (!GeneralServiceReady())
        return;
    // A type of "Reward" reaches CutName as "popup_reward". RecordClosedPopUp puts "popup_close_"
    // in front instead, which keeps opening and closing apart in the reports.
    std::string name = CutName("popup_" + ToLowerAscii(popUpTypeStr));
    _general->LogEvent(name, {});
    PlatformDebugConsole::Print("AnalyticEvents:RecordOpenPopUp " + name);
}

void AnalyticEvents::RecordClosedPopUp(std::string_view popUpTypeStr) {
    if (!GeneralServiceReady())
        return;
    std::string name = CutName("popup_close_" + ToLowerAscii(popUpTypeStr));
    _general->LogEvent(name, {});
    PlatformDebugConsole::Print("AnalyticEvents:RecordClosedPopUp " + name);
}

void AnalyticEvents::RecordFirebaseGameEvent(std::string_view eventName) {
    if (eventName.empty() || !GeneralServiceReady())
        return;
    // The name is not lower-cased here, unlike in the overload with a parameter, which turns
    // "LevelUp" into "levelup".
    std::string name = CutName(eventName);
    _general->LogEvent(name, {});
    PlatformDebugConsole::Print("AnalyticEvents:RecordFirebaseGameEvent " + name);
}

void AnalyticEvents::RecordFirebaseGameEvent(std::string_view eventName,
                                             std::string_view param1Name,
                                             std::string_view param1Value) {
    // One empty argument drops the whole event; it is not sent without its parameter.
    if (eventName.empty() || param1Name.empty() || param1Value.empty() || !GeneralServiceReady())
        return;
    std::string name = ToLowerAscii(CutName(eventName));
    // The client gets parameter name and value in lower case, so "Mode" = "Hard" is sent as "mode"
    // = "hard", while the console line shows them as given.
    _general->LogEvent(name, {{ToLowerAscii(param1Name), ToLowerAscii(param1Value)}});
    PlatformDebugConsole::Print("AnalyticEvents:RecordFirebaseGameEvent " + name + " " +
                                std::string(param1Name) + " = " + std::string(param1Value));
}

void AnalyticEvents::RecordFirebasePlatformEvent(std::string_view eventName) {
    if (eventName.empty() || !GeneralServiceReady())
        return;
    std::string cut = CutName(eventName);
    // Lower-cased just for the client; the console line below keeps the original case.
    _general->LogEvent(ToLowerAscii(cut), {});
    PlatformDebugConsole::Print("AnalyticEvents:RecordFirebasePlatformEvent " + cut);
}

void AnalyticEvents::RecordFirebasePlatformEvent(std::string_view eventName,
                                                 std::string_view param1Name,
                                                 std::string_view param1Value) {
    // Follows the rules of the game event with a parameter: an empty argument drops the event, and
    // name, parameter and value are sent in lower case.
    if (eventName.empty() || param1Name.empty() || param1Value.empty() || !GeneralServiceReady())
        return;
    std::string name = ToLowerAscii(CutName(eventName));
    _general->LogEvent(name, {{ToLowerAscii(param1Name), ToLowerAscii(param1Value)}});
    PlatformDebugConsole::Print("AnalyticEvents:RecordFirebasePlatformEvent " + name + " " +
                                std::string(param1Name) + " = " + std::string(param1Value));
}

void AnalyticEvents::RecordCurrencyLayerOpen(std::string_view layerName, std::string_view type) {
    if (layerName.empty() || type.empty() || !GeneralServiceReady())
        return;
    // The layer's own name is the event name, with no prefix: "Shop" opened with the type "Gold"
    // is sent as "shop" with "type" = "gold".
    std::string name = ToLowerAscii(layerName);
    _general->LogEvent(name, {{"type", ToLowerAscii(type)}});
    PlatformDebugConsole::Print("AnalyticEvents:RecordCurrencyLayerOpen " + name);
}

void AnalyticEvents::RecordAdRequest(bool requestSuccess, AdPlacementType adPlacementType) {
    if (!GeneralServiceReady())
        return;
    // The result is told by the event name and not by a parameter, so successes and failures are
    // counted as two separate events.
    std::string name = requestSuccess ? "ad_request_success" : "ad_request_failed";
    std::string placement = ToLowerAscii(ToString(adPlacementType));
    _general->LogEvent(name, {{"ad_placement", placement}});
    PlatformDebugConsole::Print("AnalyticEvents:RecordAdRequest " + name + " ad_placement " +
                                placement);
}

// Shared by the failed, closed and success records, which differ in the event name. The operation
// appears just in the console line; eventName is sent as it is, so callers pass it in its final
// lower-case form.
void AnalyticEvents::RecordAdOutcome(std::string_view operation, std::string_view eventName,
                                     AdPlacementType placement, AdUnit unit) {
    if (!GeneralServiceReady())
        return;
    std::string where = ToLowerAscii(ToString(placement));
    _general->LogEvent(eventName,
                       {{"ad_placement", where}, {"ad_unit", ToLowerAscii(ToString(unit))}});
    PlatformDebugConsole::Print("AnalyticEvents:" + std::string(operation) + " " +
                                std::string(eventName) + " ad_placement " + where);
}

void AnalyticEvents::RecordAdFailed(AdPlacementType adPlacementType, AdUnit adUnit) {
    RecordAdOutcome("RecordAdFailed", "ad_failed", adPlacementType, adUnit);
}

void AnalyticEvents::RecordAdClosed(AdPlacementType adPlacementType, AdUnit adUnit) {
    RecordAdOutcome("RecordAdClosed", "ad_closed", adPlacementType, adUnit);
}

void AnalyticEvents::RecordAdSuccess(AdPlacementType adPlacementType, AdUnit adUnit) {
    RecordAdOutcome("RecordAdSuccess", "ad_success", adPlacementType, adUnit);
}

// This step and the sign-up steps below go straight to the game client, whether or not the general
// service is ready.
void AnalyticEvents::RecordFirstLaunch() {
    _gameAnalytics->ProgressionEvent(SignUp::Launch);
}
void AnalyticEvents::RecordTutorialStart() {
    _gameAnalytics->ProgressionEvent(SignUp::TutorialStart);
}
void AnalyticEvents::RecordTutorialEnd() {
    _gameAnalytics->ProgressionEvent(SignUp::TutorialEnd);
}
void AnalyticEvents::RecordSignUpView() {
    _gameAnalytics->ProgressionEvent(SignUp::SignUpView);
}
void AnalyticEvents::RecordSignUpEnsureEmailView() {
    _gameAnalytics->ProgressionEvent(SignUp::SignUpEmailPop);
}
void AnalyticEvents::RecordFirstSignUp() {
    _gameAnalytics->ProgressionEvent(SignUp::SignUpClick);
}
void AnalyticEvents::RecordSignUpClick() {
    _gameAnalytics->ProgressionEvent(SignUp::SignUpClick);
}

void AnalyticEvents::RecordSignUpSuccess() {
    _gameAnalytics->ProgressionEvent(SignUp::SignUpSuccess);
    // The first-time funnel is switched on after the last sign-up step and before its own first
    // step, so that step is sent with the funnel active. Keep this order.
    _gameAnalytics->FirstTimeFunnelActive(true);
    _gameAnalytics->ProgressionEvent(FirstTime::SignUpSuccess);
}

// Reads before writing, so a repeated call writes nothing. A missing key reads as 0, the same as a
// stored 0; any other stored value is left alone.
void AnalyticEvents::SetFlagOnce(std::string_view key) {
    if (_prefs->ReadInt(key, 0) == 0)
        _prefs->WriteInt(key, 1);
}

// The flag does not hold the step back: it is written once, while the step is passed to the game
// client on each call. The verification, first-token and withdrawal methods work the same way.
void AnalyticEvents::RecordPolicyAgreement() {
    SetFlagOnce(_agreeToPolicyKey);
    _gameAnalytics->ProgressionEvent(FirstTime::AcceptTerms);
}

void AnalyticEvents::RecordVerified() {
    SetFlagOnce(_verifiedKey);
    _gameAnalytics->ProgressionEvent(FirstTime::Verify);
}

void AnalyticEvents::RecordEarnedFirstToken() {
    SetFlagOnce(_firstTokenEarnedKey);
    _gameAnalytics->ProgressionEvent(FirstTime::EarnToken);
}

void AnalyticEvents::RecordFirstWithdrawal(bool iota) {
    SetFlagOnce(_firstWithdrawalKey);
    // The currency travels as a name and value: true gives "currency" = "iota", false gives
    // "currency" = "usd".
    _gameAnalytics->ProgressionEvent(FirstTime::Withdraw, "currency", iota ? "iota" : "usd");
}

void AnalyticEvents::RecordFirstAdWatched(bool /*member*/) {
    // Just the stored flag is set; no first-time step is sent from here.
    SetFlagOnce(_watchedFirstAD);
}

void AnalyticEvents::RecordAdEvent(bool member, std::string_view actionStr,
                                   std::string_view adTypeStr, std::string_view sdkName,
                                   std::string_view errorStr, std::string_view placement) {
    if (actionStr == AD_ACTION_SHOW)
        RecordFirstAdWatched(member);
    // The member flag becomes "user_type" = "member" or "guest". For example, an interstitial from
    // the network "scripted" that gets ready without a member ID is passed on with the SDK name
    // "IronSource-scripted", the user type "guest" and an empty error.
    _gameAnalytics->AdEvent(actionStr, adTypeStr, sdkName, "user_type", member ? "member" : "guest",
                            errorStr, placement);
}

void AnalyticEvents::RecordHowToWithdrawOpen() {
    _gameAnalytics->DesignEvent(Design::HowToWithdrawIOTAOpen);
}
void AnalyticEvents::RecordClickedDownloadTanglePay() {
    _gameAnalytics->DesignEvent(Design::DownloadTanglePayClicked);
}
void AnalyticEvents::RecordClickedLearnMoreTanglePay() {
    _gameAnalytics->DesignEvent(Design::LearnMoreTanglePayClicked);
}
// The text is passed on as received, unlike the design events above, which are fixed values.
void AnalyticEvents::RecordAnyBrainStartSDKError(std::string_view errorStr) {
    _gameAnalytics->ErrorEvent(errorStr);
}

// RecordOpenPanel builds event names from these texts, so changing one makes its panel appear
// under a new name in the reports. The views point to string literals and stay valid. The switch
// has no default, which lets compilers warn when a new panel type is left out.
std::string_view AnalyticEvents::PanelName(PanelTypes panelType) {
    switch (panelType) {
        case PanelTypes::None:
            return "None";
        case PanelTypes::Background:
            return "Background";
        case PanelTypes::Register:
            return "Register";
        case PanelTypes::Login:
            return "Login";
        case PanelTypes::VerifyEmail:
            return "VerifyEmail";
        case PanelTypes::AcceptTerms:
            return "AcceptTerms";
        case PanelTypes::Terms:
            return "Terms";
        case PanelTypes::Balance:
            return "Balance";
        case PanelTypes::MainMenu:
            return "MainMenu";
        case PanelTypes::HowItWorks:
            return "HowItWorks";
        case PanelTypes::WhatIsIOTA:
            return "WhatIsIOTA";
        case PanelTypes::HowToWithdrawIOTA:
            return "HowToWithdrawIOTA";
        case PanelTypes::FAQ:
            return "FAQ";
        case PanelTypes::Language:
            return "Language";
        case PanelTypes::Sound:
            return "Sound";
        case PanelTypes::ComingSoon:
            return "ComingSoon";
        case PanelTypes::Referral:
            return "Referral";
        case PanelTypes::Streaks:
            return "Streaks";
    }
    // Reached by a value that matches no case, such as a number cast to the enum; RecordOpenPanel
    // then builds "panel_unknown".
    return "Unknown";
}

}  // namespace kavo

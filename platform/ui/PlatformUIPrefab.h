#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/CaptchaSource.h"

namespace engine {
class Canvas;
class AudioSink;
class Device;
class GameObject;
class Scene;
class UIRoot;
struct Theme;
}  // namespace engine

namespace kavo {

class FirebaseManager;
class IAccountService;
class IDisplayCutout;
class ISignInAnalytics;
class IUIAnalytics;
class KAVOPlatformManager;
class Panel;
class PanelComingSoon;
class PanelFAQ;
class PanelHowItWorks;
class PanelHowToWithdrawIOTA;
class PanelWhatIsIOTA;
class PanelLanguage;
class PanelMainMenu;
class PanelManager;
class PanelAcceptTerms;
class PanelBalance;
class PanelFront;
class PanelLogin;
class PanelRegister;
class PanelReferral;
class PanelReferralPlatformEvents;
class PanelSound;
class PanelStreaks;
class StreaksInventory;
class StreaksSettings;
class PanelTerms;
class PanelVerifyEmail;
class PlatformEventResponseManager;
class PlatformUIController;
class PopUp;
class PopUpConfirmAddress;
class PopUpDeleteAccount;
class PopUpForgotPassword;
class PopUpLogout;
class PopUpManager;
class PopUpOneButton;
class PopUpTwoButton;
class PopUpUpdateApp;
class RESTAPIConnector;
class SoundSettings;
class UserAccountData;
struct UISettings;

// What the platform's screens are built from. Everything referred to must outlive the scene.
struct PlatformUIContext {
    engine::UIRoot* ui = nullptr;
    const engine::Theme* theme = nullptr;
    UISettings* settings = nullptr;
    std::string assetFolder;
    std::string appVersion;
    // Each may be null.
    UserAccountData* userData = nullptr;
    IUIAnalytics* analytics = nullptr;
    RESTAPIConnector* restAPI = nullptr;
    // The facade: told when the platform is shown and hidden, and the store page's package.
    KAVOPlatformManager* facade = nullptr;
    engine::Device* device = nullptr;
    // Seeds the IOTA explainer's pulses.
    uint64_t seed = 1;
    // The application's name, in the referral panel's invitation.
    std::string productName = "Numbrawl";
    // Where the coming-soon scene's music plays; null: silent.
    engine::AudioSink* audio = nullptr;
    // The stored sound switches the sound panel shows; null: none.
    SoundSettings* soundSettings = nullptr;
    // The display cutout the panels keep clear of; null: none.
    const IDisplayCutout* cutout = nullptr;
    // The share of the screen's height the on-screen keyboard covers while a text field
    // takes typing, 0 to 1; empty or 0: there is none (a desktop). The sign-in panel lifts
    // its fields above it.
    std::function<float()> keyboardShare;
    // The sign-in panels' account operations go to it; null: they start nothing.
    FirebaseManager* firebase = nullptr;
    // Takes the place of the firebase manager's operations when set (tests, tools).
    IAccountService* account = nullptr;
    // The sign-up funnel's events; null: not recorded.
    ISignInAnalytics* signInAnalytics = nullptr;
    // The account-deletion pop-up's picture code; without an HTTP client it shows none.
    CaptchaSource captcha;
    // Formats the token counter of the front overlay ("n0" of the player's culture); empty:
    // plain digits.
    std::function<std::string(int64_t)> formatTokens;
    // The play streaks the streaks panel shows and the claim it sends; the panel says the
    // streaks are coming while either is missing.
    StreaksInventory* streaks = nullptr;
    const StreaksSettings* streaksSettings = nullptr;
    std::function<void()> claimStreak;
    // Above the game's canvases; the front overlay's canvas is one below it.
    int sortingOrder = 100;
};

// The platform's screens as built: all belong to the scene.
struct PlatformUIParts {
    engine::Canvas* canvas = nullptr;
    PanelManager* panelManager = nullptr;
    PopUpManager* popUpManager = nullptr;
    PlatformEventResponseManager* responses = nullptr;
    PlatformUIController* controller = nullptr;
    std::vector<Panel*> panels;  // the backdrop first
    engine::Canvas* frontCanvas = nullptr;
    PanelFront* front = nullptr;
    PanelSound* sound = nullptr;
    PanelRegister* signUp = nullptr;
    PanelLogin* login = nullptr;
    PanelVerifyEmail* verifyEmail = nullptr;
    PanelAcceptTerms* acceptTerms = nullptr;
    PanelTerms* terms = nullptr;
    PopUpForgotPassword* forgotPassword = nullptr;
    PopUpLogout* logout = nullptr;
    PopUpDeleteAccount* deleteAccount = nullptr;
    PanelBalance* balance = nullptr;
    PanelStreaks* streaks = nullptr;
    PanelMainMenu* mainMenu = nullptr;
    PanelLanguage* language = nullptr;
    PanelFAQ* faq = nullptr;
    PanelReferral* referral = nullptr;
    PanelReferralPlatformEvents* referralEvents = nullptr;
    PanelHowItWorks* howItWorks = nullptr;
    PanelComingSoon* comingSoon = nullptr;
    PanelWhatIsIOTA* whatIsIOTA = nullptr;
    PanelHowToWithdrawIOTA* howToWithdraw = nullptr;
    PopUpOneButton* oneButton = nullptr;
    PopUpTwoButton* twoButton = nullptr;
    PopUpConfirmAddress* confirmAddress = nullptr;
    PopUpUpdateApp* updateApp = nullptr;
};

// Builds the platform's canvas with every panel and pop-up of this build, the panel and
// pop-up managers, the handlers' response manager and the overlay controller, wired to each
// other and to the context, under `parent` (a root when null). With a facade, the facade's
// panel-manager, pop-up and overlay interfaces are set to the ones built here.
PlatformUIParts BuildPlatformUI(engine::Scene& scene, engine::GameObject* parent,
                                const PlatformUIContext& context);

}  // namespace kavo

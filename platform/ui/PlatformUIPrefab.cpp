/*
 * Assembles the whole platform UI in one pass: two canvases, the panels and pop-ups, the managers,
 * and the handlers that tie buttons to services. Panels come first, since each handler is a
 * component on its panel's object and takes a reference to it. The managers then get their lists
 * and links, the facade learns of the managers, and last of all the managers and handlers are
 * started. Most links are small functions that ask the facade when called, so they follow its
 * state later on; they hold plain pointers, so the facade, device and UI root must outlive the UI
 * built here.
 */
#include "platform/ui/PlatformUIPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UIRoot.h"
#include "platform/core/OpenAppStore.h"
#include "platform/economy/BalanceDataManager.h"
#include "platform/facade/IAuthenticationManager.h"
#include "platform/facade/KAVOPlatformManager.h"
#include "platform/facade/SystemManager.h"
#include "platform/ui/FirebaseAccountService.h"
#include "platform/ui/InfoLinks.h"
#include "platform/ui/PanelAcceptTerms.h"
#include "platform/ui/PanelAcceptTermsPlatformEvents.h"
#include "platform/ui/PanelBackground.h"
#include "platform/ui/PanelComingSoon.h"
#include "platform/ui/PanelComingSoonPlatformEvents.h"
#include "platform/ui/PanelFAQ.h"
#include "platform/ui/PanelFAQPlatformEvents.h"
#include "platform/ui/PanelFront.h"
#include "platform/ui/PanelFrontPlatformEvents.h"
#include "platform/ui/PanelHowItWorks.h"
#include "platform/ui/PanelHowItWorksPlatformEvents.h"
#include "platform/ui/PanelHowToWithdrawIOTA.h"
#include "platform/ui/PanelInfoPlatformEvents.h"
#include "platform/ui/PanelKit.h"
#include "platform/ui/PanelLanguage.h"
#include "platform/ui/PanelLanguagePlatformEvents.h"
#include "platform/ui/PanelLogin.h"
#include "platform/ui/PanelLoginPlatformEvents.h"
#include "platform/ui/PanelMainMenu.h"
#include "platform/ui/PanelMainMenuPlatformEvents.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/PanelReferral.h"
#include "platform/ui/PanelReferralPlatformEvents.h"
#include "platform/ui/PanelRegister.h"
#include "platform/ui/PanelRegisterPlatformEvents.h"
#include "platform/ui/PanelSound.h"
#include "platform/ui/PanelSoundPlatformEvents.h"
#include "platform/ui/PanelTerms.h"
#include "platform/ui/PanelTermsPlatformEvents.h"
#include "platform/ui/PanelVerifyEmail.h"
#include "platform/ui/PanelVerifyEmailPlatformEvents.h"
#include "platform/ui/PanelWhatIsIOTA.h"
#include "platform/ui/PlatformEventResponseManager.h"
#include "platform/ui/PlatformUIController.h"
#include "platform/ui/PopUpConfirmAddress.h"
#include "platform/ui/PopUpDeleteAccount.h"
#include "platform/ui/PopUpDeletePlatformEvents.h"
#include "platform/ui/PopUpForgotPassword.h"
#include "platform/ui/PopUpLogout.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/PopUpOneButton.h"
#include "platform/ui/PopUpTwoButton.h"
#include "platform/ui/PopUpUpdateApp.h"
#include "platform/ui/TermsDocuments.h"
#include "platform/ui/balance/PanelBalance.h"
#include "platform/ui/balance/PanelBalancePlatformEvents.h"
#include "platform/ui/balance/PanelStreaks.h"
#include "platform/ui/widgets/TextInputKeyboard.h"

namespace kavo {

namespace {

// Carries the sign-in handlers back to BuildPlatformUI, which needs them for the handler list and
// for the routing of account answers. The objects are components of their panels, so nothing here
// is owned.
struct SignInWiring {
    PanelLoginPlatformEvents* login = nullptr;
    PanelRegisterPlatformEvents* signUp = nullptr;
    PanelVerifyEmailPlatformEvents* verify = nullptr;
    PanelAcceptTermsPlatformEvents* accept = nullptr;
    PanelTermsPlatformEvents* terms = nullptr;
};

// The sign-in panels' handlers and the account pop-ups, wired to the account operations,
// the facade's sign-out and the terms documents of the asset folder.
SignInWiring WireSignIn(PlatformUIParts& parts, const PlatformUIContext& c) {
    IAccountService* account = c.account;
    // A service passed in by the caller wins. Otherwise one is made on the canvas object from
    // Firebase, and with neither the handlers receive null.
    if (account == nullptr && c.firebase != nullptr)
        account = &parts.canvas->gameObject().AddComponent<FirebaseAccountService>(*c.firebase);
    KAVOPlatformManager* facade = c.facade;
    // Captures the facade pointer by value, so the function stays usable after this one returns.
    // It goes to both the verification handler and the logout pop-up, and does nothing without a
    // facade.
    auto logout = [facade](PanelTypes dest) {
        if (facade != nullptr)
            facade->LogoutUser(dest);
    };
    auto productName = [facade] {
        return facade != nullptr ? facade->GetAppProductName() : std::string();
    };
    SignInWiring w;
    w.login =
        &parts.login->gameObject().AddComponent<PanelLoginPlatformEvents>(*parts.login, account);
    w.signUp = &parts.signUp->gameObject().AddComponent<PanelRegisterPlatformEvents>(
        *parts.signUp, account, c.signInAnalytics);
    w.verify = &parts.verifyEmail->gameObject().AddComponent<PanelVerifyEmailPlatformEvents>(
        *parts.verifyEmail, account, logout);
    w.accept = &parts.acceptTerms->gameObject().AddComponent<PanelAcceptTermsPlatformEvents>(
        *parts.acceptTerms, productName, c.signInAnalytics);
    w.terms = &parts.terms->gameObject().AddComponent<PanelTermsPlatformEvents>(*parts.terms);
    parts.forgotPassword->SetAccountService(account);
    parts.logout->SetLogout(logout);

    // Copied because the document source below is called long after the context reference may have
    // ended.
    const std::string folder = c.assetFolder;
    engine::UIRoot* ui = c.ui;
    // Two functions rather than loaded text: the first reads a document for a type and language,
    // the second gives the language in use at that moment, with English as the fallback when there
    // is no UI root.
    parts.terms->SetDocumentSource(
        [folder](TermTypes type, std::string_view language) {
            return TermsDocuments::Load(folder, language, type);
        },
        [ui] { return ui != nullptr ? ui->LanguageCode() : std::string("en"); });
    return w;
}

// Collects what the balance panel needs from outside. A link whose facade or device is missing
// stays an empty function, so the panel has to test those before calling them.
PanelBalance::Links BalanceLinks(engine::Scene& scene, const PlatformUIContext& c) {
    PanelBalance::Links links;
    links.userData = c.userData;
    links.restAPI = c.restAPI;
    links.balance = &BalanceDataManager::Instance(scene);
    if (KAVOPlatformManager* facade = c.facade)
        links.productName = [facade] { return facade->GetAppProductName(); };
    engine::UIRoot* root = c.ui;
    // Asks for the term source on each call, so a change of language shows without rebuilding. The
    // root itself isn't tested, as BuildPlatformUI already needs it for its canvases; a missing
    // term source gives English.
    links.languageCode = [root] {
        return root->TermSource() != nullptr ? root->TermSource()->LanguageCode()
                                             : std::string("en");
    };
    if (KAVOPlatformManager* facade = c.facade)
        links.showDeviceTimeError = [facade] { facade->ShowDeviceTimeErrorMessage(); };
    if (engine::Device* device = c.device)
        links.openUrl = [device](const std::string& url) { device->OpenUrl(url); };
    return links;
}

}  // namespace

// The context's UI root, theme and settings are dereferenced without a test and must be set. The
// parent, facade and device may be null, and the parts that depend on them are then left out or
// fall back to defaults. The returned pointers are borrowed from the scene's objects.
PlatformUIParts BuildPlatformUI(engine::Scene& scene, engine::GameObject* parent,
                                const PlatformUIContext& c) {
    PlatformUIParts parts;
    auto& canvasRt = engine::RectTransform::Create(scene, "PlatformCanvas");
    if (parent != nullptr)
        canvasRt.gameObject().SetParent(parent);
    parts.canvas = &canvasRt.gameObject().AddComponent<engine::Canvas>(*c.ui);
    parts.canvas->SetSortingOrder(c.sortingOrder);
    canvasRt.gameObject().AddComponent<engine::GraphicRaycaster>();

    engine::UIBuilder ui(scene, *c.theme, c.assetFolder);

    // The front overlay lies over the game and under the platform's panels.
    auto& frontRt = engine::RectTransform::Create(scene, "PlatformFrontCanvas");
    if (parent != nullptr)
        frontRt.gameObject().SetParent(parent);
    parts.frontCanvas = &frontRt.gameObject().AddComponent<engine::Canvas>(*c.ui);
    // One below the platform canvas: with a sorting order of 10 there, this one gets 9.
    parts.frontCanvas->SetSortingOrder(c.sortingOrder - 1);
    frontRt.gameObject().AddComponent<engine::GraphicRaycaster>();
    {
        KAVOPlatformManager* facade = c.facade;
        // Without a facade both functions stay empty.
        PanelFront::State state;
        if (facade != nullptr) {
            state.playingGame = [facade] { return facade->PlayingGame(); };
            state.appVersionOK = [facade] { return facade->AppVersionOK(); };
        }
        parts.front = &PanelFront::Build(ui, frontRt, *c.settings, c.userData, c.formatTokens,
                                         std::move(state));
    }

    // The panels and pop-ups below are built through this kit onto the platform canvas; the front
    // overlay above was built on its own canvas without it.
    PanelKit kit(ui, canvasRt, c.cutout);

    // Drawing order is building order: the backdrop, the panels, then the pop-ups on top.
    PanelBackground& background = PanelBackground::Build(kit);
    parts.sound = &PanelSound::Build(kit, c.appVersion, c.soundSettings);
    parts.signUp = &PanelRegister::Build(kit, *c.settings);
    // The keyboard shows while the engine's text input is on, as the system's does.
    auto& keyboard =
        canvasRt.gameObject().AddComponent<TextInputKeyboard>(c.ui->Events(), c.keyboardShare);
    parts.login = &PanelLogin::Build(kit, *c.settings, c.userData, &keyboard);
    parts.verifyEmail = &PanelVerifyEmail::Build(kit, c.userData);
    parts.acceptTerms = &PanelAcceptTerms::Build(kit);
    parts.terms = &PanelTerms::Build(kit);
    parts.balance = &PanelBalance::Build(kit, BalanceLinks(scene, c));
    // Stays empty without a facade.
    std::function<std::string()> streakProduct;
    if (c.facade != nullptr)
        streakProduct = [facade = c.facade] { return facade->GetAppProductName(); };
    parts.streaks = &PanelStreaks::Build(
        kit, {c.streaks, c.streaksSettings, c.assetFolder, c.claimStreak, streakProduct});
    parts.mainMenu = &PanelMainMenu::Build(kit, *c.settings, c.userData);
    parts.language = &PanelLanguage::Build(kit, *c.settings, c.userData);
    parts.faq = &PanelFAQ::Build(kit, *c.settings);
    const KAVOPlatformManager* amounts = c.facade;
    parts.referral = &PanelReferral::Build(
        kit, c.userData, c.device,
        {.refersOthersTokens =
             [amounts] {
                 // The amounts are read when the panel asks, so later values from the facade are
                 // picked up; without a facade they are 0.
                 return amounts != nullptr ? amounts->GetUserRefersOthersTokenAmount() : 0;
             },
         .referredTokens =
             [amounts] { return amounts != nullptr ? amounts->GetUserReferredTokenAmount() : 0; },
         .productName = c.productName});
    parts.howItWorks = &PanelHowItWorks::Build(kit, c.seed);
    parts.whatIsIOTA = &PanelWhatIsIOTA::Build(kit, c.seed);
    parts.howToWithdraw = &PanelHowToWithdrawIOTA::Build(kit);
    // An empty asset folder passes an empty sound path. Otherwise a folder named "assets" gives
    // "assets/audio/coming_soon.wav".
    parts.comingSoon = &PanelComingSoon::Build(
        kit, c.audio, c.soundSettings,
        c.assetFolder.empty() ? std::string() : c.assetFolder + "/audio/coming_soon.wav");
    // Same order as built above, with the backdrop first. The front overlay isn't in the list,
    // because the manager receives it separately through SetFront.
    parts.panels = {&background,       parts.sound,       parts.signUp,     parts.login,
                    parts.verifyEmail, parts.acceptTerms, parts.terms,      parts.balance,
                    parts.streaks,     parts.mainMenu,    parts.language,   parts.faq,
                    parts.referral,    parts.howItWorks,  parts.whatIsIOTA, parts.howToWithdraw,
                    parts.comingSoon};

    // The account pop-ups lie under the message pop-ups: a message they raise (a wrong
    // address, the deletion's last question) shows over them.
    parts.forgotPassword = &PopUpForgotPassword::Build(kit);
    parts.logout = &PopUpLogout::Build(kit);
    parts.deleteAccount = &PopUpDeleteAccount::Build(kit);
    parts.oneButton = &PopUpOneButton::Build(kit);
    parts.twoButton = &PopUpTwoButton::Build(kit);
    parts.confirmAddress = &PopUpConfirmAddress::Build(kit);
    parts.updateApp = &PopUpUpdateApp::Build(kit);
    if (c.device != nullptr) {
        engine::Device* device = c.device;
        KAVOPlatformManager* facade = c.facade;
        // The package name is looked up when the store is opened, not now, and is empty without a
        // facade. With no device the pop-up gets no opener at all.
        parts.updateApp->SetStoreOpener([device, facade] {
            return OpenAppStore::Open("", facade != nullptr ? facade->AndroidAppPackage() : "",
                                      *device);
        });
    }

    // The managers sit on the canvas object itself, so they share its lifetime with the panels
    // below it.
    engine::GameObject& managers = canvasRt.gameObject();
    parts.panelManager = &managers.AddComponent<PanelManager>();
    parts.popUpManager = &managers.AddComponent<PopUpManager>();
    parts.responses = &managers.AddComponent<PlatformEventResponseManager>();
    parts.controller = &managers.AddComponent<PlatformUIController>();

    PanelManager& pm = *parts.panelManager;
    // Everything the manager works with is set here and further down, before StartManager is
    // called at the end.
    pm.SetPanels(parts.panels);
    pm.SetSettings(c.settings);
    pm.SetPopUpManager(parts.popUpManager);
    pm.SetUserData(c.userData);
    pm.SetAnalytics(c.analytics);
    if (KAVOPlatformManager* facade = c.facade) {
        pm.SetPlatformCallbacks([facade] { facade->CallOnPlatformPanelsOpens(); },
                                [facade] { facade->CallOnPlatformPanelsClosed(); });
    }
    PopUpManager& popUps = *parts.popUpManager;
    // The message pop-ups come first here though they were built last; the order of drawing was
    // already settled by the building above.
    popUps.SetPopUps({parts.oneButton, parts.twoButton, parts.confirmAddress, parts.updateApp,
                      parts.forgotPassword, parts.logout, parts.deleteAccount});
    popUps.SetPanelManager(parts.panelManager);
    popUps.SetUserData(c.userData);
    popUps.SetAnalytics(c.analytics);

    auto& soundEvents =
        parts.sound->gameObject().AddComponent<PanelSoundPlatformEvents>(*parts.sound);
    // Can't move above the pop-ups: it gives the forgotten-password pop-up its account service and
    // the logout pop-up its sign-out.
    SignInWiring signIn = WireSignIn(parts, c);
    PanelFrontPlatformEvents::Links links;
    if (KAVOPlatformManager* facade = c.facade) {
        // Looks the manager up on every call, so one the facade gains later is used. With no
        // authentication manager there is no automatic login to wait for, so the answer is true.
        links.autoLoginComplete = [facade] {
            IAuthenticationManager* auth = facade->GetAuthenticationManager();
            return auth == nullptr || auth->AttemptedAutoLoginComplete();
        };
        links.versionCheck = [facade] {
            SystemManager* system = facade->GetSystemManager();
            // Without a system manager the check counts as passed, so the player isn't held up.
            return system == nullptr || system->VersionCheck(true);
        };
        links.pauseClicked = [facade] { facade->CallOnPauseButtonClicked(); };
    }
    auto& frontEvents = parts.front->gameObject().AddComponent<PanelFrontPlatformEvents>(
        *parts.front, std::move(links));
    // Makes the overlay known to the panel manager, as it is not among the panels set above.
    pm.SetFront(parts.front);
    auto& deleteEvents = parts.deleteAccount->gameObject().AddComponent<PopUpDeletePlatformEvents>(
        *parts.deleteAccount, c.captcha, [facade = c.facade](PanelTypes dest) {
            if (facade != nullptr)
                facade->LogoutUser(dest);
        });
    // The deletion pop-up is the one with a handler of this kind; the other pop-ups are not in
    // this list.
    parts.responses->SetPopUpEventHandlers({&deleteEvents});
    // Must be set before InitializeHandlers, which passes exactly these pointers to each handler.
    parts.responses->SetCollaborators(
        {parts.panelManager, parts.popUpManager, c.restAPI, c.userData});
    auto& menuEvents =
        parts.mainMenu->gameObject().AddComponent<PanelMainMenuPlatformEvents>(*parts.mainMenu);
    KAVOPlatformManager* tellGame = c.facade;
    // A language choice is reported to the facade under its code, and is not passed on when there
    // is no facade.
    auto& languageEvents = parts.language->gameObject().AddComponent<PanelLanguagePlatformEvents>(
        *parts.language, [tellGame](const std::string& code) {
            if (tellGame != nullptr)
                tellGame->OnLocalizationLanguageChange(code);
        });
    auto& faqEvents = parts.faq->gameObject().AddComponent<PanelFAQPlatformEvents>(*parts.faq);
    // Kept in the returned parts, unlike the handlers held in local references, so the caller can
    // reach it.
    parts.referralEvents = &parts.referral->gameObject().AddComponent<PanelReferralPlatformEvents>(
        *parts.referral, c.facade);
    // The addresses the information panels open are settings of the asset folder.
    const InfoLinks infoLinks =
        c.assetFolder.empty()
            ? InfoLinks{}
            : InfoLinks::LoadFile(c.assetFolder + "/" + std::string(InfoLinks::kFileName));
    auto& howEvents = parts.howItWorks->gameObject().AddComponent<PanelHowItWorksPlatformEvents>(
        *parts.howItWorks);
    // This panel and the withdrawal panel share one handler class, each with its own instance and
    // the same set of links.
    auto& iotaEvents = parts.whatIsIOTA->gameObject().AddComponent<PanelInfoPlatformEvents>(
        *parts.whatIsIOTA, c.device, infoLinks);
    auto& withdrawEvents = parts.howToWithdraw->gameObject().AddComponent<PanelInfoPlatformEvents>(
        *parts.howToWithdraw, c.device, infoLinks);
    auto& soonEvents = parts.comingSoon->gameObject().AddComponent<PanelComingSoonPlatformEvents>(
        *parts.comingSoon);
    auto& balanceEvents = parts.balance->gameObject().AddComponent<PanelBalancePlatformEvents>(
        *parts.balance, c.ui->TermSource());
    pm.SetBalanceRefresh(parts.balance);
    // The handlers are initialised in this order. A handler left out would never receive its
    // collaborators. The backdrop and the streaks panel have no entry, while the front overlay has
    // one although it is not in the panel list.
    parts.responses->SetPanelEventHandlers(
        {&soundEvents, signIn.login, signIn.signUp, signIn.verify, signIn.accept, signIn.terms,
         &frontEvents, &balanceEvents, &menuEvents, &languageEvents, &faqEvents,
         parts.referralEvents, &howEvents, &iotaEvents, &withdrawEvents, &soonEvents});
    parts.responses->SetSignInHandlers(signIn.login, signIn.signUp);
    pm.SetTermsReader(parts.terms);

    // The facade is given the managers before they start, so whatever the start calls on it can
    // already reach them.
    if (KAVOPlatformManager* facade = c.facade) {
        facade->SetPanelManager(parts.panelManager);
        facade->SetPopUpManager(parts.popUpManager);
        facade->SetPlatformUIController(parts.controller);
    }
    // The managers start at once, so the panels are closed and hidden before the first frame
    // draws and the facade may open a pop-up straight away.
    popUps.StartManager();
    pm.StartManager();
    // Called here rather than left to the component's own Start, so the handlers have their
    // collaborators by the time this function returns. When Start does run it finds the work done
    // and returns.
    parts.responses->InitializeHandlers();
    return parts;
}

}  // namespace kavo

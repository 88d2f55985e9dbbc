#include "platform/ui/PlatformUIPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "platform/core/OpenAppStore.h"
#include "platform/facade/KAVOPlatformManager.h"
#include "platform/ui/InfoLinks.h"
#include "platform/ui/PanelBackground.h"
#include "platform/ui/PanelComingSoon.h"
#include "platform/ui/PanelComingSoonPlatformEvents.h"
#include "platform/ui/PanelFAQ.h"
#include "platform/ui/PanelFAQPlatformEvents.h"
#include "platform/ui/PanelHowItWorks.h"
#include "platform/ui/PanelHowItWorksPlatformEvents.h"
#include "platform/ui/PanelHowToWithdrawIOTA.h"
#include "platform/ui/PanelInfoPlatformEvents.h"
#include "platform/ui/PanelKit.h"
#include "platform/ui/PanelLanguage.h"
#include "platform/ui/PanelLanguagePlatformEvents.h"
#include "platform/ui/PanelMainMenu.h"
#include "platform/ui/PanelMainMenuPlatformEvents.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/PanelReferral.h"
#include "platform/ui/PanelReferralPlatformEvents.h"
#include "platform/ui/PanelSound.h"
#include "platform/ui/PanelSoundPlatformEvents.h"
#include "platform/ui/PanelWhatIsIOTA.h"
#include "platform/ui/PlatformEventResponseManager.h"
#include "platform/ui/PlatformUIController.h"
#include "platform/ui/PopUpConfirmAddress.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/PopUpOneButton.h"
#include "platform/ui/PopUpTwoButton.h"
#include "platform/ui/PopUpUpdateApp.h"

namespace kavo {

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
    PanelKit kit(ui, canvasRt, c.cutout);

    // Drawing order is building order: the backdrop, the panels, then the pop-ups on top.
    PanelBackground& background = PanelBackground::Build(kit);
    parts.sound = &PanelSound::Build(kit, c.appVersion, c.soundSettings);
    parts.mainMenu = &PanelMainMenu::Build(kit, *c.settings, c.userData);
    parts.language = &PanelLanguage::Build(kit, *c.settings, c.userData);
    parts.faq = &PanelFAQ::Build(kit, *c.settings);
    const KAVOPlatformManager* amounts = c.facade;
    parts.referral = &PanelReferral::Build(
        kit, c.userData, c.device,
        {.refersOthersTokens =
             [amounts] {
                 return amounts != nullptr ? amounts->GetUserRefersOthersTokenAmount() : 0;
             },
         .referredTokens =
             [amounts] { return amounts != nullptr ? amounts->GetUserReferredTokenAmount() : 0; },
         .productName = c.productName});
    parts.howItWorks = &PanelHowItWorks::Build(kit);
    parts.whatIsIOTA = &PanelWhatIsIOTA::Build(kit, c.seed);
    parts.howToWithdraw = &PanelHowToWithdrawIOTA::Build(kit);
    parts.comingSoon = &PanelComingSoon::Build(
        kit, c.audio, c.soundSettings,
        c.assetFolder.empty() ? std::string() : c.assetFolder + "/audio/coming_soon.wav");
    parts.panels = {&background,         parts.sound,     parts.mainMenu,   parts.language,
                    parts.faq,           parts.referral,  parts.howItWorks, parts.whatIsIOTA,
                    parts.howToWithdraw, parts.comingSoon};

    parts.oneButton = &PopUpOneButton::Build(kit);
    parts.twoButton = &PopUpTwoButton::Build(kit);
    parts.confirmAddress = &PopUpConfirmAddress::Build(kit);
    parts.updateApp = &PopUpUpdateApp::Build(kit);
    if (c.device != nullptr) {
        engine::Device* device = c.device;
        KAVOPlatformManager* facade = c.facade;
        parts.updateApp->SetStoreOpener([device, facade] {
            return OpenAppStore::Open("", facade != nullptr ? facade->AndroidAppPackage() : "",
                                      *device);
        });
    }

    engine::GameObject& managers = canvasRt.gameObject();
    parts.panelManager = &managers.AddComponent<PanelManager>();
    parts.popUpManager = &managers.AddComponent<PopUpManager>();
    parts.responses = &managers.AddComponent<PlatformEventResponseManager>();
    parts.controller = &managers.AddComponent<PlatformUIController>();

    PanelManager& pm = *parts.panelManager;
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
    popUps.SetPopUps({parts.oneButton, parts.twoButton, parts.confirmAddress, parts.updateApp});
    popUps.SetPanelManager(parts.panelManager);
    popUps.SetUserData(c.userData);
    popUps.SetAnalytics(c.analytics);

    auto& soundEvents =
        parts.sound->gameObject().AddComponent<PanelSoundPlatformEvents>(*parts.sound);
    parts.responses->SetCollaborators(
        {parts.panelManager, parts.popUpManager, c.restAPI, c.userData});
    auto& menuEvents =
        parts.mainMenu->gameObject().AddComponent<PanelMainMenuPlatformEvents>(*parts.mainMenu);
    KAVOPlatformManager* tellGame = c.facade;
    auto& languageEvents = parts.language->gameObject().AddComponent<PanelLanguagePlatformEvents>(
        *parts.language, [tellGame](const std::string& code) {
            if (tellGame != nullptr)
                tellGame->OnLocalizationLanguageChange(code);
        });
    auto& faqEvents = parts.faq->gameObject().AddComponent<PanelFAQPlatformEvents>(*parts.faq);
    parts.referralEvents = &parts.referral->gameObject().AddComponent<PanelReferralPlatformEvents>(
        *parts.referral, c.facade);
    // The addresses the information panels open are settings of the asset folder.
    const InfoLinks links =
        c.assetFolder.empty()
            ? InfoLinks{}
            : InfoLinks::LoadFile(c.assetFolder + "/" + std::string(InfoLinks::kFileName));
    auto& howEvents = parts.howItWorks->gameObject().AddComponent<PanelHowItWorksPlatformEvents>(
        *parts.howItWorks);
    auto& iotaEvents = parts.whatIsIOTA->gameObject().AddComponent<PanelInfoPlatformEvents>(
        *parts.whatIsIOTA, c.device, links);
    auto& withdrawEvents = parts.howToWithdraw->gameObject().AddComponent<PanelInfoPlatformEvents>(
        *parts.howToWithdraw, c.device, links);
    auto& soonEvents = parts.comingSoon->gameObject().AddComponent<PanelComingSoonPlatformEvents>(
        *parts.comingSoon);
    parts.responses->SetPanelEventHandlers({&soundEvents, &menuEvents, &languageEvents, &faqEvents,
                                            parts.referralEvents, &howEvents, &iotaEvents,
                                            &withdrawEvents, &soonEvents});

    if (KAVOPlatformManager* facade = c.facade) {
        facade->SetPanelManager(parts.panelManager);
        facade->SetPopUpManager(parts.popUpManager);
        facade->SetPlatformUIController(parts.controller);
    }
    // The managers start at once, so the panels are closed and hidden before the first frame
    // draws and the facade may open a pop-up straight away.
    popUps.StartManager();
    pm.StartManager();
    parts.responses->InitializeHandlers();
    return parts;
}

}  // namespace kavo

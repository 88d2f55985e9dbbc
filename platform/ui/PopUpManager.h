#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "platform/facade/IPopUpManager.h"
#include "platform/ui/PopUpTypes.h"

namespace kavo {

class IUIAnalytics;
class PanelManager;
class PopUp;
class PopUpConfirmAddress;
class PopUpOneButton;
class PopUpTwoButton;
class PopUpUpdateApp;
class UserAccountData;

// Opens the platform's pop-ups and keeps the list of those shown. While the list is not
// empty every panel blocks its buttons; the panels are released when the last one hides.
// Openings and closings go to analytics under the pop-up's name ("popup_no_internet",
// "popup_close_no_internet"); the forced-update pop-up's opening is not reported.
//
// Every operation does nothing when the pop-up it needs is not assigned. The pop-ups, the
// panel manager, the account data and the analytics are borrowed and must outlive the
// manager (or be unset first). Main thread only.
class PopUpManager : public engine::Component, public IPopUpManager {
  public:
    // --- Wiring, before the manager starts ---
    // Every pop-up of the scene, in any order; null entries are skipped.
    void SetPopUps(std::vector<PopUp*> popUps) { _popUps = std::move(popUps); }
    void SetPanelManager(PanelManager* panelManager) { _panelManager = panelManager; }
    void SetUserData(UserAccountData* userData) { _userData = userData; }
    void SetAnalytics(IUIAnalytics* analytics) { _analytics = analytics; }

    // Initialises every pop-up and files it in its slot. Runs at the manager's start; a
    // later call does nothing. Public so that a builder can start the manager at once.
    void StartManager();

    // Shows the pop-up of a class (sign-out, account deletion, password reset).
    void OpenPopUp(PopUpTypes popUpType);
    // The plain form: the kind's message from the catalogue, button "ok_btn".
    void OpenPopUpOneButton(POPUP_TYPE popupType, TextCallback callbackBtn1) override;
    // Message and button by term, with "{0}", "{1}", ... filled from `subStrings`.
    void OpenPopUpOneButton(POPUP_TYPE popupType, std::string_view messageLocalizeTerm,
                            const std::vector<std::string>& subStrings,
                            std::string_view okBtnLocalizeTerm, TextCallback callbackBtn1);
    // A ready message text, button by term; recorded as the kind NONE.
    void OpenPopUpOneButton(POPUP_TYPE popupType, std::string_view messageStr,
                            std::string_view okBtnLocalizeTerm, TextCallback callbackBtn1) override;
    void OpenPopUpTwoButton(POPUP_TYPE popupType, std::string_view messageLocalizeTerm,
                            std::string_view okBtnLocalizeTerm, TextCallback callbackBtn1,
                            TextCallback callbackBtn2);
    void OpenPopUpTwoButton(POPUP_TYPE popupType, std::string_view messageLocalizeTerm,
                            const std::vector<std::string>& subStrings,
                            std::string_view okBtnLocalizeTerm, TextCallback callbackBtn1,
                            TextCallback callbackBtn2);
    void OpenPopUpConfirmWithdrawAddress(std::string_view address,
                                         std::string_view messageLocalizeTerm,
                                         std::function<void()> callback);
    // Shows the forced-update pop-up (no analytics event for this opening).
    void ShowUpgradePopUp();
    // Whether the forced-update pop-up is assigned and shown.
    bool UpgradePopUpOpen() const;

    // The pop-ups shown, in order of opening (each once).
    const std::vector<PopUp*>& OpenPopUps() const { return _openPopUps; }
    bool IsAnyPopUpOpen() const { return !_openPopUps.empty(); }
    // The pop-up in a slot, or null.
    PopUp* Slot(PopUpTypes type) const;

  protected:
    void Start() override { StartManager(); }

  private:
    void OnOpened(PopUp* popUp);
    void OnClosed(PopUp* popUp);
    void RecordOpen(const PopUp& popUp);
    PopUpOneButton* OneButton() const;
    PopUpTwoButton* TwoButton() const;

    std::vector<PopUp*> _popUps;
    std::array<PopUp*, kPopUpClassCount> _orderedPopUps{};
    std::vector<PopUp*> _openPopUps;
    UserAccountData* _userData = nullptr;
    PanelManager* _panelManager = nullptr;
    IUIAnalytics* _analytics = nullptr;
    bool _started = false;
};

}  // namespace kavo

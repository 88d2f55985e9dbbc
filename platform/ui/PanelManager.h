#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "platform/auth/ISignInPanelManager.h"
#include "platform/facade/IPlatformPanelManager.h"
#include "platform/facade/PanelTypes.h"
#include "platform/facade/TermTypes.h"
#include "platform/facade/TransitionTypes.h"

namespace kavo {

class IBalanceRefresh;
class IPanelFront;
class ITermsReader;
class IUIAnalytics;
class Panel;
class PopUpManager;
class UserAccountData;
struct UISettings;

// Owns the platform's navigation: every panel in a table by type, the list of open panels
// in the order they opened, and whether the platform is shown over the game.
//
// The rules:
// - Every operation that names a panel type acts on that type's slot; an empty slot (a
//   panel that is not in this build) makes the operation do nothing.
// - The open list holds exactly the open panels, never the background.
// - Once a frame, after every update (LateUpdate): when the first panel opened (or the
//   forced-update pop-up shows) the game is told the platform opened, the front overlay
//   hides and the background follows the panel in; when the last panel closed and no
//   forced-update pop-up shows, the game is told it closed and the front comes back; the
//   background leaves with the last panel's transition. The game is told once per change.
//
// Every collaborator is borrowed, may be null, and must outlive the manager (or be unset
// first). Main thread only.
class PanelManager : public engine::Component,
                     public IPlatformPanelManager,
                     public ISignInPanelManager {
  public:
    // --- Wiring, before the manager starts ---
    // Every panel of the scene, in any order; null entries are skipped.
    void SetPanels(std::vector<Panel*> panels) { _panels = std::move(panels); }
    void SetSettings(UISettings* settings) { _settings = settings; }
    void SetPopUpManager(PopUpManager* popUpManager) { _popUpManager = popUpManager; }
    void SetUserData(UserAccountData* userData) { _userData = userData; }
    void SetAnalytics(IUIAnalytics* analytics) { _analytics = analytics; }
    void SetFront(IPanelFront* front) { _panelFront = front; }
    void SetBalanceRefresh(IBalanceRefresh* balance) { _panelBalance = balance; }
    void SetTermsReader(ITermsReader* terms) { _panelTerms = terms; }
    // What the game hears when the platform is shown and hidden (the facade's
    // CallOnPlatformPanelsOpens and CallOnPlatformPanelsClosed).
    void SetPlatformCallbacks(std::function<void()> opened, std::function<void()> closed) {
        _onPlatformOpened = std::move(opened);
        _onPlatformClosed = std::move(closed);
    }

    // Initialises every panel and files it by type; opens the how-it-works panel on the
    // app's first launch, in the next frame. Runs at the manager's start; later calls do
    // nothing.
    void StartManager();

    // --- Navigation ---
    void OpenPanel(PanelTypes panelToOpen, TransitionTypes transitionType) override;
    void ClosePanel(PanelTypes panelToClose, TransitionTypes transitionType) override;
    // Back: opens the panel closed last, then closes the one opened last.
    void OpenPreviousPanelCloseCurrent(TransitionTypes transitionType);
    // Closes the open panels, the most recently opened first, until none is open.
    void CloseAllPanels(TransitionTypes transitionType);
    bool IsPanelOpen(PanelTypes panelType) const override;
    // From the front overlay's platform button: how-it-works, sign-in, the terms or the
    // balance, by the state of the account.
    void OpenPlatformFromFront();
    // The acceptance panel's links: the terms reader on one document.
    void ShowTermsFromAccept(TermTypes termType);

    // --- Pop-ups (called by the pop-up manager) ---
    void OnPopUpOpen();
    void OnPopUpClose();

    // --- IPlatformPanelManager ---
    void UpdateUIWithNewNumbers() override;
    void ShowPlatformPauseButton() override;
    void HidePlatformPauseButton() override;
    void ShowGameFrontAndUpgradePopUp() override;
    void Logout(PanelTypes destPanel) override;
    void SetPlatformButtonColor(engine::Color color) override;
    // Refreshes the front overlay's numbers.
    void UpdateFront();

    // --- State ---
    PanelTypes CurrentPanelType() const override { return _currentPanelType; }
    void SetCurrentPanelType(PanelTypes type) { _currentPanelType = type; }
    PanelTypes PreviousPanelType() const { return _previousPanelType; }
    void SetPreviousPanelType(PanelTypes type) { _previousPanelType = type; }
    bool IsPlatformOpen() const { return _isPlatformOpen; }
    const std::vector<Panel*>& OpenPanels() const { return _openPanels; }
    // The panel in a slot, or null (also for a value outside the enumeration).
    Panel* Slot(PanelTypes type) const;
    IUIAnalytics* Analytics() const { return _analytics; }
    PopUpManager* PopUps() const { return _popUpManager; }

    // The per-frame rule of the platform being shown or hidden (normally from LateUpdate).
    void UpdatePlatformShown();

  protected:
    void Start() override { StartManager(); }
    void LateUpdate() override { UpdatePlatformShown(); }

  private:
    engine::Routine OpenHowItWorksNextFrame();
    void OnPanelOpened(Panel* panel, TransitionTypes type);
    void OnPanelClosed(Panel* panel, TransitionTypes type);
    bool FrontActive() const;
    void SetFrontActive(bool active);

    UISettings* _settings = nullptr;
    std::vector<Panel*> _panels;
    IPanelFront* _panelFront = nullptr;
    ITermsReader* _panelTerms = nullptr;
    IBalanceRefresh* _panelBalance = nullptr;
    std::array<Panel*, kPanelTypeCount> _orderedPanels{};
    std::vector<Panel*> _openPanels;
    bool _isPlatformOpen = false;
    PanelTypes _previousPanelType = PanelTypes::None;
    TransitionTypes _previousPanelTransitionOpen = TransitionTypes::Immediate;
    TransitionTypes _previousPanelTransitionClose = TransitionTypes::Immediate;
    PanelTypes _currentPanelType = PanelTypes::None;
    UserAccountData* _userData = nullptr;
    PopUpManager* _popUpManager = nullptr;
    IUIAnalytics* _analytics = nullptr;
    std::function<void()> _onPlatformOpened;
    std::function<void()> _onPlatformClosed;
    bool _started = false;
};

}  // namespace kavo

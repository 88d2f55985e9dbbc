/*
 * Keeps the panels in slots by type, tracks which are open and switches between the game's front
 * and the platform. StartManager must run first: it fills the slots and subscribes to each panel's
 * open and close events. Requests to open or close go to the panel, whose event then updates
 * _openPanels and the current and previous types, so the list follows what the panels report.
 * UpdatePlatformShown compares that list with _isPlatformOpen and brings the front, the backdrop
 * and the platform callbacks into line.
 */
#include "platform/ui/PanelManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "platform/account/UserAccountData.h"
#include "platform/ui/IBalanceRefresh.h"
#include "platform/ui/IPanelFront.h"
#include "platform/ui/ITermsReader.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/widgets/UISettings.h"

namespace kavo {

void PanelManager::StartManager() {
    // A second run would subscribe to the panels again, and their events would arrive twice.
    if (_started)
        return;
    _started = true;
    _isPlatformOpen = false;
    if (_settings != nullptr)
        _settings->BuildInstanceMaterials();
    _openPanels.clear();
    _orderedPanels.fill(nullptr);
    for (Panel* panel : _panels) {
        if (panel == nullptr)
            continue;
        panel->Initialize(this, _settings, _popUpManager);
        // A type beyond the slot array leaves its panel without a slot: it is initialised, but
        // Slot cannot find it. Of two panels with one type, the later takes the slot.
        const auto slot = static_cast<size_t>(panel->PanelType());
        if (slot < _orderedPanels.size())
            _orderedPanels[slot] = panel;
        // The backdrop follows the panels; it is never one of them.
        if (panel->PanelType() == PanelTypes::Background)
            continue;
        panel->OnPanelOpen.Subscribe(
            [this](Panel* p, TransitionTypes type) { OnPanelOpened(p, type); });
        panel->OnPanelClose.Subscribe(
            [this](Panel* p, TransitionTypes type) { OnPanelClosed(p, type); });
    }
    if (_userData != nullptr && _userData->IsFirstLaunch() &&
        !StartRoutine(OpenHowItWorksNextFrame()))
        OpenPanel(PanelTypes::HowItWorks, TransitionTypes::Left);
}

engine::Routine PanelManager::OpenHowItWorksNextFrame() {
    // The panel slides in from off screen, so the game's first frame would not show it: it
    // opens in the second, and the first is on screen without laying out the panel's texts.
    co_await engine::NextFrame();
    // A panel the player opened meanwhile comes first.
    if (_openPanels.empty())
        OpenPanel(PanelTypes::HowItWorks, TransitionTypes::Left);
}

Panel* PanelManager::Slot(PanelTypes type) const {
    const auto slot = static_cast<size_t>(type);
    return slot < _orderedPanels.size() ? _orderedPanels[slot] : nullptr;
}

void PanelManager::OpenPanel(PanelTypes panelToOpen, TransitionTypes transitionType) {
    if (Panel* panel = Slot(panelToOpen))
        panel->Open(transitionType);
}

void PanelManager::ClosePanel(PanelTypes panelToClose, TransitionTypes transitionType) {
    if (Panel* panel = Slot(panelToClose))
        panel->Close(transitionType);
}

// Both panels are looked up before either changes, because the open event overwrites
// _currentPanelType. With Login previous and Register current, the two events leave Register
// previous and Login current, so a second call goes back.
void PanelManager::OpenPreviousPanelCloseCurrent(TransitionTypes transitionType) {
    Panel* previous = Slot(_previousPanelType);
    Panel* current = Slot(_currentPanelType);
    if (previous == nullptr || current == nullptr)
        return;
    previous->Open(transitionType);
    current->Close(transitionType);
}

void PanelManager::CloseAllPanels(TransitionTypes transitionType) {
    // With two panels open, say the last reports its closing and OnPanelClosed erases it. If the
    // remaining one reports nothing, the size stays 1 and it is popped here, so the loop still
    // ends.
    while (!_openPanels.empty()) {
        Panel* last = _openPanels.back();
        const size_t before = _openPanels.size();
        last->Close(transitionType);
        // A panel that did not report its closing must not hold the loop.
        if (_openPanels.size() == before && !_openPanels.empty() && _openPanels.back() == last)
            _openPanels.pop_back();
    }
}

bool PanelManager::IsPanelOpen(PanelTypes panelType) const {
    return std::any_of(_openPanels.begin(), _openPanels.end(),
                       [panelType](const Panel* p) { return p->PanelType() == panelType; });
}

// Goes through the steps before the balance in order and opens the first one unfinished. A player
// who has seen how it works but has no valid account gets Login if an e-mail is on record,
// otherwise Register. With the account and terms in order but HasDBData false, no panel opens.
void PanelManager::OpenPlatformFromFront() {
    if (_userData == nullptr)
        return;
    // A build without the how-it-works panel goes straight on to signing up.
    if (!_userData->SawHowItWorks() && Slot(PanelTypes::HowItWorks) != nullptr) {
        OpenPanel(PanelTypes::HowItWorks, TransitionTypes::Left);
    } else if (!_userData->AccountIsValid()) {
        OpenPanel(_userData->GetLastUsedEmail().empty() ? PanelTypes::Register : PanelTypes::Login,
                  TransitionTypes::Left);
    } else if (!_userData->HasAgreedToTerms()) {
        OpenPanel(PanelTypes::AcceptTerms, TransitionTypes::Immediate);
    } else if (_userData->HasDBData() && Slot(PanelTypes::Balance) != nullptr) {
        OpenPanel(PanelTypes::Balance, TransitionTypes::Left);
    }
}

// Closing AcceptTerms before opening Terms leaves AcceptTerms as the previous panel, so
// OpenPreviousPanelCloseCurrent can return to it.
void PanelManager::ShowTermsFromAccept(TermTypes termType) {
    ClosePanel(PanelTypes::AcceptTerms, TransitionTypes::Left);
    OpenPanel(PanelTypes::Terms, TransitionTypes::Left);
    if (_panelTerms != nullptr)
        _panelTerms->SelectTerm(termType);
}

// Each filled slot is told, closed panels and the backdrop included, so a panel opened while the
// pop-up shows has already had the news.
void PanelManager::OnPopUpOpen() {
    for (Panel* panel : _orderedPanels) {
        if (panel != nullptr)
            panel->SetIsAnyPopUpOpen(true);
    }
}

void PanelManager::OnPopUpClose() {
    for (Panel* panel : _orderedPanels) {
        if (panel != nullptr)
            panel->SetIsAnyPopUpOpen(false);
    }
}

// Refreshes only what is showing; UpdateFront, by contrast, updates the front even while it is
// hidden.
void PanelManager::UpdateUIWithNewNumbers() {
    if (FrontActive())
        _panelFront->UpdateNumbers();
    Panel* balance = Slot(PanelTypes::Balance);
    if (_panelBalance != nullptr && balance != nullptr && balance->gameObject().activeInHierarchy())
        _panelBalance->UpdateNumbersAndTransactions();
}

void PanelManager::UpdateFront() {
    if (_panelFront != nullptr)
        _panelFront->UpdateNumbers();
}

void PanelManager::ShowPlatformPauseButton() {
    if (_panelFront != nullptr)
        _panelFront->ShowPauseButton();
}

void PanelManager::HidePlatformPauseButton() {
    if (_panelFront != nullptr)
        _panelFront->HidePauseButton();
}

void PanelManager::SetPlatformButtonColor(engine::Color color) {
    if (_panelFront != nullptr)
        _panelFront->SetPlatformButtonColor(color);
}

void PanelManager::ShowGameFrontAndUpgradePopUp() {
    CloseAllPanels(TransitionTypes::Right);
    if (_popUpManager != nullptr)
        _popUpManager->ShowUpgradePopUp();
}

void PanelManager::Logout(PanelTypes destPanel) {
    if (IsPanelOpen(PanelTypes::Login))
        return;
    // While the front shows, its numbers are refreshed and destPanel is ignored.
    if (FrontActive()) {
        _panelFront->UpdateNumbers();
    } else if (destPanel == PanelTypes::None) {
        CloseAllPanels(TransitionTypes::Right);
    } else {
        CloseAllPanels(TransitionTypes::Left);
        OpenPanel(destPanel, TransitionTypes::Left);
    }
}

void PanelManager::OnPanelOpened(Panel* panel, TransitionTypes type) {
    // A panel that reports opening twice stays in the list once, at its first position.
    if (std::find(_openPanels.begin(), _openPanels.end(), panel) == _openPanels.end())
        _openPanels.push_back(panel);
    _currentPanelType = panel->PanelType();
    _previousPanelTransitionOpen = type;
}

void PanelManager::OnPanelClosed(Panel* panel, TransitionTypes type) {
    std::erase(_openPanels, panel);
    _previousPanelType = panel->PanelType();
    _previousPanelTransitionClose = type;
}

bool PanelManager::FrontActive() const {
    return _panelFront != nullptr && _panelFront->FrontObject().activeSelf();
}

void PanelManager::SetFrontActive(bool active) {
    if (_panelFront != nullptr)
        _panelFront->FrontObject().SetActive(active);
}

// Works on the state found at each call: if one panel closes and another opens between two calls,
// the list is not empty at either, and the platform and its backdrop stay up.
void PanelManager::UpdatePlatformShown() {
    const bool panelsOpen = !_openPanels.empty();
    // Without a pop-up manager there is no forced-update pop-up to keep the platform open.
    const bool upgradeOpen = _popUpManager != nullptr && _popUpManager->UpgradePopUpOpen();
    Panel* background = Slot(PanelTypes::Background);
    if (!_isPlatformOpen && (panelsOpen || upgradeOpen)) {
        if (_onPlatformOpened)
            _onPlatformOpened();
        _isPlatformOpen = true;
        SetFrontActive(false);
        if (panelsOpen && background != nullptr && !background->IsOpen())
            background->Open(_previousPanelTransitionOpen);
    } else if (_isPlatformOpen && !panelsOpen) {
        // While the upgrade pop-up is open the platform stays open without panels: the backdrop
        // closes now, and a later call, with the pop-up gone, clears the flag and shows the front
        // again.
        if (!upgradeOpen) {
            if (_onPlatformClosed)
                _onPlatformClosed();
            _isPlatformOpen = false;
            SetFrontActive(true);
        }
        if (background != nullptr && background->IsOpen())
            background->Close(_previousPanelTransitionClose);
    } else if (_isPlatformOpen && panelsOpen && background != nullptr && !background->IsOpen()) {
        // Panels opened again behind the forced-update pop-up: the backdrop comes back.
        background->Open(_previousPanelTransitionOpen);
    }
}

}  // namespace kavo

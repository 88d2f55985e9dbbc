/*
 * Files the scene's pop-ups by class, opens them on request and tracks which are shown.
 * StartManager must run first, since it fills the slots that every opening looks up and subscribes
 * to the pop-ups' open and close events. An opening finds the slot, shows the pop-up and, where it
 * has contents to set, fills them afterwards. The events then come back through OnOpened and
 * OnClosed, which keep the shared list and tell the panel manager when to block or release.
 */
#include "platform/ui/PopUpManager.h"

#include <algorithm>

#include "platform/ui/IUIAnalytics.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/PopUp.h"
#include "platform/ui/PopUpConfirmAddress.h"
#include "platform/ui/PopUpOneButton.h"
#include "platform/ui/PopUpTwoButton.h"
#include "platform/ui/PopUpUpdateApp.h"

namespace kavo {

void PopUpManager::StartManager() {
    // A second run would subscribe again, and each closing would then be recorded twice.
    if (_started)
        return;
    _started = true;
    _openPopUps.clear();
    _orderedPopUps.fill(nullptr);
    for (PopUp* popUp : _popUps) {
        if (popUp == nullptr)
            continue;
        popUp->Initialize(this);
        const auto slot = static_cast<size_t>(popUp->PopUpType());
        // The range check keeps an unknown type out of the array. If two pop-ups report the same
        // type the later one takes the slot, but both stay subscribed and count as shown when they
        // open.
        if (slot < _orderedPopUps.size())
            _orderedPopUps[slot] = popUp;
        popUp->OnPopUpOpen.Subscribe([this](PopUp* p) { OnOpened(p); });
        popUp->OnPopUpClose.Subscribe([this](PopUp* p) { OnClosed(p); });
    }
}

PopUp* PopUpManager::Slot(PopUpTypes type) const {
    const auto slot = static_cast<size_t>(type);
    return slot < _orderedPopUps.size() ? _orderedPopUps[slot] : nullptr;
}

PopUpOneButton* PopUpManager::OneButton() const {
    // Gives null both for an empty slot and for a pop-up of another class, so callers need a
    // single check.
    return dynamic_cast<PopUpOneButton*>(Slot(PopUpTypes::OneButton));
}

PopUpTwoButton* PopUpManager::TwoButton() const {
    return dynamic_cast<PopUpTwoButton*>(Slot(PopUpTypes::TwoButton));
}

void PopUpManager::RecordOpen(const PopUp& popUp) {
    if (_analytics != nullptr)
        _analytics->RecordOpenPopUp(popUp.PopUpEventName());
}

void PopUpManager::OpenPopUp(PopUpTypes popUpType) {
    PopUp* popUp = Slot(popUpType);
    if (popUp == nullptr)
        return;
    RecordOpen(*popUp);
    popUp->Open();
}

void PopUpManager::OpenPopUpOneButton(POPUP_TYPE popupType, TextCallback callbackBtn1) {
    PopUpOneButton* popUp = OneButton();
    if (popUp == nullptr)
        return;
    // Showing comes first because the pop-up clears its texts in OnEnable; filled before that, the
    // message would be wiped. The recording comes last because the event name is taken from the
    // kind that the second Open sets: for NO_INTERNET it is "no_internet", while an earlier call
    // would report the previous kind.
    popUp->Open();
    popUp->Open(popupType, std::move(callbackBtn1));
    RecordOpen(*popUp);
}

void PopUpManager::OpenPopUpOneButton(POPUP_TYPE popupType, std::string_view messageLocalizeTerm,
                                      const std::vector<std::string>& subStrings,
                                      std::string_view okBtnLocalizeTerm,
                                      TextCallback callbackBtn1) {
    PopUpOneButton* popUp = OneButton();
    if (popUp == nullptr)
        return;
    popUp->Open();
    popUp->Open(popupType, messageLocalizeTerm, subStrings, okBtnLocalizeTerm,
                std::move(callbackBtn1));
    RecordOpen(*popUp);
}

void PopUpManager::OpenPopUpOneButton(POPUP_TYPE popupType, std::string_view messageStr,
                                      std::string_view okBtnLocalizeTerm,
                                      TextCallback callbackBtn1) {
    PopUpOneButton* popUp = OneButton();
    if (popUp == nullptr)
        return;
    popUp->Open();
    // The view is copied into a string because the pop-up takes this text by value. The pop-up
    // stores NONE as its kind, so the opening is recorded under the general name and not under
    // `popupType`.
    popUp->Open(popupType, std::string(messageStr), okBtnLocalizeTerm, std::move(callbackBtn1));
    RecordOpen(*popUp);
}

void PopUpManager::OpenPopUpTwoButton(POPUP_TYPE popupType, std::string_view messageLocalizeTerm,
                                      std::string_view okBtnLocalizeTerm, TextCallback callbackBtn1,
                                      TextCallback callbackBtn2) {
    // The empty list means no placeholders are filled in the message.
    OpenPopUpTwoButton(popupType, messageLocalizeTerm, {}, okBtnLocalizeTerm,
                       std::move(callbackBtn1), std::move(callbackBtn2));
}

void PopUpManager::OpenPopUpTwoButton(POPUP_TYPE popupType, std::string_view messageLocalizeTerm,
                                      const std::vector<std::string>& subStrings,
                                      std::string_view okBtnLocalizeTerm, TextCallback callbackBtn1,
                                      TextCallback callbackBtn2) {
    PopUpTwoButton* popUp = TwoButton();
    if (popUp == nullptr)
        return;
    // Shown, filled, then recorded, as for the one-button form, so that the event carries the new
    // kind.
    popUp->Open();
    popUp->Open(popupType, messageLocalizeTerm, subStrings, okBtnLocalizeTerm,
                std::move(callbackBtn1), std::move(callbackBtn2));
    RecordOpen(*popUp);
}

void PopUpManager::OpenPopUpConfirmWithdrawAddress(std::string_view address,
                                                   std::string_view messageLocalizeTerm,
                                                   std::function<void()> callback) {
    auto* popUp = dynamic_cast<PopUpConfirmAddress*>(Slot(PopUpTypes::ConfirmAddress));
    if (popUp == nullptr)
        return;
    popUp->Open();
    popUp->SetInfo(std::string(address), messageLocalizeTerm, std::move(callback));
    RecordOpen(*popUp);
}

void PopUpManager::ShowUpgradePopUp() {
    if (PopUp* popUp = Slot(PopUpTypes::UpdateApp))
        popUp->Open();
}

bool PopUpManager::UpgradePopUpOpen() const {
    const PopUp* popUp = Slot(PopUpTypes::UpdateApp);
    return popUp != nullptr && popUp->IsOpen();
}

void PopUpManager::OnOpened(PopUp* popUp) {
    // A repeated request for a shown pop-up keeps one entry, so one closing releases it.
    if (std::find(_openPopUps.begin(), _openPopUps.end(), popUp) == _openPopUps.end())
        _openPopUps.push_back(popUp);
    // Told at every opening, also a repeated one, unlike the closing call, which waits for the
    // list to be empty.
    if (_panelManager != nullptr)
        _panelManager->OnPopUpOpen();
}

void PopUpManager::OnClosed(PopUp* popUp) {
    if (_analytics != nullptr)
        _analytics->RecordClosedPopUp(popUp->PopUpEventName());
    // Erased before the test, so the last closing sees an empty list. With a message over the
    // deletion pop-up the list holds two entries: closing the message leaves one and the panels
    // stay blocked, closing the other leaves none and releases them.
    std::erase(_openPopUps, popUp);
    if (_openPopUps.empty() && _panelManager != nullptr)
        _panelManager->OnPopUpClose();
}

}  // namespace kavo

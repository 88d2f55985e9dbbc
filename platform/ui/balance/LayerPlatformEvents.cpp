/*
 * Turns a pop-up described by a flow's model into one call on the panel's pop-up manager, and
 * drops it when there is no manager.
 */
#include "platform/ui/balance/LayerPlatformEvents.h"

#include <string>
#include <string_view>

#include "platform/ui/PopUpManager.h"
#include "platform/ui/balance/PanelBalance.h"

namespace kavo {

void LayerPlatformEvents::ShowPopUp(const MoneyPopUp& m, std::function<void()> onButton) {
    PopUpManager* pm = _panel.PopUps();
    if (pm == nullptr)
        return;
    auto cb = [onButton = std::move(onButton)](const std::string&) {
        if (onButton)
            onButton();
    };
    const std::string button = m.buttonTerm.empty() ? "ok_btn" : m.buttonTerm;
    // Finished text wins over a term, and its string_view type sets it apart from a term, which
    // travels with its substitutions.
    if (!m.translatedMessage.empty())
        pm->OpenPopUpOneButton(m.type, std::string_view(m.translatedMessage), button, cb);
    else if (!m.messageTerm.empty())
        pm->OpenPopUpOneButton(m.type, m.messageTerm, m.substitutions, button, cb);
    else
        pm->OpenPopUpOneButton(m.type, cb);
}

}  // namespace kavo

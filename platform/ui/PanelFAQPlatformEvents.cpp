/*
 * Routes the question screen's buttons: the rows go back to the panel by index, and back leads to
 * the main menu.
 */
#include "platform/ui/PanelFAQPlatformEvents.h"

#include "platform/ui/PanelFAQ.h"
#include "platform/ui/PanelManager.h"

namespace kavo {

void PanelFAQPlatformEvents::Start() {
    const PanelFAQ::View& v = _panel.GetView();
    _panel.Bind(*v.back, [this] { ButtonPressedBack(); });
    for (size_t i = 0; i < v.questions.size(); ++i) {
        _panel.Bind(*v.questions[i], [this, i] { _panel.ButtonPressedQuestion(i); });
        _panel.Bind(*v.answers[i], [this, i] { _panel.ButtonPressedAnswer(i); });
    }
}

void PanelFAQPlatformEvents::ButtonPressedBack() {
    // Without a menu to show, the questions stay open, so the player is not left without a panel.
    if (_panelManager == nullptr || _panelManager->Slot(PanelTypes::MainMenu) == nullptr)
        return;
    _panelManager->ClosePanel(PanelTypes::FAQ, TransitionTypes::Right);
    _panelManager->OpenPanel(PanelTypes::MainMenu, TransitionTypes::Right);
}

}  // namespace kavo

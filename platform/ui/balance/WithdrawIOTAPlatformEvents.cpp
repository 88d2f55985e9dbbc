/*
 * Feeds the IOTA drawer's two typed fields into the shared withdrawal flow: the base class decides
 * when a press may run and acts on its result, and Press() here only hands the texts to the model.
 */
#include "platform/ui/balance/WithdrawIOTAPlatformEvents.h"

#include "engine/ui/InputField.h"
#include "platform/ui/balance/ContentWithdrawIOTA.h"
#include "platform/ui/balance/PanelBalance.h"

namespace kavo {

WithdrawIOTAPlatformEvents::WithdrawIOTAPlatformEvents(PanelBalance& panel,
                                                       ContentWithdrawIOTA& content,
                                                       WithdrawModel::Links links)
    : WithdrawPlatformEvents(panel, content, std::move(links)), _contentWithdrawIOTA(content) {}

void WithdrawIOTAPlatformEvents::ButtonPressedQuestion() {
    _panel.ButtonPressedQuestion();
}

WithdrawModel::PressResult WithdrawIOTAPlatformEvents::Press() {
    const ContentWithdraw::View& v = _contentWithdrawIOTA.GetView();
    // Either field may be missing from the view, so each pointer is checked before its text is
    // read.
    return Model().PressWithdrawIOTA(v.amount != nullptr ? v.amount->text() : "",
                                     v.address != nullptr ? v.address->text() : "");
}

}  // namespace kavo

/*
 * Connects the reader's buttons once at start: back uses the inherited action, while the tabs call
 * SetType on the panel directly, without a panel change.
 */
#include "platform/ui/PanelTermsPlatformEvents.h"

#include "platform/ui/PanelTerms.h"

namespace kavo {

void PanelTermsPlatformEvents::Start() {
    const PanelTerms::View& v = _panelTerms.GetView();
    if (v.back != nullptr)
        _panelTerms.Bind(*v.back, [this] { ButtonPressedBack(); });
    if (v.tabTerms != nullptr)
        _panelTerms.Bind(*v.tabTerms, [this] { _panelTerms.SetType(TermTypes::TermsOfUse); });
    if (v.tabPrivacy != nullptr)
        _panelTerms.Bind(*v.tabPrivacy, [this] { _panelTerms.SetType(TermTypes::PrivacyPolicy); });
}

}  // namespace kavo

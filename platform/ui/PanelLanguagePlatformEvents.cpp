/*
 * Connects the language rows to the account data: Start binds each button with its index and code,
 * and SwitchLanguageTo stores the pair, then refreshes the marks.
 */
#include "platform/ui/PanelLanguagePlatformEvents.h"

#include "platform/account/UserAccountData.h"
#include "platform/ui/PanelLanguage.h"

namespace kavo {

void PanelLanguagePlatformEvents::Start() {
    const PanelLanguage::View& v = _panel.GetView();
    _panel.Bind(*v.back, [this] { ButtonPressedBack(); });
    for (size_t i = 0; i < v.languages.size(); ++i) {
        const std::string_view code = PanelLanguage::kLanguages[i].code;
        _panel.BindAlways(*v.languages[i],
                          [this, i, code] { SwitchLanguageTo(static_cast<int>(i), code); });
    }
}

void PanelLanguagePlatformEvents::SwitchLanguageTo(int index, std::string_view code) {
    if (_userData == nullptr || code.empty())
        return;
    // The callback keeps its own string, so the code stays valid for it after the caller's view is
    // gone.
    const std::string chosen(code);
    _userData->SetNewLanguageChoice(index, chosen, [this, chosen] {
        if (_tellGame)
            _tellGame(chosen);
    });
    _panel.UpdateButtons();
}

}  // namespace kavo

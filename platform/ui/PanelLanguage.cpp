/*
 * Builds the rows of the language choice and keeps their marks in step with the account data.
 * Build creates a button and a ButtonMenu for each kLanguages entry at the same array position, so
 * a single index links the row, its language code and the stored choice. Open and the handler's
 * SwitchLanguageTo both go through UpdateButtons, which reads the stored index afresh.
 */
#include "platform/ui/PanelLanguage.h"

#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIBuilder.h"
#include "platform/account/UserAccountData.h"
#include "platform/ui/PanelKit.h"
#include "platform/ui/widgets/ButtonMenu.h"

namespace kavo {

namespace {
constexpr const char* kIconLanguage = "\xee\xa2\x94";  // U+E894 language
}  // namespace

PanelLanguage& PanelLanguage::Build(PanelKit& k, const UISettings& settings,
                                    UserAccountData* userData) {
    auto [panel, body, header] =
        k.MakePanel<PanelLanguage>("PanelLanguage", {.titleTerm = "language_title"}, userData);
    View& v = panel._view;
    v.back = &k.BackButton(header);
    auto [scroll, content] = k.ScrollColumn(body);
    v.scroll = &scroll;
    for (size_t i = 0; i < kLanguages.size(); ++i) {
        engine::Button& b =
            k.ui().Button(content, {.term = kLanguages[i].term, .icon = kIconLanguage});
        v.languages[i] = &b;
        v.menu[i] = &b.gameObject().AddComponent<ButtonMenu>(settings, nullptr,
                                                             engine::UIBuilder::ButtonLabel(b));
    }
    return panel;
}

void PanelLanguage::Open(TransitionTypes type) {
    Panel::Open(type);
    UpdateButtons();
    _view.scroll->SetVerticalNormalizedPosition(1);
}

void PanelLanguage::UpdateButtons() {
    if (_userData == nullptr)
        return;
    const int chosen = _userData->UserLanguageIndex();
    // Stored index 2 marks only the "en" row; an index outside 0 to 11 marks none.
    for (size_t i = 0; i < _view.menu.size(); ++i)
        _view.menu[i]->SetButtonAsChosen(static_cast<int>(i) == chosen);
}

}  // namespace kavo

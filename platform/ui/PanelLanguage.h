#pragma once

#include <array>
#include <string_view>

#include "platform/ui/Panel.h"

namespace engine {
class Button;
class ScrollRect;
}  // namespace engine

namespace kavo {

class ButtonMenu;
class PanelKit;
class UserAccountData;
struct UISettings;

// The language choice: one menu row per language, in the order of kLanguages, so that the
// row at position i is the language stored as index i. Opening it marks the stored language
// and scrolls to the top.
class PanelLanguage : public Panel {
  public:
    // The languages in the order of their stored index, each with the term of its row.
    struct Language {
        std::string_view code;
        const char* term;
    };
    static constexpr std::array<Language, 12> kLanguages = {{
        {"zh-CN", "lang_zh_cn"},
        {"zh-TW", "lang_zh_tw"},
        {"en", "lang_en"},
        {"fr", "lang_fr"},
        {"de-DE", "lang_de"},
        {"it-IT", "lang_it"},
        {"ja", "lang_ja"},
        {"ko", "lang_ko"},
        {"pt", "lang_pt"},
        {"ru", "lang_ru"},
        {"es", "lang_es"},
        {"th", "lang_th"},
    }};

    // The handles the panel, its handler and the test loop share.
    struct View {
        engine::Button* back = nullptr;
        engine::ScrollRect* scroll = nullptr;
        std::array<engine::Button*, kLanguages.size()> languages{};
        std::array<ButtonMenu*, kLanguages.size()> menu{};
    };

    // `userData` (null: no row is marked) must outlive the panel.
    explicit PanelLanguage(UserAccountData* userData) : _userData(userData) {}
    PanelTypes PanelType() const override { return PanelTypes::Language; }

    static PanelLanguage& Build(PanelKit& k, const UISettings& settings, UserAccountData* userData);
    const View& GetView() const { return _view; }

    void Open(TransitionTypes type) override;
    // Marks the row of the stored language as chosen and every other row as not chosen.
    void UpdateButtons();

  private:
    View _view;
    UserAccountData* _userData;
};

}  // namespace kavo

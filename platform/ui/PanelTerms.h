#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/facade/TermTypes.h"
#include "platform/ui/ITermsReader.h"
#include "platform/ui/Panel.h"

namespace engine {
class Button;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace kavo {

class ButtonTerms;
class PanelKit;

// The reader of the terms of use and the privacy policy, one tab each. A document is shown
// as labels of a little over CHARACTER_INTERVAL characters each, cut at line ends, so no
// single label grows past what a texture can hold. The documents are read for the current
// language each time the panel opens in a language it has not shown yet.
class PanelTerms : public Panel, public ITermsReader {
  public:
    static constexpr size_t CHARACTER_INTERVAL = 15000;

    // One document as the reader shows it: its title and its text.
    struct Document {
        std::string title;
        std::string text;
    };
    // The documents for a language code; an unreadable one comes back empty.
    using DocumentSource = std::function<Document(TermTypes termType, std::string_view language)>;
    // The current language code.
    using LanguageSource = std::function<std::string()>;

    // The handles the panel, its handler and the test loop share.
    struct View {
        engine::Button* back = nullptr;
        engine::Button* tabTerms = nullptr;
        engine::Button* tabPrivacy = nullptr;
        ButtonTerms* buttonTermsTOU = nullptr;
        ButtonTerms* buttonTermsPP = nullptr;
        engine::ScrollRect* scrollRect = nullptr;
        engine::RectTransform* content = nullptr;
        engine::Text* textTemplate = nullptr;
    };

    static PanelTerms& Build(PanelKit& k);
    PanelTypes PanelType() const override { return PanelTypes::Terms; }
    const View& GetView() const { return _view; }
    void SetDocumentSource(DocumentSource documents, LanguageSource language) {
        _documents = std::move(documents);
        _language = std::move(language);
    }

    // Hands the settings to the tabs, builds the texts and selects the terms of use.
    void Initialize(PanelManager* panelManager, const UISettings* settings,
                    PopUpManager* popUpManager) override;
    void Open(TransitionTypes type) override;
    void CloseComplete() override;

    // Selects a tab, shows only that document's labels and scrolls to the top.
    void SetType(TermTypes termType);
    void SelectTerm(TermTypes termType) override { SetType(termType); }
    TermTypes CurrentType() const { return _current; }

    // The texts of one document's labels: `text` cut after the first line end at which the
    // running count of characters (line ends not counted) passes `interval`, and after the
    // last line. Every line keeps its "\n"; empty lines are kept.
    static std::vector<std::string> SplitIntoChunks(std::string_view text, size_t interval);

    const std::vector<engine::Text*>& TermsLabels() const { return _textsTerms; }
    const std::vector<engine::Text*>& PrivacyLabels() const { return _textsPrivacy; }

  private:
    void BuildTexts();
    void BuildDocument(TermTypes type, std::vector<engine::Text*>& labels);
    engine::Text& NewLabel(const std::string& text, bool heading);

    View _view;
    DocumentSource _documents;
    LanguageSource _language;
    std::string _builtLanguage;
    bool _built = false;
    TermTypes _current = TermTypes::TermsOfUse;
    std::vector<engine::Text*> _textsTerms;
    std::vector<engine::Text*> _textsPrivacy;
};

}  // namespace kavo

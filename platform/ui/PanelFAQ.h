#pragma once

#include <array>
#include <vector>

#include "platform/ui/Panel.h"

namespace engine {
class Button;
class GameObject;
class ScrollRect;
}  // namespace engine

namespace kavo {

class ButtonMenu;
class PanelKit;
struct UISettings;

// Questions and answers. Each question stands as a collapsed row; tapping it shows its
// answer row in its place (the question again, with the answer below), and tapping that
// folds it back. Opening the panel folds every answer and scrolls to the top.
class PanelFAQ : public Panel {
  public:
    // The questions in the order they stand, each a question term and its answer's term.
    struct Entry {
        const char* question;
        const char* answer;
    };
    static constexpr std::array<Entry, 10> kEntries = {{
        {"faq_q_earn", "faq_a_earn"},
        {"faq_q_pot", "faq_a_pot"},
        {"faq_q_convert", "faq_a_convert"},
        {"faq_q_rate", "faq_a_rate"},
        {"faq_q_withdraw", "faq_a_withdraw"},
        {"faq_q_wallet", "faq_a_wallet"},
        {"faq_q_streak", "faq_a_streak"},
        {"faq_q_referral", "faq_a_referral"},
        {"faq_q_verify", "faq_a_verify"},
        {"faq_q_delete", "faq_a_delete"},
    }};

    // The handles the panel, its handler and the test loop share. Entry i of the three lists
    // belongs to question i.
    struct View {
        engine::Button* back = nullptr;
        engine::ScrollRect* scroll = nullptr;
        std::vector<engine::Button*> questions;  // the collapsed rows
        std::vector<engine::Button*> answers;    // the fold button of each expanded row
        std::vector<engine::GameObject*> answerRows;
        std::vector<ButtonMenu*> buttonsMenu;  // the marks of the question rows
    };

    PanelTypes PanelType() const override { return PanelTypes::FAQ; }

    static PanelFAQ& Build(PanelKit& k, const UISettings& settings);
    const View& GetView() const { return _view; }

    void Open(TransitionTypes type) override;
    // Shows the answer of question `index` in place of its row; an index outside the list
    // does nothing.
    void ButtonPressedQuestion(size_t index);
    // Folds the answer of question `index` back into its row.
    void ButtonPressedAnswer(size_t index);

  private:
    View _view;
};

}  // namespace kavo

/*
 * Builds the question list and switches each entry between two rows, one collapsed and one with
 * the answer. Both rows are made up front, and folding only changes which of the two is active.
 * Build fills the view's lists in step, one element per entry, so an index means the same question
 * in each of them; Open and the two press methods rely on that.
 */
#include "platform/ui/PanelFAQ.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIBuilder.h"
#include "platform/ui/PanelKit.h"
#include "platform/ui/widgets/ButtonMenu.h"

namespace kavo {

namespace {
constexpr const char* kIconExpand = "\xee\x97\x8f";    // U+E5CF expand_more
constexpr const char* kIconCollapse = "\xee\x97\x8e";  // U+E5CE expand_less
// Two lines of a long question (German, Russian) fit a row this high.
constexpr float kQuestionHeight = 190;
}  // namespace

PanelFAQ& PanelFAQ::Build(PanelKit& k, const UISettings& settings) {
    auto [panel, body, header] = k.MakePanel<PanelFAQ>("PanelFAQ", {.titleTerm = "faq_title"});
    View& v = panel._view;
    v.back = &k.BackButton(header);
    auto [scroll, content] = k.ScrollColumn(body);
    v.scroll = &scroll;
    for (const Entry& e : kEntries) {
        engine::Button& q = k.ui().Button(
            content, {.term = e.question, .icon = kIconExpand, .size = {-1, kQuestionHeight}});
        v.questions.push_back(&q);
        v.buttonsMenu.push_back(&q.gameObject().AddComponent<ButtonMenu>(
            settings, nullptr, engine::UIBuilder::ButtonLabel(q)));
        auto& row = k.ui().Card(content, {.name = "Answer", .shadow = false});
        v.answers.push_back(&k.ui().Button(
            row, {.term = e.question, .icon = kIconCollapse, .size = {-1, kQuestionHeight}}));
        k.Body(row, e.answer);
        v.answerRows.push_back(&row.gameObject());
        row.gameObject().SetActive(false);
    }
    return panel;
}

void PanelFAQ::Open(TransitionTypes type) {
    Panel::Open(type);
    // A panel closed with answers unfolded keeps them that way, hence the reset at every open.
    for (size_t i = 0; i < kEntries.size(); ++i) {
        _view.questions[i]->gameObject().SetActive(true);
        _view.answerRows[i]->SetActive(false);
        _view.buttonsMenu[i]->SetButtonAsChosen(false);
    }
    _view.scroll->SetVerticalNormalizedPosition(1);
}

void PanelFAQ::ButtonPressedQuestion(size_t index) {
    // The index is unsigned, so a -1 wraps to a huge value and is rejected here too.
    if (index >= kEntries.size())
        return;
    // Other answers are left alone, so several can stand unfolded at once.
    _view.questions[index]->gameObject().SetActive(false);
    _view.answerRows[index]->SetActive(true);
}

void PanelFAQ::ButtonPressedAnswer(size_t index) {
    if (index >= kEntries.size())
        return;
    _view.questions[index]->gameObject().SetActive(true);
    _view.answerRows[index]->SetActive(false);
    _view.buttonsMenu[index]->SetButtonAsChosen(false);
}

}  // namespace kavo

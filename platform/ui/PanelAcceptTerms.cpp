/*
 * Builds the terms agreement screen and turns taps on its text into link ids. Build lays out the
 * card, the marked-up agreement text and the confirm button, and keeps the last two in the view. A
 * tap on the text goes through OnPointerClick to the callback set with SetOnLinkClicked, and
 * without a callback it has no effect.
 */
#include "platform/ui/PanelAcceptTerms.h"

#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "platform/ui/PanelKit.h"

namespace kavo {

PanelAcceptTerms& PanelAcceptTerms::Build(PanelKit& k) {
    auto [panel, body, header] =
        k.MakePanel<PanelAcceptTerms>("PanelAcceptTerms", {.titleTerm = "accept_terms_title"});
    View& v = panel._view;
    auto& card = k.ui().Card(body);
    auto& art = k.ui().Column(card, {.name = "Art", .expandChildren = false});
    k.ui().Picture(art, {.name = "Brain",
                         .sprite = k.ui().Art("brain.svg"),
                         .size = {240, 240},
                         .preserveAspect = true});
    k.Body(card, "accept_terms_message");
    // The links are marked up in the translation itself, so each language places them in
    // its own word order.
    v.textAgreement = &k.ui().Label(
        card, "accept_terms_agreement",
        {.style = engine::Theme::TextStyle::Body, .shrink = false, .catchesTouches = true});
    v.textAgreement->SetRichText(true);
    k.ui().Column(body, {.name = "Rest", .flexible = 1});
    v.confirm = &k.MainAction(body, "accept_terms_btn");
    return panel;
}

void PanelAcceptTerms::OnPointerClick(engine::PointerEventData& e) {
    // The agreement is a label and not a button, so the blocking rule in Bind does not cover it
    // and is tested here.
    if (IsInteractionBlocked() || _view.textAgreement == nullptr)
        return;
    const std::string link = _view.textAgreement->FindLinkAt(e.position);
    if (!link.empty() && _onLink)
        _onLink(link);
}

}  // namespace kavo

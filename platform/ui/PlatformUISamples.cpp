/*
 * Puts one panel or pop-up on screen by name, fills it with fixed sample values, and lists the
 * names it accepts. Names become enum values through kPanelNames, the pop-up catalogue and
 * PopUpTypesName; the opening itself goes through the two managers in PlatformUIParts, which are
 * used without a null check and so must be set. Both show functions open the backdrop before the
 * sample. Neither closes what an earlier call left open, so a caller that wants one sample at a
 * time calls Clear in between.
 */
#include "platform/ui/PlatformUISamples.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/TermSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRoot.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PanelComingSoon.h"
#include "platform/ui/PanelFAQ.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/PanelReferral.h"
#include "platform/ui/PanelVerifyEmail.h"
#include "platform/ui/PlatformUIPrefab.h"
#include "platform/ui/PopUp.h"
#include "platform/ui/PopUpCatalogue.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/PopUpTypes.h"
#include "platform/ui/Soon.h"
#include "platform/ui/balance/BalanceSamples.h"
#include "platform/ui/balance/PanelBalance.h"
#include "platform/ui/widgets/SlideVertical.h"

namespace kavo {

namespace {

// Indexed by PanelTypes value, so the order must follow the enum: "Balance" at index 7 is read as
// static_cast<PanelTypes>(7). The array size rejects too many names, but one too few compiles and
// leaves an empty name at the end.
constexpr std::array<std::string_view, kPanelTypeCount> kPanelNames{
    "None",  "Background", "Register", "Login",      "VerifyEmail", "AcceptTerms",
    "Terms", "Balance",    "MainMenu", "HowItWorks", "WhatIsIOTA",  "HowToWithdrawIOTA",
    "FAQ",   "Language",   "Sound",    "ComingSoon", "Referral",    "Streaks"};

// A sample wallet address, as long as real ones.
constexpr std::string_view kSampleAddress =
    "iota1qpg4tqh7vj9s0jz2ex3k8m5ylw6n9cxr4d7f2ga0s8hu3ke5tq6lv9wz3xf";

// Kinds the system never raises have nothing to show.
bool Raised(const PopUpKind& k) {
    // NO_INTERNET passes by its plain term and DELETE_ACCOUNT_WARNING by its other term.
    // SYSTEM_MESSAGE has neither, since its text comes from the caller, so it is let through by
    // type. SUCCESS has neither term and is left out.
    return !k.messageTerm.empty() || !k.otherMessageTerm.empty() ||
           k.type == POPUP_TYPE::SYSTEM_MESSAGE;
}

// Does nothing when the backdrop is missing or already open, so the show functions can call it
// every time without opening it twice.
void OpenBackdrop(PlatformUIParts& parts) {
    if (Panel* bg = parts.panelManager->Slot(PanelTypes::Background);
        bg != nullptr && !bg->IsOpen())
        bg->Open(TransitionTypes::Immediate);
}

}  // namespace

std::vector<std::string> PlatformUISamples::PanelNames(const PlatformUIParts& parts) {
    std::vector<std::string> names;
    // Starts at 1 to leave out "None", which is no panel; ShowPanel starts there too, so it treats
    // "None" as an unknown name.
    for (size_t i = 1; i < kPanelNames.size(); ++i) {
        if (parts.panelManager->Slot(static_cast<PanelTypes>(i)) == nullptr)
            continue;
        // The balance panel is listed by its own samples in place of the single name "Balance";
        // ShowPanel recognises those names before it looks at kPanelNames.
        if (static_cast<PanelTypes>(i) == PanelTypes::Balance)
            for (std::string& n : BalanceSamples::Names())
                names.push_back(std::move(n));
        else
            names.emplace_back(kPanelNames[i]);
    }
    return names;
}

std::vector<std::string> PlatformUISamples::PopUpKinds(const PlatformUIParts& parts) {
    std::vector<std::string> kinds;
    for (const PopUpKind& k : PopUpCatalogue::All()) {
        if (Raised(k))
            kinds.emplace_back(k.name);
    }
    // Pop-up classes are listed after the message kinds, and only those with a filled slot, so
    // ShowPopUp does not refuse a listed class as absent from the build.
    for (int i = 0; i < kPopUpClassCount; ++i) {
        if (parts.popUpManager->Slot(static_cast<PopUpTypes>(i)) != nullptr)
            kinds.emplace_back(PopUpTypesName(static_cast<PopUpTypes>(i)));
    }
    return kinds;
}

// Pop-ups go first because the panels are blocked while one is shown. PopUp::Close ignores a
// pop-up that is not open, so each filled slot can be closed without asking.
void PlatformUISamples::Clear(PlatformUIParts& parts) {
    for (int i = 0; i < kPopUpClassCount; ++i) {
        if (PopUp* p = parts.popUpManager->Slot(static_cast<PopUpTypes>(i)); p != nullptr)
            p->Close();
    }
    parts.panelManager->CloseAllPanels(TransitionTypes::Immediate);
    // The backdrop is checked separately, after the other panels, and closed only if it is still
    // open.
    if (Panel* bg = parts.panelManager->Slot(PanelTypes::Background); bg != nullptr && bg->IsOpen())
        bg->Close(TransitionTypes::Immediate);
}

bool PlatformUISamples::ShowPanel(PlatformUIParts& parts, std::string_view name,
                                  std::string& error) {
    // Comes before the name table because one panel has several samples. Without a balance panel
    // the name falls through to the loop below.
    if (BalanceSamples::IsSample(name) && parts.balance != nullptr) {
        OpenBackdrop(parts);
        parts.panelManager->OpenPanel(PanelTypes::Balance, TransitionTypes::Immediate);
        return BalanceSamples::Show(*parts.balance, name);
    }
    for (size_t i = 1; i < kPanelNames.size(); ++i) {
        if (kPanelNames[i] != name)
            continue;
        const auto type = static_cast<PanelTypes>(i);
        if (parts.panelManager->Slot(type) == nullptr) {
            error = "the panel " + std::string(name) + " is not in this build";
            return false;
        }
        OpenBackdrop(parts);
        // OpenBackdrop has already opened the backdrop, so asking the manager for it as well would
        // be a second opening.
        if (type != PanelTypes::Background)
            parts.panelManager->OpenPanel(type, TransitionTypes::Immediate);
        if (type == PanelTypes::VerifyEmail && parts.verifyEmail != nullptr)
            parts.verifyEmail->ShowSampleAddress("player@example.com");
        // Every answer unfolded, so pictures and the layout check see them all.
        if (type == PanelTypes::FAQ && parts.faq != nullptr) {
            for (size_t q = 0; q < PanelFAQ::kEntries.size(); ++q)
                parts.faq->ButtonPressedQuestion(q);
        }
        // The night scene as it stands once the moon has risen.
        if (type == PanelTypes::ComingSoon && parts.comingSoon != nullptr)
            parts.comingSoon->GetView().soon->Finish();
        // A player's own code, with the drawer up for a friend's.
        if (type == PanelTypes::Referral && parts.referral != nullptr) {
            // The sample code and amounts go in after OpenPanel, through the panel's own
            // FormatTokens, so 1500 and 500 appear in the same number format as real counts.
            PanelReferral& r = *parts.referral;
            r.ShowCode("k7m2q9xa");
            r.GetView().tokens->SetArguments({r.FormatTokens(1500)});
            r.GetView().tokensSlide->SetArguments({r.FormatTokens(500)});
            r.GetView().drawer->Open(true);
        }
        return true;
    }
    error = "no panel named \"" + std::string(name) + "\" (a PanelTypes member, such as Sound)";
    return false;
}

bool PlatformUISamples::ShowPopUp(PlatformUIParts& parts, std::string_view kind,
                                  std::string& error) {
    PopUpManager& m = *parts.popUpManager;
    OpenBackdrop(parts);
    // Message kinds are tried before pop-up classes, so a name found in the catalogue never
    // reaches the class loop below.
    if (auto type = PopUpCatalogue::Parse(kind)) {
        const PopUpKind& k = PopUpCatalogue::Of(*type);
        if (k.type == POPUP_TYPE::SYSTEM_MESSAGE) {
            // A server's message arrives translated; the server-error text stands in for it.
            const engine::ITermSource* terms = parts.canvas->Root().TermSource();
            const std::string text =
                terms != nullptr ? terms->TermText("sorry_server_error") : "sorry_server_error";
            m.OpenPopUpOneButton(k.type, std::string_view(text), "ok_btn", nullptr);
            return true;
        }
        // The catalogue row picks the form: without an other term the kind is shown in its plain
        // form, as with NO_INTERNET. UNVERIFIED_WITHDRAW has both terms and is shown in its
        // two-button form.
        if (k.otherMessageTerm.empty()) {
            m.OpenPopUpOneButton(k.type, nullptr);
        } else if (k.type == POPUP_TYPE::DELETE_ACCOUNT_WARNING) {
            m.OpenPopUpTwoButton(k.type, k.otherMessageTerm, "yes_btn", nullptr, nullptr);
        } else if (k.type == POPUP_TYPE::UNVERIFIED_WITHDRAW) {
            m.OpenPopUpTwoButton(k.type, k.otherMessageTerm, "ok_btn", nullptr, nullptr);
        } else {
            // Reached by the two IOTA withdrawal kinds, whose other term is passed with an amount;
            // "1,250" is the sample amount.
            m.OpenPopUpOneButton(k.type, k.otherMessageTerm, {"1,250"}, "ok_btn", nullptr);
        }
        return true;
    }
    for (int i = 0; i < kPopUpClassCount; ++i) {
        const auto type = static_cast<PopUpTypes>(i);
        if (PopUpTypesName(type) != kind)
            continue;
        if (m.Slot(type) == nullptr) {
            error = "the pop-up " + std::string(kind) + " is not in this build";
            return false;
        }
        // Classes that need content get a typical request, while the default case opens the rest
        // as they stand. The callbacks are null, so pressing a button in these samples starts no
        // account or payout action.
        switch (type) {
            case PopUpTypes::OneButton:
                m.OpenPopUpOneButton(POPUP_TYPE::NO_INTERNET, nullptr);
                break;
            case PopUpTypes::TwoButton:
                m.OpenPopUpTwoButton(POPUP_TYPE::DELETE_ACCOUNT_WARNING,
                                     "delete_account_pop_warning", "yes_btn", nullptr, nullptr);
                break;
            case PopUpTypes::ConfirmAddress:
                m.OpenPopUpConfirmWithdrawAddress(kSampleAddress, "confirm_iota_address", nullptr);
                break;
            case PopUpTypes::UpdateApp:
                m.ShowUpgradePopUp();
                break;
            default:
                m.OpenPopUp(type);
                break;
        }
        return true;
    }
    error =
        "no pop-up named \"" + std::string(kind) +
        "\" (a POPUP_TYPE member such as NO_INTERNET, or a PopUpTypes member such as UpdateApp)";
    return false;
}

}  // namespace kavo

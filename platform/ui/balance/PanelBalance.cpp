/*
 * Builds the balance panel in code and runs it: balances, currency tabs, the transaction list, a
 * bottom drawer for converting and withdrawing, and the receipts over them. Build makes the
 * widgets, links the models and binds the buttons; Initialize then passes on the managers and
 * settings, and OnEnable brings currency, numbers and rows up to date. Two choices steer the
 * drawer: the content type picks convert or withdraw, and the currency picks the IOTA or the cash
 * half of withdraw. Account, balance manager and language come from one set of links, so a change
 * of user or product has to go through Relink to reach the contents.
 */
#include "platform/ui/balance/PanelBalance.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "platform/account/UserAccountData.h"
#include "platform/economy/BalanceDataManager.h"
#include "platform/economy/MoneyText.h"
#include "platform/ui/IUIAnalytics.h"
#include "platform/ui/PanelKit.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/balance/ButtonRefresh.h"
#include "platform/ui/balance/ContentConvertNow.h"
#include "platform/ui/balance/ContentWithdrawIOTA.h"
#include "platform/ui/balance/ContentWithdrawUSD.h"
#include "platform/ui/balance/LayerConfirmWithdraw.h"
#include "platform/ui/balance/LayerConfirmedConvertNow.h"
#include "platform/ui/balance/LayerConfirmedWithdrawIOTA.h"
#include "platform/ui/balance/LayerConfirmedWithdrawUSD.h"
#include "platform/ui/balance/TransactionItem.h"
#include "platform/ui/balance/WithdrawIOTAPlatformEvents.h"
#include "platform/ui/widgets/SlideDrag.h"
#include "platform/ui/widgets/SlideVertical.h"

namespace kavo {

namespace {

using engine::ButtonKind;
using engine::LabelSpec;
using engine::RectTransform;
using engine::Theme;

// Written as UTF-8 bytes of private-use code points, which show as symbols only in a text drawn
// with the icon font.
constexpr const char* kIconMenu = "\xee\x97\x92";     // U+E5D2 menu
constexpr const char* kIconRefresh = "\xee\x97\x95";  // U+E5D5 refresh
constexpr const char* kIconStreak = "\xee\xa0\x8e";   // U+E80E whatshot (a flame)
constexpr const char* kIconClose = "\xee\x97\x8d";    // U+E5CD close
constexpr const char* kIconHelp = "\xee\xa2\x87";     // U+E887 help
constexpr const char* kIconMoon = "\xee\x8e\xa8";     // U+E3A8 brightness_3 (a crescent moon)
constexpr const char* kIconHub = "\xee\x8c\xb5";      // U+E335 device_hub, as in the menu
constexpr float kRowHeight = 150.0F;
constexpr float kDrawerHeight = 1240.0F;

// The text starts empty and is written later, by UpdateNumbers for the balances. Wrapping is off
// so that an amount is not broken over two lines.
engine::Text& Money(engine::UIBuilder& ui, RectTransform& parent, Theme::TextStyle style,
                    const std::string& name) {
    return ui.Value(
        parent, "",
        {.name = name, .style = style, .color = ui.theme().colors.accent, .wrap = false});
}

// A caption above its value: one line of a receipt.
engine::Text& ReceiptLine(engine::UIBuilder& ui, RectTransform& card, const std::string& term,
                          bool money) {
    // The term serves both as the row's name and as its caption. The caption stays as set here;
    // what the caller gets back is the value, empty until a layer is filled.
    auto& row = ui.Column(card, {.name = term, .spacing = 4});
    ui.Label(row, term, {.style = Theme::TextStyle::Caption, .color = ui.theme().colors.mutedText});
    LabelSpec spec{.name = "Value", .style = Theme::TextStyle::Body};
    if (money)
        spec.color = ui.theme().colors.accent;
    return ui.Value(row, "", spec);
}

// A receipt layer: a card over the dimmed panel with its title, lines and close button.
struct ReceiptFrame {
    // Both refer to objects in the panel's tree. The first covers the whole panel, carries the
    // layer component and is switched on and off; the second is the card that takes the lines.
    RectTransform& rt;
    RectTransform& card;
};
ReceiptFrame Receipt(engine::UIBuilder& ui, RectTransform& parent, const std::string& name,
                     const std::string& titleTerm) {
    auto& rt = ui.Fill(name, parent);
    // The backdrop takes raycasts so that a tap beside the card does not reach the buttons and
    // rows underneath.
    ui.PictureOn(rt, nullptr, ui.theme().colors.backdrop).SetRaycastTarget(true);
    auto& holder = ui.Fill("Holder", rt, 48, 240, 48, 240);
    // The column centres the card, so receipts with different numbers of lines all sit in the
    // middle.
    auto& col = ui.Column(holder, {.name = "Column", .align = engine::TextAnchor::MiddleCenter});
    auto& card = ui.Card(col);
    ui.Label(card, titleTerm, {.style = Theme::TextStyle::Heading});
    return {rt, card};
}

// The name becomes part of an analytics event, such as "open_CONVERSION_USD", so changing a string
// here changes the recorded event. The switch has no default, which lets a compiler warn when a
// new kind is added, and a value it does not know falls out to "NONE".
std::string_view KindName(UITransactionType kind) {
    switch (kind) {
        case UITransactionType::WITHDRAWAL_IOTA:
            return "WITHDRAWAL_IOTA";
        case UITransactionType::WITHDRAWAL_USD:
            return "WITHDRAWAL_USD";
        case UITransactionType::CONVERSION_IOTA:
            return "CONVERSION_IOTA";
        case UITransactionType::CONVERSION_USD:
            return "CONVERSION_USD";
        case UITransactionType::AUTO_CONVERSION_USD:
            return "AUTO_CONVERSION_USD";
        case UITransactionType::AUTO_CONVERSION_IOTA:
            return "AUTO_CONVERSION_IOTA";
        case UITransactionType::NONE:
            break;
    }
    return "NONE";
}

engine::Button& CloseButton(engine::UIBuilder& ui, RectTransform& card) {
    return ui.Button(card, {.name = "Close", .term = "close_btn", .kind = ButtonKind::Secondary});
}

}  // namespace

// The order of the big steps matters. The receipts are made before the contents' views are
// completed, because those views point at them; the content components are added before the
// buttons are bound, because the handlers hold pointers to them.
PanelBalance& PanelBalance::Build(PanelKit& k, Links links) {
    // The links are moved into the panel here, so everything further down reads them from
    // panel._links and not from the parameter.
    auto [panel, body, header] =
        k.MakePanel<PanelBalance>("PanelBalance", {.titleTerm = "balance_title"}, std::move(links));
    engine::UIBuilder& ui = k.ui();
    const Theme& t = ui.theme();
    View& v = panel._view;
    // The handlers and callbacks run long after Build has returned, so they capture this pointer
    // by value instead of the local references.
    PanelBalance* p = &panel;
    // ShowToggle runs later with no theme at hand, so the two label colours are kept on the panel.
    panel._selectedText = t.colors.accent;
    panel._unselectedText = t.colors.mutedText;
    v.back = &k.BackButton(header);
    // The header keeps its right-hand slot for the menu, as the back button holds the left.
    auto& menuHolder = ui.Place("MenuHolder", header, {1, 0.5F}, {140, 140}, {-70, 0});
    v.menu = &ui.Button(
        menuHolder,
        {.name = "Menu", .icon = kIconMenu, .kind = ButtonKind::Plain, .size = {140, 140}});

    // The balances.
    auto& card = ui.Card(body, {.name = "Balances", .spacing = 16});
    v.tokensCaption = &ui.Label(card, "balance_tokens_lbl", {.style = Theme::TextStyle::Caption});
    v.tokens = &Money(ui, card, Theme::TextStyle::Figure, "Tokens");
    auto& balances = ui.Row(card, {.name = "Balances", .align = engine::TextAnchor::MiddleCenter});
    v.balanceIOTA = &Money(ui, balances, Theme::TextStyle::Heading, "BalanceIOTA");
    v.balanceCash = &Money(ui, balances, Theme::TextStyle::Heading, "BalanceCash");
    // This term is the starting text; UpdateTimeText swaps the term and fills in its placeholder
    // as the pot moves on.
    v.potTime = &ui.Label(
        card, "balance_pot_remaining_time",
        {.name = "PotTime", .style = Theme::TextStyle::Caption, .color = t.colors.clockRing});
    auto& currencies = ui.Row(card, {.name = "Currencies"});
    v.iota = &ui.Button(currencies, {.name = "IOTA", .term = "balance_currency_iota"});
    v.usd = &ui.Button(currencies, {.name = "USD", .term = "balance_currency_cash"});

    auto& actions = ui.Row(body, {.name = "Actions"});
    v.convertNow = &ui.Button(
        actions, {.name = "ConvertNow", .term = "balance_convert_btn", .kind = ButtonKind::Main});
    v.withdraw = &ui.Button(actions, {.name = "Withdraw", .term = "balance_withdraw_btn"});

    // The transactions.
    auto& listHeader = ui.Row(body, {.name = "TransactionsHeader"});
    ui.Label(listHeader, "balance_transactions_title",
             {.style = Theme::TextStyle::Heading,
              .align = engine::TextAnchor::MiddleLeft,
              .flexible = 1});
    // The list's header carries the panel's other ways out: a row, so nothing can overlap
    // however long the title is in a language.
    const engine::Vector2 iconSize{t.spacing.touchTarget, t.spacing.touchTarget};
    v.whatIsIOTA = &ui.Button(
        listHeader,
        {.name = "WhatIsIOTA", .icon = kIconHub, .kind = ButtonKind::Plain, .size = iconSize});
    v.comingSoon = &ui.Button(
        listHeader,
        {.name = "ComingSoon", .icon = kIconMoon, .kind = ButtonKind::Plain, .size = iconSize});
    v.streaks = &ui.Button(listHeader, {.name = "Streaks",
                                        .icon = kIconStreak,
                                        .kind = ButtonKind::Plain,
                                        .size = {t.spacing.touchTarget, t.spacing.touchTarget}});
    auto& refresh = ui.Button(listHeader, {.name = "Refresh",
                                           .icon = kIconRefresh,
                                           .kind = ButtonKind::Plain,
                                           .size = {t.spacing.touchTarget, t.spacing.touchTarget}});
    // The button's own rect is the fallback, so ButtonRefresh gets a valid rect even when the
    // button has no child named "Icon".
    RectTransform* refreshIcon = &RectTransform::Of(refresh.gameObject());
    for (engine::GameObject* child : refresh.gameObject().Children()) {
        if (child->Name() == "Icon")
            refreshIcon = &RectTransform::Of(*child);
    }
    v.refresh = &refresh.gameObject().AddComponent<ButtonRefresh>(refresh, *refreshIcon);
    v.noTransactions = &ui.Label(body, "balance_no_transactions",
                                 {.style = Theme::TextStyle::Caption, .color = t.colors.mutedText});
    // The two callbacks split the work: makeRow builds a row's widgets without knowing an index,
    // and bindRow gives the row its transaction. Anything that depends on the transaction
    // therefore belongs in the item's SetInfo, not in makeRow.
    v.transactions = &ui.ScrollList(
        body,
        {.name = "Transactions",
         .rowHeight = kRowHeight,
         .spacing = 12,
         .makeRow =
             [p](engine::UIBuilder& kit, RectTransform& row) {
                 const Theme& th = kit.theme();
                 auto& button = kit.Button(
                     row, {.name = "Row", .kind = ButtonKind::Plain, .size = {-1, kRowHeight}});
                 RectTransform& brt = RectTransform::Of(button.gameObject());
                 // The button and the line inside it are both stretched over the row, so a tap
                 // anywhere on the row counts.
                 brt.Stretch();
                 auto& line = kit.Row(brt, {.name = "Line", .padding = 12});
                 RectTransform::Of(line.gameObject()).Stretch();
                 TransactionItem::View iv;
                 iv.button = &button;
                 iv.arrow = &kit.TextOn(kit.Centre("Arrow", line, {90, 90}), "", th.type.heading,
                                        engine::FontFace::Icons, th.colors.clockRing);
                 auto& texts = kit.Column(line, {.name = "Texts", .spacing = 4, .flexible = 1});
                 iv.caption = &kit.Label(texts, "tx_conversion_iota",
                                         {.align = engine::TextAnchor::MiddleLeft, .wrap = false});
                 iv.date = &kit.Value(texts, "",
                                      {.style = Theme::TextStyle::Caption,
                                       .align = engine::TextAnchor::MiddleLeft,
                                       .wrap = false});
                 iv.amount = &kit.Value(line, "",
                                        {.style = Theme::TextStyle::Body,
                                         .color = th.colors.accent,
                                         .align = engine::TextAnchor::MiddleRight,
                                         .wrap = false});
                 // The item is a component of the row object itself, which is how bindRow finds it
                 // again with GetComponent.
                 auto& item = row.gameObject().AddComponent<TransactionItem>(*p);
                 item.SetView(iv);
                 // The handler captures the item and no index: the item was told its index by the
                 // latest SetInfo, while an index captured here would be fixed when the row was
                 // made.
                 TransactionItem* ip = &item;
                 p->Bind(button, [ip] { ip->ButtonPressed(); });
             },
         .bindRow =
             [p](RectTransform& row, size_t index) {
                 auto* item = row.gameObject().GetComponent<TransactionItem>();
                 // The manager and the transaction are looked up at each bind and either can be
                 // null; SetInfo takes a reference, so it is called only once both the item and
                 // the transaction are known to exist.
                 const BalanceDataManager* b = p->Balance();
                 const TransactionData* tx =
                     b != nullptr ? b->getTransactionDataFor(static_cast<int>(index)) : nullptr;
                 if (item != nullptr && tx != nullptr)
                     item->SetInfo(*tx, static_cast<int>(index));
             }});

    // The drawer hangs from the panel's bottom edge by its top and rises over the list.
    RectTransform& panelRt = RectTransform::Of(panel.gameObject());
    // The holder has no height and sits on the panel's bottom edge. With the drawer's pivot at its
    // top, the 1240 units of kDrawerHeight reach from 0 down to -1240, which is out of view until
    // the drawer is raised.
    auto& holder = ui.Place("DrawerHolder", panelRt, {0.5F, 0}, {1080, 0}, {0, 0});
    auto& drawer = ui.Centre("Drawer", holder, {1080, kDrawerHeight});
    drawer.SetPivot({0.5F, 1});
    // The card colour is forced to full alpha so that the list does not show through, and the
    // picture takes raycasts so that taps between the drawer's controls do not land on the rows
    // behind it.
    ui.PictureOn(drawer, nullptr, t.colors.card.WithAlpha(1.0F)).SetRaycastTarget(true);
    auto& dcol =
        ui.Column(ui.Fill("Body", drawer, t.spacing.margin, t.spacing.margin, t.spacing.margin, 32),
                  {.name = "DrawerColumn"});
    auto& dhead = ui.Row(dcol, {.name = "DrawerHeader"});
    auto& titles = ui.Column(dhead, {.name = "Titles", .flexible = 1});
    // Both titles share one place in the header; SetContentType shows one and hides the other.
    v.titleConvert = &ui.Label(titles, "convert_title", {.style = Theme::TextStyle::Title});
    v.titleWithdraw = &ui.Label(titles, "withdraw_title", {.style = Theme::TextStyle::Title});
    v.drawerClose = &ui.Button(dhead, {.name = "Close",
                                       .icon = kIconClose,
                                       .kind = ButtonKind::Plain,
                                       .size = {t.spacing.touchTarget, t.spacing.touchTarget}});
    // One bar sits above both groups and its fill is handed to all three contents further down, so
    // it keeps its place when the drawer changes between convert and withdraw.
    auto& bar =
        ui.Picture(dcol, {.name = "ProgressBar", .color = t.colors.surface, .size = {-1, 24}});
    auto& barFill = ui.PictureOn(ui.Fill("Fill", RectTransform::Of(bar.gameObject())), nullptr,
                                 t.colors.clockRing, engine::Image::Type::Filled);

    // Convert.
    const UISettings* settings = nullptr;
    (void)settings;
    // Convert and withdraw are sibling groups in the drawer's column. Both are built active, and
    // SetContentType leaves one of them on.
    auto& conv = ui.Column(dcol, {.name = "Convert", .flexible = 1});
    v.goConvert = &conv.gameObject();
    ui.Label(conv, "convert_tokens_lbl", {.style = Theme::TextStyle::Caption});
    ContentConvertNow::View cv;
    cv.tokens = &Money(ui, conv, Theme::TextStyle::Figure, "Tokens");
    ui.Label(conv, "convert_you_get", {.style = Theme::TextStyle::Caption});
    cv.conversion = &Money(ui, conv, Theme::TextStyle::Heading, "Conversion");
    ui.Label(conv, "convert_rate_caption",
             {.style = Theme::TextStyle::Caption, .color = t.colors.mutedText});
    auto& rate = ui.Picture(conv, {.name = "RateBar", .color = t.colors.surface, .size = {-1, 16}});
    cv.rateFill = &ui.PictureOn(ui.Fill("Fill", RectTransform::Of(rate.gameObject())), nullptr,
                                t.colors.clockRing, engine::Image::Type::Filled);
    // An empty column with a flexible share takes up the spare height and so pushes the buttons to
    // the bottom of the drawer. The withdraw halves use the same spacer.
    ui.Column(conv, {.name = "Rest", .flexible = 1});
    cv.convertEnabled = &ui.Button(
        conv, {.name = "Convert", .term = "balance_convert_btn", .kind = ButtonKind::Main});
    // This twin of the convert button has no handler bound to it, and it is made non-interactable
    // so that it does not respond to a tap.
    cv.convertDisabled =
        &ui.Button(conv, {.name = "ConvertDisabled", .term = "balance_convert_btn"});
    cv.convertDisabled->SetInteractable(false);

    // Withdraw: one group with the IOTA and the cash content.
    auto& wd = ui.Column(dcol, {.name = "Withdraw", .flexible = 1});
    // SetContentType switches this whole group, while SetCurrencyType switches the halves inside
    // it. The two choices stay independent: a currency picked while convert is showing already
    // decides which half withdraw will open with.
    v.goWithdraw = &wd.gameObject();
    auto& wi = ui.Column(wd, {.name = "WithdrawIOTA", .flexible = 1});
    ContentWithdraw::View iv;
    ui.Label(wi, "withdraw_available_lbl", {.style = Theme::TextStyle::Caption});
    iv.available = &Money(ui, wi, Theme::TextStyle::Heading, "Available");
    // An IOTA address is some 64 characters: it wraps onto two lines rather than overflow.
    iv.address = &ui.Field(
        wi,
        {.name = "Address", .placeholderTerm = "withdraw_iota_address_hint", .size = {-1, 200}});
    // Wrapping goes with the smaller caption size, so that the two lines fit into the field's
    // height of 200.
    if (engine::Text* text = iv.address->textComponent()) {
        text->SetWrap(true);
        text->SetFontSize(t.type.caption);
    }
    auto& amountRow = ui.Row(wi, {.name = "AmountRow"});
    auto& amountCol = ui.Column(amountRow, {.name = "AmountColumn", .flexible = 1});
    // Amount, maximum and minimum exist only in the IOTA half, where the user chooses how much to
    // withdraw.
    iv.amount =
        &ui.Field(amountCol, {.name = "Amount", .placeholderTerm = "withdraw_iota_amount_hint"});
    iv.max = &ui.Button(amountRow, {.name = "Max", .term = "withdraw_max_btn", .size = {240, -1}});
    auto& minRow = ui.Row(wi, {.name = "MinRow"});
    v.questionIOTA = &ui.Button(minRow, {.name = "Question",
                                         .icon = kIconHelp,
                                         .kind = ButtonKind::Plain,
                                         .size = {t.spacing.touchTarget, t.spacing.touchTarget}});
    ui.Label(minRow, "withdraw_min_lbl",
             {.style = Theme::TextStyle::Caption,
              .align = engine::TextAnchor::MiddleLeft,
              .flexible = 1});
    iv.minimum = &Money(ui, minRow, Theme::TextStyle::Caption, "Minimum");
    ui.Column(wi, {.name = "Rest", .flexible = 1});
    iv.withdraw = &ui.Button(
        wi, {.name = "WithdrawIOTA", .term = "balance_withdraw_btn", .kind = ButtonKind::Main});

    auto& wu = ui.Column(wd, {.name = "WithdrawUSD", .flexible = 1});
    // The view type is shared with the IOTA half but filled only in part: a cash payout is for a
    // fixed sum, so no amount field, maximum button or minimum text is set. Code that works on
    // both views has to allow for that.
    ContentWithdraw::View uv;
    ui.Label(wu, "withdraw_available_lbl", {.style = Theme::TextStyle::Caption});
    uv.available = &Money(ui, wu, Theme::TextStyle::Heading, "Available");
    uv.address = &ui.Field(wu, {.name = "Email",
                                .placeholderTerm = "withdraw_cash_email_hint",
                                .content = engine::InputField::ContentType::EmailAddress});
    ui.Label(wu, "withdraw_cash_fixed",
             {.style = Theme::TextStyle::Caption, .color = t.colors.mutedText});
    ui.Column(wu, {.name = "Rest", .flexible = 1});
    uv.withdraw = &ui.Button(
        wu, {.name = "WithdrawUSD", .term = "balance_withdraw_btn", .kind = ButtonKind::Main});

    // A finger drags the drawer down to close it, as on the referral panel.
    drawer.gameObject().AddComponent<SlideDrag>();
    v.drawer = &drawer.gameObject().AddComponent<SlideVertical>(false, nullptr);
    v.drawer->SetPanelRect(&panelRt);

    // Receipts, over everything.
    {
        // The component goes on the full-size object and the lines on its card, so hiding the
        // layer's object hides backdrop and card together. Each receipt has its own block, which
        // lets the short names be used again.
        auto [rt, rc] = Receipt(ui, panelRt, "ReceiptConvert", "receipt_convert_title");
        auto& layer = rt.gameObject().AddComponent<LayerConfirmedConvertNow>(panel);
        LayerConfirmedConvertNow::View lv;
        lv.tokens = &ReceiptLine(ui, rc, "receipt_tokens", true);
        lv.earnings = &ReceiptLine(ui, rc, "receipt_earnings", true);
        lv.rate = &ReceiptLine(ui, rc, "receipt_rate", false);
        lv.date = &ReceiptLine(ui, rc, "receipt_date", false);
        lv.close = &CloseButton(ui, rc);
        layer.SetView(lv);
        v.receiptConvert = &layer;
        // BindAlways is used instead of Bind, whose blocking rule could leave an open receipt with
        // a close button that does not answer. The handler captures the layer's address, not the
        // local view.
        panel.BindAlways(*lv.close, [l = &layer] { l->ButtonPressedClose(); });
        // The layer is switched off once it is complete, and stays hidden until it is given
        // something to show.
        rt.gameObject().SetActive(false);
    }
    {
        auto [rt, rc] = Receipt(ui, panelRt, "ReceiptWithdrawIOTA", "receipt_withdraw_title");
        auto& layer = rt.gameObject().AddComponent<LayerConfirmedWithdrawIOTA>(panel);
        LayerConfirmedWithdrawIOTA::View lv;
        lv.amount = &ReceiptLine(ui, rc, "receipt_amount", true);
        lv.date = &ReceiptLine(ui, rc, "receipt_date", false);
        lv.address = &ReceiptLine(ui, rc, "receipt_address", false);
        lv.messageID = &ReceiptLine(ui, rc, "receipt_message_id", false);
        // Filling the receipt wraps the message id in underline tags, which need rich text to take
        // effect. The raycast target is what lets the Button added to the same object receive
        // taps.
        lv.messageID->SetRichText(true);
        lv.messageID->SetRaycastTarget(true);
        lv.messageButton = &lv.messageID->gameObject().AddComponent<engine::Button>();
        lv.statusConfirmed =
            &ui.Label(rc, "receipt_status_confirmed", {.color = t.colors.tryAgainFill});
        lv.statusInProgress =
            &ui.Label(rc, "receipt_status_in_progress", {.color = t.colors.clockRing});
        lv.statusFailed = &ui.Label(rc, "receipt_status_failed", {.color = t.colors.warningFill});
        lv.close = &CloseButton(ui, rc);
        layer.SetView(lv);
        v.receiptIOTA = &layer;
        // This handler is bound even though many receipts have no link yet: ButtonPressedMessageID
        // checks the stored link itself, so a tap on a pending message does nothing.
        panel.BindAlways(*lv.messageButton, [l = &layer] { l->ButtonPressedMessageID(); });
        panel.BindAlways(*lv.close, [l = &layer] { l->ButtonPressedClose(); });
        rt.gameObject().SetActive(false);
    }
    {
        auto [rt, rc] = Receipt(ui, panelRt, "ReceiptWithdrawUSD", "receipt_withdraw_title");
        auto& layer = rt.gameObject().AddComponent<LayerConfirmedWithdrawUSD>(panel);
        LayerConfirmedWithdrawUSD::View lv;
        lv.amount = &ReceiptLine(ui, rc, "receipt_amount", true);
        lv.date = &ReceiptLine(ui, rc, "receipt_date", false);
        lv.address = &ReceiptLine(ui, rc, "receipt_address", false);
        lv.close = &CloseButton(ui, rc);
        layer.SetView(lv);
        v.receiptUSD = &layer;
        panel.BindAlways(*lv.close, [l = &layer] { l->ButtonPressedClose(); });
        rt.gameObject().SetActive(false);
    }
    {
        // What a payout on its way asked for, until its receipt or failure takes its place.
        auto [rt, rc] = Receipt(ui, panelRt, "ConfirmWithdraw", "withdraw_confirm_title");
        auto& layer = rt.gameObject().AddComponent<LayerConfirmWithdraw>(panel);
        LayerConfirmWithdraw::View lv;
        lv.amount = &ReceiptLine(ui, rc, "receipt_amount", true);
        lv.address = &ReceiptLine(ui, rc, "receipt_address", false);
        // A note of two or three lines: it wraps at the caption's size rather than shrinking.
        ui.Label(
            rc, "withdraw_confirm_msg",
            {.style = Theme::TextStyle::Caption, .color = t.colors.mutedText, .shrink = false});
        lv.close = &CloseButton(ui, rc);
        layer.SetView(lv);
        v.confirmWithdraw = &layer;
        panel.BindAlways(*lv.close, [l = &layer] { l->ButtonPressedClose(); });
        rt.gameObject().SetActive(false);
    }
    // The contents' views point at layers made in the blocks above, so these lines have to come
    // after those blocks and before the SetView calls that pass the views on.
    cv.receipt = v.receiptConvert;
    iv.receipt = v.receiptIOTA;
    uv.receipt = v.receiptUSD;
    // One confirm layer serves both halves of withdraw, so its amount and address lines have to
    // fit an IOTA address as well as an e-mail.
    iv.confirm = v.confirmWithdraw;
    uv.confirm = v.confirmWithdraw;

    // The contents' models, with the panel's way of showing pop-ups.
    const Links& l = panel._links;
    // The language is asked for at each call and not stored, so a change is picked up the next
    // time a model asks. Without a linked source the code is "en".
    auto languageCode = [p] {
        return p->_links.languageCode ? p->_links.languageCode() : std::string("en");
    };
    // The manager is read when the callback runs, because Build comes before Initialize hands one
    // over. With a manager the refresh is passed to it; without one the panel refreshes itself.
    auto updateNumbers = [p] {
        if (p->_panelManager != nullptr)
            p->_panelManager->UpdateUIWithNewNumbers();
        else
            p->UpdateNumbersAndTransactions();
    };
    // Each drawer's controller shows its own pop-ups.
    ConvertNowModel::Links cl{l.restAPI,    l.userData, l.balance,    panel.ProductName(),
                              languageCode, nullptr,    updateNumbers};
    WithdrawModel::Links wl;
    wl.restAPI = l.restAPI;
    wl.userData = l.userData;
    wl.balance = l.balance;
    wl.productName = panel.ProductName();
    wl.languageCode = languageCode;
    wl.updateNumbers = updateNumbers;
    // A payout's receipt dates itself as the transaction rows are dated.
    wl.culture = &panel.GetCulture();
    // Both sets are kept so that Relink can change the user and the product and pass the rest on
    // unchanged, including the callbacks and the culture set here.
    panel._convertLinks = cl;
    panel._withdrawLinks = wl;
    v.convert = &conv.gameObject().AddComponent<ContentConvertNow>(panel, cl);
    v.convert->SetView(cv);
    v.convert->SetProgressBarMain(&barFill);
    // The content is a component of its half's own object, which is what lets SetCurrencyType hide
    // that half through the content's gameObject().
    v.withdrawIOTA = &wi.gameObject().AddComponent<ContentWithdrawIOTA>(panel, wl);
    v.withdrawIOTA->SetView(iv);
    v.withdrawIOTA->SetProgressBarMain(&barFill);
    v.withdrawUSD = &wu.gameObject().AddComponent<ContentWithdrawUSD>(panel, wl);
    v.withdrawUSD->SetView(uv);
    v.withdrawUSD->SetProgressBarMain(&barFill);

    // Buttons: the panel's through its blocking rule; the drawer's also wait for it to rest.
    panel.Bind(*v.iota, [p] { p->ButtonPressedEnableIOTA(); });
    panel.Bind(*v.usd, [p] { p->ButtonPressedEnableUSD(); });
    panel.Bind(*v.convertNow, [p] { p->ButtonPressedConvertNow(); });
    panel.Bind(*v.withdraw, [p] { p->ButtonPressedWithdraw(); });

    panel.Bind(*v.drawerClose, [p] { p->_view.drawer->Close(false); });
    // The content is copied into a local pointer so that the handler holds it by value; the name v
    // refers to a local of Build and cannot be used after it returns.
    ContentConvertNow* convert = v.convert;
    panel.Bind(*cv.convertEnabled, [convert] { convert->ButtonPressedConvert(); });
    // The withdraw drawers' buttons go to their controllers.
    ContentWithdrawIOTA* wIOTA = v.withdrawIOTA;
    panel.Bind(*iv.withdraw, [wIOTA] { wIOTA->Events().ButtonPressedWithdraw(); });
    panel.Bind(*v.questionIOTA, [wIOTA] { wIOTA->IOTAEvents().ButtonPressedQuestion(); });
    panel.Bind(*iv.max, [wIOTA] { wIOTA->ButtonPressedMax(); });
    ContentWithdrawUSD* wUSD = v.withdrawUSD;
    panel.Bind(*uv.withdraw, [wUSD] { wUSD->Events().ButtonPressedWithdraw(); });
    return panel;
}

// Sets up the drawer before the contents, because they are given it. The drawer needs the
// settings: without them it is neither initialized nor subscribed to, while the contents are still
// set up.
void PanelBalance::Initialize(PanelManager* panelManager, const UISettings* settings,
                              PopUpManager* popUpManager) {
    Panel::Initialize(panelManager, settings, popUpManager);
    if (_view.drawer != nullptr && settings != nullptr) {
        _view.drawer->Initialize(*settings);
        _view.drawer->OnIsDraggingToggled().Subscribe(
            [this](bool dragging) { SetIsDragging(dragging); });
        // The drawer is put into its closed position at once, without a slide, so the panel does
        // not first appear with it raised.
        _view.drawer->Close(true);
    }
    for (Content* c :
         std::initializer_list<Content*>{_view.convert, _view.withdrawIOTA, _view.withdrawUSD}) {
        if (c != nullptr)
            c->Initialize(this, panelManager, settings, _view.drawer);
    }
    // Build leaves both titles and both groups active, so one type has to be chosen here before
    // the drawer is first seen.
    SetContentType(ContentType::Convert);
}

// KeepSlidesOpen is raised by ButtonPressedQuestion just before it closes the panel, and then the
// drawer stays as it is for the user's return. Otherwise the drawer closes in the panel's manner:
// at once for an immediate transition, with its slide for any other. The flag is left standing
// here because OnDisable still has to read it.
void PanelBalance::Close(TransitionTypes type) {
    Panel::Close(type);
    if (!KeepSlidesOpen && _view.drawer != nullptr)
        _view.drawer->Close(type == TransitionTypes::Immediate);
}

void PanelBalance::OnEnable() {
    // The product may have changed while the panel was hidden. The links are renewed before the
    // currency and the numbers are set, so the contents already work for the right product when
    // they are refreshed.
    if (ProductName() != _convertLinks.productName)
        Relink();
    // The balance manager's current choice outranks the currency stored with the account, which is
    // used when there is no manager. Without a user the tabs keep their state.
    if (_links.userData != nullptr)
        SetCurrencyType(_links.balance != nullptr ? _links.balance->CurrrentSelectedCurrency()
                                                  : _links.userData->UserCurrencyType());
    // SetCurrencyType updates the numbers but not the list, so the rows are brought up to date
    // here.
    UpdateNumbersAndTransactions();
}

void PanelBalance::OnDisable() {
    // The flag covers one hiding and is used up here: drawer and receipts survive the trip to the
    // help panel, and the next time the panel is hidden they are closed as usual.
    if (KeepSlidesOpen) {
        KeepSlidesOpen = false;
        return;
    }
    // The drawer is shut without a slide, as the panel is already going out of view.
    if (_view.drawer != nullptr)
        _view.drawer->Close(true);
    // A receipt belongs to the visit that made it.
    for (engine::Component* layer : std::initializer_list<engine::Component*>{
             _view.receiptConvert, _view.receiptIOTA, _view.receiptUSD, _view.confirmWithdraw}) {
        if (layer != nullptr)
            layer->gameObject().SetActive(false);
    }
}

// The culture is cached and rebuilt only when the language code changes, so calling this for every
// amount stays cheap. emplace rebuilds it inside the same optional, so the address given to the
// withdraw links in Build still points at the current culture after a change of language.
const engine::Culture& PanelBalance::GetCulture() {
    std::string code = _links.languageCode ? _links.languageCode() : std::string("en");
    if (!_culture || code != _cultureCode) {
        _culture.emplace(code);
        _cultureCode = code;
    }
    return *_culture;
}

// Background and label are looked up separately, and a button that lacks one of them still gets
// the other coloured.
void PanelBalance::ShowToggle(engine::Button* button, bool selected) {
    if (button == nullptr)
        return;
    // The chosen currency keeps the full tab with its name in gold; the other one dims.
    if (engine::Image* bg = engine::UIBuilder::ButtonBackground(*button))
        bg->SetColor(selected ? engine::Color::White() : engine::Color{0.45F, 0.45F, 0.5F, 1.0F});
    if (engine::Text* label = engine::UIBuilder::ButtonLabel(*button))
        label->SetColor(selected ? _selectedText : _unselectedText);
}

// NONE becomes IOTA, so that one tab is lit and one withdraw half active instead of neither. This
// method changes the panel alone; the tab handlers store the choice in the balance manager
// themselves, which is where OnEnable reads it back.
void PanelBalance::SetCurrencyType(CurrencyType currency) {
    if (currency == CurrencyType::NONE)
        currency = CurrencyType::IOTA;
    _currencyType = currency;
    ShowToggle(_view.iota, currency == CurrencyType::IOTA);
    ShowToggle(_view.usd, currency == CurrencyType::CASH);
    if (_view.convert != nullptr)
        _view.convert->SetCurrencyType(currency);
    if (_view.withdrawIOTA != nullptr)
        _view.withdrawIOTA->gameObject().SetActive(currency == CurrencyType::IOTA);
    if (_view.withdrawUSD != nullptr)
        _view.withdrawUSD->gameObject().SetActive(currency == CurrencyType::CASH);
    // The numbers come last, once the tabs and the contents have taken on the new currency.
    UpdateNumbers();
}

// Title and group are switched as a pair so that they cannot disagree. The currency is not
// touched, so withdraw comes up with the half that SetCurrencyType last made active.
void PanelBalance::SetContentType(ContentType type) {
    _contentType = type;
    const bool convert = type == ContentType::Convert;
    if (_view.titleConvert != nullptr)
        _view.titleConvert->gameObject().SetActive(convert);
    if (_view.titleWithdraw != nullptr)
        _view.titleWithdraw->gameObject().SetActive(!convert);
    if (_view.goConvert != nullptr)
        _view.goConvert->SetActive(convert);
    if (_view.goWithdraw != nullptr)
        _view.goWithdraw->SetActive(!convert);
}

// Everything is read afresh from the account and the balance manager, so this may be called at any
// time and as often as needed. It also passes the refresh on to both withdraw contents, whichever
// of them is showing.
void PanelBalance::UpdateNumbers() {
    const UserAccountData* user = _links.userData;
    if (user == nullptr)
        return;
    const engine::Culture& culture = GetCulture();
    int64_t tokens = user->CurrentTokens();
    // While the pot is converted the tokens it held are on their way out: they show as 0,
    // under a caption that says what that 0 counts (the pot line names the tokens being
    // converted), so it never reads as a balance that was lost.
    const bool converting = _links.balance != nullptr && _links.balance->PotIsCalculating() &&
                            tokens == user->GetCurrentTokenFromLastPot();
    // While the pot is being calculated, an account of 500 tokens with 500 in the last pot shows
    // 0. If the account has meanwhile moved on to 520, the counts differ, the pot no longer
    // explains the balance, and 520 is shown under the usual caption.
    if (converting)
        tokens = 0;
    if (_view.tokensCaption != nullptr) {
        const char* caption = converting ? "balance_tokens_converting_lbl" : "balance_tokens_lbl";
        // This runs at each refresh, so the term is set only when it really changes.
        if (_view.tokensCaption->term() != caption)
            _view.tokensCaption->SetTerm(caption);
    }
    if (_view.tokens != nullptr)
        _view.tokens->SetText(MoneyText::Tokens(tokens, culture));
    if (_view.balanceIOTA != nullptr) {
        // A balance of zero hides its text, so a user with cash but no IOTA sees a single amount.
        // The text is written even while hidden and is therefore right as soon as it shows.
        _view.balanceIOTA->gameObject().SetActive(user->IOTABalance() > 0);
        _view.balanceIOTA->SetText(MoneyText::Iota(user->IOTABalance(), culture));
    }
    if (_view.balanceCash != nullptr) {
        _view.balanceCash->gameObject().SetActive(user->CashBalance() > 0);
        _view.balanceCash->SetText(MoneyText::Cash(user->CashBalance(), culture));
    }
    if (_view.withdrawIOTA != nullptr)
        _view.withdrawIOTA->UpdateBalance();
    if (_view.withdrawUSD != nullptr)
        _view.withdrawUSD->UpdateBalance();
    // The check for an open panel matters because refreshes also reach a closed one, and the
    // message about the device's time would then appear over another screen.
    if (IsOpen() && _links.balance != nullptr && _links.balance->ErrorWithPotTime() &&
        _links.showDeviceTimeError)
        _links.showDeviceTimeError();
}

void PanelBalance::UpdateTransactions() {
    const UserAccountData* user = _links.userData;
    if (user == nullptr || _view.transactions == nullptr)
        return;
    // Without a balance manager the count is 0, which empties the list and brings up the "no
    // transactions" label.
    const int count = _links.balance != nullptr ? _links.balance->getNumTransactions() : 0;
    if (_showingTransactionsForUserID != user->UserID()) {
        // Another user's rows must never show: the list starts again from the top.
        _showingTransactionsForUserID = user->UserID();
        _view.transactions->SetCount(0);
        _view.transactions->ScrollTo(0);
    }
    _view.transactions->SetCount(static_cast<size_t>(count));
    // The refresh is asked for apart from the count: five rows before and five after may still
    // stand for different transactions, or for the same ones with a new status.
    _view.transactions->Refresh();
    if (_view.noTransactions != nullptr)
        _view.noTransactions->gameObject().SetActive(count == 0);
}

void PanelBalance::UpdateNumbersAndTransactions() {
    UpdateNumbers();
    UpdateTransactions();
}

// The term is set first and its placeholder filled afterwards. A term without a placeholder is
// passed with empty strings, and the method then ends after setting the term.
void PanelBalance::UpdateTimeText(const std::string& term, const std::string& replaceStr,
                                  const std::string& replaceToStr) {
    if (_view.potTime == nullptr)
        return;
    _view.potTime->SetTerm(term);
    if (replaceStr.empty() || replaceToStr.empty())
        return;
    // A token count reaches the label in the culture's digits, as every amount does.
    std::string shown = replaceToStr;
    if (replaceStr == "<X>") {
        int64_t tokens = 0;
        const char* end = replaceToStr.data() + replaceToStr.size();
        // The string counts as a number only if all of it parses. "12500" is formatted as a token
        // count, while "12h" stops at the "h", leaves ptr short of the end and is shown as it
        // came; so is a number too large for 64 bits.
        if (auto [ptr, ec] = std::from_chars(replaceToStr.data(), end, tokens);
            ec == std::errc() && ptr == end)
            shown = MoneyText::Tokens(tokens, GetCulture());
    }
    _view.potTime->SetReplacement(replaceStr, shown);
}

// The content type is set before the drawer opens, so it rises with the right title and group. The
// analytics entry is the same event for both currencies and tells them apart by its second
// argument.
void PanelBalance::ButtonPressedConvertNow() {
    if (IsInteractionBlocked() || _view.drawer == nullptr)
        return;
    SetContentType(ContentType::Convert);
    _view.drawer->Open(false);
    if (IUIAnalytics* a = Analytics())
        a->RecordCurrencyLayerOpen("open_contentconvertnow",
                                   _currencyType == CurrencyType::IOTA ? "iota" : "cash");
}

// Works like ButtonPressedConvertNow, except that the event's name depends on the currency too,
// since withdraw has a separate content for each one.
void PanelBalance::ButtonPressedWithdraw() {
    if (IsInteractionBlocked() || _view.drawer == nullptr)
        return;
    SetContentType(ContentType::Withdraw);
    _view.drawer->Open(false);
    if (IUIAnalytics* a = Analytics()) {
        if (_currencyType == CurrencyType::IOTA)
            a->RecordCurrencyLayerOpen("open_contentwithdrawiota", "iota");
        else
            a->RecordCurrencyLayerOpen("open_contentwithdrawusd", "cash");
    }
    // Addresses of the retired wallet no longer receive payouts: said before every IOTA one.
    if (_currencyType == CurrencyType::IOTA && _popUpManager != nullptr)
        _popUpManager->OpenPopUpOneButton(POPUP_TYPE::FIREFLY_WITHDRAWAL_DEPRECATED, nullptr);
}

// The flag has to go up before ClosePanel, because Close and OnDisable read it; set any later, the
// drawer would already be shut. The help panel is opened before this one is closed, and both use
// the same transition.
void PanelBalance::ButtonPressedQuestion() {
    if (IsInteractionBlocked() || _panelManager == nullptr)
        return;
    KeepSlidesOpen = true;
    _panelManager->OpenPanel(PanelTypes::HowToWithdrawIOTA, TransitionTypes::Left);
    _panelManager->ClosePanel(PanelTypes::Balance, TransitionTypes::Left);
}

// The balance manager is told first and the panel follows. The stored choice is what OnEnable
// restores, so without it the tab would jump back at the next visit.
void PanelBalance::ButtonPressedEnableIOTA() {
    if (IsInteractionBlocked())
        return;
    if (_links.balance != nullptr)
        _links.balance->SwitchCurrentSelectedCurrency(CurrencyType::IOTA);
    SetCurrencyType(CurrencyType::IOTA);
}

// The tab is called USD, but the currency it stands for in the data is CASH.
void PanelBalance::ButtonPressedEnableUSD() {
    if (IsInteractionBlocked())
        return;
    if (_links.balance != nullptr)
        _links.balance->SwitchCurrentSelectedCurrency(CurrencyType::CASH);
    SetCurrencyType(CurrencyType::CASH);
}

void PanelBalance::ButtonPressedTransactionItem(int transactionIndex, UITransactionType kind) {
    if (IsInteractionBlocked() || _links.balance == nullptr)
        return;
    // The list may have changed since the row was bound, so the transaction is looked up again by
    // its index, and a null result ends the tap with nothing recorded.
    const TransactionData* t = _links.balance->getTransactionDataFor(transactionIndex);
    if (t == nullptr)
        return;
    // A copy is taken so that the steps below do not depend on the manager keeping its own record
    // in place.
    const TransactionData shown = *t;
    if (IUIAnalytics* a = Analytics())
        a->RecordPlatformEvent("open_" + std::string(KindName(kind)));
    // This matters to the conversion kinds alone: a pending automatic conversion has no result to
    // show yet, so its tap is recorded but opens no receipt.
    const bool pending = shown.transactionType == BalanceDataManager::kPendingAutoConversionType;
    switch (kind) {
        case UITransactionType::WITHDRAWAL_IOTA:
            if (_view.receiptIOTA != nullptr)
                _view.receiptIOTA->InitializeWithData(shown);
            break;
        case UITransactionType::WITHDRAWAL_USD:
            if (_view.receiptUSD != nullptr)
                _view.receiptUSD->InitializeWithData(shown);
            break;
        // Manual and automatic conversions, to either currency, share one receipt layer.
        case UITransactionType::CONVERSION_IOTA:
        case UITransactionType::CONVERSION_USD:
        case UITransactionType::AUTO_CONVERSION_IOTA:
        case UITransactionType::AUTO_CONVERSION_USD:
            if (!pending && _view.receiptConvert != nullptr)
                _view.receiptConvert->InitializeWithData(shown);
            break;
        case UITransactionType::NONE:
            break;
    }
}

// The account is borrowed and may be null, which the methods that read it check for. Numbers and
// rows follow at the next refresh, when UpdateTransactions notices the new user id and starts the
// list from the top.
void PanelBalance::UseAccount(UserAccountData* userData) {
    _links.userData = userData;
    Relink();
}

// Renews only the fields that can change, user and product, and hands the stored sets to the
// contents. OnEnable compares the current product with the name stored here; if that were not
// updated, each showing of the panel would relink again.
void PanelBalance::Relink() {
    _convertLinks.userData = _links.userData;
    _withdrawLinks.userData = _links.userData;
    _convertLinks.productName = ProductName();
    _withdrawLinks.productName = _convertLinks.productName;
    if (_view.convert != nullptr)
        _view.convert->Relink(_convertLinks);
    if (_view.withdrawIOTA != nullptr)
        _view.withdrawIOTA->Relink(_withdrawLinks);
    if (_view.withdrawUSD != nullptr)
        _view.withdrawUSD->Relink(_withdrawLinks);
}

// The result is null as long as there is no panel manager, so callers test it before recording.
IUIAnalytics* PanelBalance::Analytics() const {
    return _panelManager != nullptr ? _panelManager->Analytics() : nullptr;
}

// Without a linked opener the call does nothing, so a receipt can pass its link on without
// checking first.
void PanelBalance::OpenUrl(const std::string& url) const {
    if (_links.openUrl)
        _links.openUrl(url);
}

}  // namespace kavo

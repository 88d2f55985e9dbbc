/*
 * Builds the gallery's poster page from small shape helpers, then loads the look of the widgets
 * page, has it built and lets the two pages swap. BuildGallery opens the scene scope, lays out the
 * root, the background and a centred column, and calls one builder per section. The builders place
 * their objects and store in GalleryHandles what is needed later. That shared struct also carries
 * the ticker from BuildButtons to BuildEffects, so the order of those calls matters. Click
 * handlers keep references to the handles and the terms, so both have to stay alive while the
 * gallery takes input.
 */
#include "tools/gallery/GalleryScene.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SwitchKnob.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tools/gallery/GalleryTerms.h"
#include "tools/gallery/GalleryTicker.h"
#include "tools/gallery/LinkTap.h"
#include "tools/gallery/Pulse.h"
#include "tools/gallery/Spin.h"

namespace gallery {

using namespace engine;  // the gallery shows the engine's widgets

namespace {

namespace Palette {
constexpr Color kBackgroundTop = Color::FromHex(0x232F6B);
constexpr Color kBackgroundBottom = Color::FromHex(0x0A0F27);
constexpr Color kCard = Color::FromHex(0x1A2450, 0.94f);
constexpr Color kCardEdge = Color::FromHex(0x2F3C7E);
constexpr Color kWell = Color::FromHex(0x0F1637);
constexpr Color kText = Color::FromHex(0xF4F6FF);
constexpr Color kSubtle = Color::FromHex(0xA9B3DC);
constexpr Color kMuted = Color::FromHex(0x6F7BAE);
constexpr Color kOrange = Color::FromHex(0xFF7A3D);
constexpr Color kAmber = Color::FromHex(0xFFB347);
constexpr Color kTeal = Color::FromHex(0x2ED3B7);
constexpr Color kBlue = Color::FromHex(0x4C6FFF);
constexpr Color kOff = Color::FromHex(0x38447A);
constexpr Color kGold = Color::FromHex(0xFFC94A);
}  // namespace Palette

// Material icon code points.
constexpr const char* kIconLanguage = "\xEE\xA2\x94";  // U+E894
constexpr const char* kIconMail = "\xEE\x85\x98";      // U+E158
constexpr const char* kIconLock = "\xEE\xA2\x97";      // U+E897
constexpr const char* kIconVisible = "\xEE\xA3\xB4";   // U+E8F4
constexpr const char* kIconHidden = "\xEE\xA3\xB5";    // U+E8F5
constexpr const char* kIconVolume = "\xEE\x81\x90";    // U+E050
constexpr const char* kIconMusic = "\xEE\x90\x85";     // U+E405
constexpr const char* kIconHistory = "\xEE\xA2\x89";   // U+E889
constexpr const char* kIconWallet = "\xEE\xA1\x90";    // U+E850
constexpr const char* kIconPlay = "\xEE\x80\xB7";      // U+E037
constexpr const char* kIconBolt = "\xEE\xA8\x8B";      // U+EA0B
constexpr const char* kIconTrophy = "\xEE\xA8\xA3";    // U+EA23

// The gallery's own shapes, made with the UI builder. The gallery is a designed poster of
// every widget, so its cards sit where the design puts them (absolute placement).

// Paints `rt` with a colour, sliced when it has a sprite; it catches touches.
Image& Paint(UIBuilder& b, RectTransform& rt, Color c, SpritePtr sprite = nullptr) {
    // Read before the sprite is moved into the call below, because a moved-from pointer could no
    // longer tell whether there was one.
    const bool sliced = sprite != nullptr;
    Image& img =
        b.PictureOn(rt, std::move(sprite), c, sliced ? Image::Type::Sliced : Image::Type::Simple);
    // On by default here; decorations such as shadows and outlines turn it off again, or they
    // could take taps meant for what lies under them.
    img.SetRaycastTarget(true);
    return img;
}

// Text that wraps in its rectangle.
Text& Write(UIBuilder& b, RectTransform& rt, const std::string& text, float size, Color c,
            FontFace face = FontFace::Regular, TextAnchor align = TextAnchor::MiddleLeft) {
    Text& t = b.TextOn(rt, text, size, face, c, align);
    // Single-line labels switch wrapping off after the call, in places with SetAutoShrink so that
    // a longer translation gets smaller instead of breaking the line.
    t.SetWrap(true);
    return t;
}

Text& Icon(UIBuilder& b, RectTransform& parent, const std::string& name, const char* glyph, float x,
           float y, float size, Color c) {
    // The box is a square of the font size and the glyph is centred in it, so callers can place an
    // icon by its corner: size 60 at 14 is centred in the 88 logo, since 14 + 60 + 14 = 88.
    RectTransform& rt = b.At(name, parent, x, y, size, size);
    return Write(b, rt, glyph, size, c, FontFace::Icons, TextAnchor::MiddleCenter);
}

// A rounded panel with a soft shadow and a small title.
RectTransform& Card(UIBuilder& b, RectTransform& parent, const std::string& title, float x, float y,
                    float w, float h) {
    // The shadow is a sibling made before the card, so it lies under it. It reaches 28 past the
    // sides, 16 above and 44 below (60 - 16), which makes it fall downwards: a 490 x 470 card at
    // (40, 190) gets a shadow of 546 x 530 at (12, 174).
    RectTransform& shadow = b.At(title + " Shadow", parent, x - 28, y - 16, w + 56, h + 60);
    Paint(b, shadow, Color(0, 0, 0, 0.45f), ProceduralSprites::SoftShadow(28, 28))
        .SetRaycastTarget(false);
    RectTransform& card = b.At(title, parent, x, y, w, h);
    Image& bg = Paint(b, card, Palette::kCard, ProceduralSprites::RoundedRect(28));
    bg.SetGradient(Color(0.92f, 0.92f, 0.96f, 1.0f), Color::White());
    RectTransform& edge = b.Fill("Edge", card);
    Paint(b, edge, Palette::kCardEdge.WithAlpha(0.8f), ProceduralSprites::RoundedOutline(28, 2))
        .SetRaycastTarget(false);
    // The title ends at 22 + 40 = 62, so the sections start their content at 70 or lower.
    RectTransform& heading = b.At("Title", card, 32, 22, w - 64, 40);
    Text& t = Write(b, heading, title, 24, Palette::kMuted, FontFace::Bold);
    t.SetWrap(false);
    return card;
}

Button& Pill(UIBuilder& b, RectTransform& parent, const std::string& name, float x, float y,
             float w, float h, Color fill, Color top) {
    RectTransform& rt = b.At(name, parent, x, y, w, h);
    // Half the height as corner radius turns the short ends into half circles: 88 high gives 44.
    Image& img = Paint(b, rt, fill, ProceduralSprites::RoundedRect(static_cast<int>(h / 2)));
    img.SetGradient(fill, top);
    Button& button = rt.gameObject().AddComponent<Button>();
    button.SetTargetGraphic(&img);
    button.SetPressScale(0.96f);
    return button;
}

Text& PillLabel(UIBuilder& b, Button& button, const std::string& text, float size, Color c) {
    RectTransform& rt = b.Fill("Label", RectTransform::Of(button.gameObject()), 16, 0, 16, 0);
    Text& t = Write(b, rt, text, size, c, FontFace::Bold, TextAnchor::MiddleCenter);
    t.SetWrap(false);
    // The label may shrink to 60% of its size to fit a long translation, so 38 goes down to 22.8
    // at the least.
    t.SetAutoShrink(size * 0.6f);
    return t;
}

void BuildHeader(UIBuilder& b, RectTransform& root, GalleryTerms& terms, GalleryHandles& h) {
    RectTransform& logo = b.At("Logo", root, 48, 52, 88, 88);
    Image& logoBg = Paint(b, logo, Palette::kOrange, ProceduralSprites::RoundedRect(26));
    logoBg.SetGradient(Palette::kOrange, Palette::kAmber);
    Icon(b, logo, "Bolt", kIconBolt, 14, 14, 60, Color::White());

    RectTransform& title = b.At("Title", root, 160, 44, 560, 64);
    Text& titleText = Write(b, title, "", 56, Palette::kText, FontFace::Bold);
    // A term replaces fixed text: the label gets its words from the UI's term source, so it
    // follows the language. Labels with literal text, such as the card titles, stay as written.
    titleText.SetTerm("gallery_title");
    titleText.SetWrap(false);
    RectTransform& subtitle = b.At("Subtitle", root, 162, 108, 600, 44);
    h.subtitle = &Write(b, subtitle, "", 28, Palette::kSubtle);
    h.subtitle->SetTerm("sample_sentence");
    h.subtitle->SetWrap(false);
    h.subtitle->SetAutoShrink(16);

    Button& lang = Pill(b, root, "Language", 752, 60, 280, 76, Color::FromHex(0x2A3674),
                        Color::FromHex(0x34418A));
    RectTransform& langRt = RectTransform::Of(lang.gameObject());
    Icon(b, langRt, "Globe", kIconLanguage, 22, 18, 40, Palette::kTeal);
    RectTransform& langLabel = b.At("Name", langRt, 72, 0, 190, 76);
    Text& name = Write(b, langLabel, "", 30, Palette::kText, FontFace::Bold);
    name.SetTerm("language_name");
    name.SetWrap(false);
    name.SetAutoShrink(18);
    lang.onClick().Subscribe([&terms] { terms.Next(); });
    h.languageButton = &lang;
}

// Builds the button card and the ticker. The ticker is stored in `h` at the end, and BuildEffects
// writes through that pointer, so this has to run first.
void BuildButtons(UIBuilder& b, RectTransform& root, GalleryHandles& h) {
    RectTransform& card = Card(b, root, "BUTTONS", 40, 190, 490, 470);
    const float x = 40, w = 410;
    Button& play = Pill(b, card, "Play", x, 80, w, 88, Palette::kOrange, Palette::kAmber);
    RectTransform& playRt = RectTransform::Of(play.gameObject());
    Icon(b, playRt, "Icon", kIconPlay, 28, 20, 48, Color::White());
    Text& playLabel = PillLabel(b, play, "", 38, Color::White());
    playLabel.SetTerm("play_btn");
    play.onClick().Subscribe([&h] { ++h.playClicks; });
    h.playButton = &play;

    Button& outline = Pill(b, card, "How It Works", x, 184, w, 80, Palette::kWell, Palette::kWell);
    RectTransform& outlineRt = RectTransform::Of(outline.gameObject());
    // Drawn over the pill with radius 40, half of its 80 height, so the outline follows the pill's
    // edge. It ignores touches, leaving them to the button underneath.
    RectTransform& ring = b.Node("Outline", &outlineRt);
    ring.Stretch();
    Paint(b, ring, Palette::kTeal, ProceduralSprites::RoundedOutline(40, 3))
        .SetRaycastTarget(false);
    PillLabel(b, outline, "", 30, Palette::kTeal).SetTerm("widget_gallery_title");
    h.widgetsButton = &outline;
    // Reads `h` on the tap and not here, which is why it can be subscribed before the widgets page
    // and its canvas exist.
    outline.onClick().Subscribe([&h] { ShowWidgetsPage(h, true); });

    Button& busy = Pill(b, card, "Busy", x, 280, w, 80, Palette::kBlue, Color::FromHex(0x6E8BFF));
    RectTransform& busyRt = RectTransform::Of(busy.gameObject());
    Text& busyLabel = PillLabel(b, busy, "SIGN IN", 30, Color::White());
    RectTransform& spinner = b.Node("Spinner", &busyRt);
    spinner.Place({0.5f, 0.5f}, {52, 52});
    // Painted without a sprite, so the type stays Simple; a sprite handed to Paint would be
    // sliced, which suits stretched panels and not a round shape. The sprite is set afterwards,
    // and the type then becomes Filled.
    Image& arc = Paint(b, spinner, Color::White());
    arc.SetSprite(ProceduralSprites::Ring(64, 8));
    arc.SetType(Image::Type::Filled);
    arc.SetFillMethod(Image::FillMethod::Radial360);
    // A full ring would look still while it turns; the missing 28% makes the turn visible.
    arc.SetFillAmount(0.72f);
    spinner.gameObject().AddComponent<Spin>(Vector3{0, 0, -360});
    spinner.gameObject().SetActive(false);
    h.busyButton = &busy;

    Button& disabled = Pill(b, card, "Disabled", x, 376, w, 72, Palette::kOff, Palette::kOff);
    PillLabel(b, disabled, "DISABLED", 28, Palette::kSubtle);
    disabled.SetInteractable(false);

    auto& ticker = b.scene().CreateObject("Ticker").AddComponent<GalleryTicker>();
    ticker.busyButton = &busy;
    ticker.busyLabel = &busyLabel.gameObject();
    ticker.busySpinner = &spinner.gameObject();
    busy.onClick().Subscribe([&ticker] { ticker.StartBusy(); });
    h.ticker = &ticker;
}

// Builds a labelled row with a sliding switch. The row is 426 wide, the card's 490 less 32 on both
// sides, and the track ends at its right edge: it starts at 426 - 104 = 322 and is 104 wide.
// `name` serves both as the object's name and as its label.
Toggle& Switch(UIBuilder& b, RectTransform& card, const std::string& name, const char* icon,
               float y, bool on) {
    RectTransform& row = b.At(name, card, 32, y, 426, 64);
    Icon(b, row, "Icon", icon, 0, 12, 40, Palette::kSubtle);
    RectTransform& label = b.At("Label", row, 60, 0, 220, 64);
    Write(b, label, name, 32, Palette::kText);
    RectTransform& track = b.At("Track", row, 426 - 104, 8, 104, 48);
    Image& trackImage = Paint(b, track, Palette::kOff, ProceduralSprites::RoundedRect(24));
    Toggle& toggle = row.gameObject().AddComponent<Toggle>();
    Paint(b, row, Color::Clear());  // the whole row takes the tap
    RectTransform& knob = b.Node("Knob", &track);
    knob.Place({0.5f, 0.5f}, {40, 40});
    Paint(b, knob, Color::White()).SetSprite(ProceduralSprites::Circle(64));
    // Set before SwitchKnob is added, and without an event, since this is the starting state and
    // not a tap.
    toggle.SetIsOnWithoutNotify(on);
    // 56 is the knob's travel: the 104 track less the 40 knob and a margin of 4 at both ends, the
    // same 4 that the 48 high track leaves above and below the knob.
    row.gameObject().AddComponent<SwitchKnob>(toggle, trackImage, knob, 56.0f, Palette::kTeal,
                                              Palette::kOff);
    return toggle;
}

void BuildToggles(UIBuilder& b, RectTransform& root, GalleryHandles& h) {
    RectTransform& card = Card(b, root, "TOGGLES & LISTS", 40, 690, 490, 390);
    h.soundToggle = &Switch(b, card, "Sound", kIconVolume, 70, true);
    h.musicToggle = &Switch(b, card, "Music", kIconMusic, 140, false);

    // Two tabs over a list: the history tab shows a scrolling list.
    RectTransform& tabs = b.At("Tabs", card, 32, 214, 426, 60);
    Paint(b, tabs, Palette::kWell, ProceduralSprites::RoundedRect(30));
    auto& group = tabs.gameObject().AddComponent<ToggleGroup>();
    const char* names[2] = {"Balance", "History"};
    const char* icons[2] = {kIconWallet, kIconHistory};
    Toggle* tabToggles[2];
    // The tabs share the 426 pixels with margins and a gap of 4: the first runs from 4 to 211, the
    // second starts at 4 + 211 = 215 and ends at 422.
    for (int i = 0; i < 2; ++i) {
        RectTransform& tab =
            b.At(names[i], tabs, 4.0f + 211.0f * static_cast<float>(i), 4, 207, 52);
        Paint(b, tab, Color::Clear());
        RectTransform& selected = b.Node("Selected", &tab);
        selected.Stretch();
        Image& sel = Paint(b, selected, Palette::kBlue, ProceduralSprites::RoundedRect(26));
        sel.SetRaycastTarget(false);
        Icon(b, tab, "Icon", icons[i], 30, 10, 32, Palette::kText);
        RectTransform& label = b.At("Label", tab, 70, 0, 130, 52);
        Write(b, label, names[i], 26, Palette::kText, FontFace::Bold);
        Toggle& t = tab.gameObject().AddComponent<Toggle>();
        // The blue pill is the toggle's graphic, shown while its tab is on; the group ties the two
        // tabs together so that one replaces the other.
        t.SetGraphic(&sel);
        t.SetGroup(&group);
        tabToggles[i] = &t;
    }
    tabToggles[1]->SetIsOnWithoutNotify(true);
    h.historyTab = tabToggles[1];

    // The window is 84 high, while the rows need 6 x 38 + 5 x 6 = 258, so 174 pixels lie outside
    // it and the list has to scroll. The mask cuts them off.
    RectTransform& view = b.At("History", card, 32, 288, 426, 84);
    view.gameObject().AddComponent<RectMask>();
    // Invisible, but it catches touches, so a drag that starts between two rows still reaches the
    // view.
    Paint(b, view, Color::Clear());
    RectTransform& content = b.Node("Content", &view);
    // Anchored to the view's top edge with the pivot on top: as the fitter sets the height from
    // the rows, the content grows downwards and the first row stays at the top.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 0});
    auto& layout = content.gameObject().AddComponent<VerticalLayoutGroup>();
    layout.SetSpacing(6);
    layout.SetChildForceExpand(true, false);
    content.gameObject().AddComponent<ContentSizeFitter>().SetFit(
        ContentSizeFitter::Fit::Unconstrained, ContentSizeFitter::Fit::PreferredSize);
    const char* rows[] = {"+120 tokens  ·  Game played", "+80 tokens  ·  Streak day 3",
                          "Converted 1,000 → $ 0.50",    "+200 tokens  ·  New best",
                          "Payout sent  ·  12.5 i",      "+40 tokens  ·  Game played"};
    int i = 0;
    for (const char* r : rows) {
        RectTransform& row = b.Node("Row " + std::to_string(i), &content);
        row.gameObject().AddComponent<LayoutElement>().SetPreferredSize(-1, 38);
        Paint(b, row, i % 2 == 0 ? Palette::kWell : Palette::kWell.WithAlpha(0.5f),
              ProceduralSprites::RoundedRect(12));
        RectTransform& text = b.Node("Text", &row);
        text.Stretch(18, 0, 12, 0);
        Text& t = Write(b, text, r, 24, i == 2 ? Palette::kAmber : Palette::kSubtle);
        t.SetWrap(false);
        ++i;
    }
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.SetContent(&content);
    h.history = &scroll;
}

// Builds the parts an InputField works with: a background, an icon, and a masked area holding the
// typed text and the placeholder in the same place. The component is added and wired up last, when
// these parts exist.
InputField& Field(UIBuilder& b, RectTransform& card, const std::string& name, const char* icon,
                  float y, const std::string& placeholder) {
    RectTransform& rt = b.At(name, card, 32, y, 426, 84);
    Image& bg = Paint(b, rt, Palette::kWell, ProceduralSprites::RoundedRect(20));
    RectTransform& edge = b.Node("Edge", &rt);
    edge.Stretch();
    Paint(b, edge, Palette::kCardEdge, ProceduralSprites::RoundedOutline(20, 2))
        .SetRaycastTarget(false);
    Icon(b, rt, "Icon", icon, 22, 22, 40, Palette::kMuted);
    RectTransform& area = b.At("Text Area", rt, 78, 0, 290, 84);
    area.gameObject().AddComponent<RectMask>();
    RectTransform& textRt = b.Node("Text", &area);
    textRt.Stretch();
    Text& text = Write(b, textRt, "", 32, Palette::kText);
    RectTransform& phRt = b.Node("Placeholder", &area);
    phRt.Stretch();
    Text& ph = Write(b, phRt, placeholder, 32, Palette::kMuted);
    ph.SetWrap(false);
    InputField& field = rt.gameObject().AddComponent<InputField>();
    field.SetTargetGraphic(&bg);
    field.SetTextComponent(&text);
    field.SetPlaceholder(&ph);
    field.SetCaretColor(Palette::kTeal);
    return field;
}

void BuildInputs(UIBuilder& b, RectTransform& root, GalleryHandles& h) {
    RectTransform& card = Card(b, root, "SIGN IN", 550, 190, 490, 390);
    h.email = &Field(b, card, "Email", kIconMail, 76, "E-mail");
    h.email->SetContentType(InputField::ContentType::EmailAddress);
    h.password = &Field(b, card, "Password", kIconLock, 176, "Password");
    h.password->SetContentType(InputField::ContentType::Password);
    h.password->SetTextWithoutNotify("hunter22");

    RectTransform& passRt = RectTransform::Of(h.password->gameObject());
    RectTransform& eye = b.At("Reveal", passRt, 426 - 64, 14, 56, 56);
    Paint(b, eye, Color::Clear());
    Text& eyeIcon = Write(b, eye, kIconVisible, 38, Palette::kSubtle, FontFace::Icons,
                          TextAnchor::MiddleCenter);
    Button& reveal = eye.gameObject().AddComponent<Button>();
    reveal.SetTargetGraphic(&eyeIcon);
    InputField* password = h.password;
    reveal.onClick().Subscribe([password, &eyeIcon] {
        // Reads the state before changing it and uses it for both choices: a masked field becomes
        // Standard with the hidden icon, and the next tap, finding it unmasked, sets Password and
        // the visible icon again.
        const bool masked = password->inputType() == InputField::InputType::Password;
        password->SetInputType(masked ? InputField::InputType::Standard
                                      : InputField::InputType::Password);
        eyeIcon.SetText(masked ? kIconHidden : kIconVisible);
    });
    h.revealButton = &reveal;

    RectTransform& rich = b.At("Terms", card, 32, 280, 426, 92);
    Text& text = Write(b, rich, "", 26, Palette::kSubtle, FontFace::Regular, TextAnchor::UpperLeft);
    text.SetRichText(true);
    text.SetLineSpacing(1.1f);
    text.SetText(
        "I accept the <color=#2ED3B7><u><link=\"terms\">Terms of Use</link></u></color> and the "
        "<color=#2ED3B7><u><link=\"privacy\">Privacy Policy</link></u></color>.");
    // LinkTap works on taps that land on this text, so the text itself has to catch touches.
    text.SetRaycastTarget(true);
    h.richText = &text;
    rich.gameObject().AddComponent<LinkTap>(text, [&h](const std::string&) { ++h.linkClicks; });
}

void BuildEffects(UIBuilder& b, RectTransform& root, GalleryHandles& h) {
    RectTransform& card = Card(b, root, "PROGRESS & EFFECTS", 550, 600, 490, 480);
    // A progress bar: a rounded fill that grows from the left of its track.
    RectTransform& track = b.At("Bar", card, 32, 86, 330, 26);
    Paint(b, track, Palette::kWell, ProceduralSprites::RoundedRect(13));
    RectTransform& fill = b.Node("Fill", &track);
    // The anchors alone set the length: from 0 to 0.65 of the 330 track is 214.5 pixels, matching
    // the 65% label. With both offsets at zero below, moving the right anchor is enough to change
    // the bar.
    fill.SetAnchors({0, 0}, {0.65f, 1});
    fill.SetOffsetMin({0, 0});
    fill.SetOffsetMax({0, 0});
    Image& fillImage = Paint(b, fill, Palette::kTeal, ProceduralSprites::RoundedRect(13));
    fillImage.SetGradient(Palette::kTeal, Color::FromHex(0x7CF5DF));
    RectTransform& pct = b.At("Percent", card, 372, 76, 90, 46);
    Text& pctText =
        Write(b, pct, "65%", 30, Palette::kText, FontFace::Bold, TextAnchor::MiddleRight);
    pctText.SetWrap(false);
    h.ticker->barFill = &fill;
    h.ticker->barLabel = &pctText;

    // The ad countdown: a ring that empties clockwise around the seconds left.
    RectTransform& ringRt = b.At("Countdown", card, 40, 150, 150, 150);
    Paint(b, ringRt, Palette::kWell).SetSprite(ProceduralSprites::Ring(192, 20));
    // The arc lies over a dark ring of the same size and sprite, so wherever it is emptied the
    // dark ring shows as its track.
    RectTransform& arcRt = b.Node("Arc", &ringRt);
    arcRt.Stretch();
    Image& arc = Paint(b, arcRt, Palette::kOrange);
    arc.SetSprite(ProceduralSprites::Ring(192, 20));
    arc.SetType(Image::Type::Filled);
    arc.SetFillMethod(Image::FillMethod::Radial360);
    RectTransform& seconds = b.Node("Seconds", &ringRt);
    seconds.Stretch();
    Text& secondsText =
        Write(b, seconds, "3", 60, Palette::kText, FontFace::Bold, TextAnchor::MiddleCenter);
    RectTransform& adLabel = b.At("Ad Label", card, 40, 306, 150, 40);
    Write(b, adLabel, "AD IN", 24, Palette::kMuted, FontFace::Bold, TextAnchor::MiddleCenter);
    h.ticker->ring = &arc;
    h.ticker->ringLabel = &secondsText;

    // A glowing orb: additive light that breathes, and sparks flying off it.
    RectTransform& orb = b.At("Orb", card, 230, 140, 230, 230);
    RectTransform& glow = b.Node("Glow", &orb);
    glow.Place({0.5f, 0.5f}, {300, 300});
    Image& glowImage = Paint(b, glow, Palette::kTeal);
    glowImage.SetSprite(ProceduralSprites::Glow(256));
    // Additive blending adds the glow's colour to what is beneath, so it brightens the card where
    // normal blending would cover it.
    glowImage.SetMaterial(std::make_shared<Material>("glow", BlendMode::Additive));
    glowImage.SetRaycastTarget(false);
    glow.gameObject().AddComponent<Pulse>(glowImage, 1.6f, 0.45f, 0.9f, 0.12f);
    RectTransform& core = b.Node("Core", &orb);
    core.Place({0.5f, 0.5f}, {96, 96});
    Image& coreImage = Paint(b, core, Color::FromHex(0xB8FFF2));
    coreImage.SetSprite(ProceduralSprites::Circle(128));
    Icon(b, core, "Icon", kIconTrophy, 18, 18, 60, Color::FromHex(0x0E5E55));
    RectTransform& sparksRt = b.Node("Sparks", &orb);
    sparksRt.Place({0.5f, 0.5f}, {10, 10});
    auto& sparks = sparksRt.gameObject().AddComponent<ParticleSystem>();
    sparks.SetSprite(ProceduralSprites::Glow(48));
    sparks.SetAdditive(true);
    auto& s = sparks.settings();
    s.rate = 28;
    s.speedMin = 60;
    s.speedMax = 160;
    s.sizeMin = 14;
    s.sizeMax = 34;
    s.gravity = {0, 40};
    s.lifetimeMin = 0.8f;
    s.lifetimeMax = 1.6f;
    s.startColor = Palette::kAmber;
    // Transparent at the end, so a spark fades out instead of vanishing at once.
    s.endColor = Palette::kTeal.WithAlpha(0.0f);
    // A fixed seed, set before Play, lets the sparks repeat from run to run when the frame steps
    // are the same, as they are for a screenshot.
    sparks.SetSeed(7);
    sparks.Play();
    sparks.SetRaycastTarget(false);
    h.sparks = &sparks;

    // A coin that turns about its vertical axis: the turn shows as a changing width.
    RectTransform& coinSlot = b.At("Coin Slot", card, 40, 370, 84, 84);
    // The slot holds the place in the card, so the coin can be centred in it and only the coin,
    // with its letter as a child, turns.
    RectTransform& coin = b.Node("Coin", &coinSlot);
    coin.Place({0.5f, 0.5f}, {84, 84});  // turns about its own centre
    Image& coinImage = Paint(b, coin, Palette::kGold);
    coinImage.SetSprite(ProceduralSprites::Circle(128));
    RectTransform& coinMark = b.Node("K", &coin);
    coinMark.Stretch();
    Write(b, coinMark, "K", 48, Color::FromHex(0x8A5A00), FontFace::Bold, TextAnchor::MiddleCenter);
    coin.gameObject().AddComponent<Spin>(Vector3{0, 120, 0});
    RectTransform& coinText = b.At("Coin Label", card, 140, 370, 320, 84);
    Text& balance = Write(b, coinText, "12,450 KAVO", 40, Palette::kGold, FontFace::Bold);
    balance.SetWrap(false);
}

void BuildLanguages(UIBuilder& b, RectTransform& root, GalleryHandles& h) {
    RectTransform& card = Card(b, root, "TWELVE LANGUAGES", 40, 1110, 1000, 770);
    RectTransform& view = b.At("List", card, 24, 70, 952, 684);
    view.gameObject().AddComponent<RectMask>();
    Paint(b, view, Color::Clear());
    RectTransform& content = b.Node("Content", &view);
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 0});
    auto& layout = content.gameObject().AddComponent<VerticalLayoutGroup>();
    layout.SetSpacing(4);
    layout.SetChildForceExpand(true, false);
    content.gameObject().AddComponent<ContentSizeFitter>().SetFit(
        ContentSizeFitter::Fit::Unconstrained, ContentSizeFitter::Fit::PreferredSize);
    const auto& samples = LanguageSamples();
    for (size_t i = 0; i < samples.size(); ++i) {
        RectTransform& row = b.Node(std::string("Row ") + samples[i].code, &content);
        // Twelve rows need 12 x 53 + 11 x 4 = 680 pixels and the view has 684, so the list fits
        // without scrolling; a thirteenth row would not.
        row.gameObject().AddComponent<LayoutElement>().SetPreferredSize(-1, 53);
        Paint(b, row, i % 2 == 0 ? Palette::kWell.WithAlpha(0.7f) : Color::Clear(),
              ProceduralSprites::RoundedRect(14));
        RectTransform& chip = b.At("Code", row, 10, 9, 104, 35);
        Paint(b, chip, Color::FromHex(0x26316A), ProceduralSprites::RoundedRect(17));
        RectTransform& chipText = b.Node("Text", &chip);
        chipText.Stretch();
        Write(b, chipText, samples[i].code, 20, Palette::kTeal, FontFace::Bold,
              TextAnchor::MiddleCenter)
            .SetWrap(false);
        RectTransform& sentence = b.Node("Sentence", &row);
        sentence.Stretch(134, 0, 16, 0);
        Text& t = Write(b, sentence, samples[i].sentence, 31, Palette::kText);
        // Ties the sentence to its own language, since its row does not follow the language picked
        // in the header.
        t.SetLanguageOverride(samples[i].code);
        t.SetWrap(false);
        t.SetAutoShrink(20);
        // One slot per sample: h.sentences must hold at least as many entries as LanguageSamples
        // returns.
        h.sentences[i] = &t;
    }
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.SetContent(&content);
    h.languages = &scroll;
}

}  // namespace

void BuildGallery(Scene& scene, UIRoot& ui, GalleryTerms& terms, GalleryHandles& h) {
    Scene::BuildScope scope(scene);
    const Theme theme;
    UIBuilder b(scene, theme);
    RectTransform& root = RectTransform::Create(scene, "Gallery");
    h.galleryRoot = &root.gameObject();
    h.canvas = &root.gameObject().AddComponent<Canvas>(ui);
    root.gameObject().AddComponent<GraphicRaycaster>();

    // Created first, so the page and its cards come on top; the lights are its children and stay
    // behind as well.
    RectTransform& background = b.Node("Background", &root);
    background.Stretch();
    Paint(b, background, Color::White())
        .SetGradient(Palette::kBackgroundBottom, Palette::kBackgroundTop);
    // Two soft lights behind the cards.
    for (int i = 0; i < 2; ++i) {
        RectTransform& light = b.Node("Light", &background);
        light.Place(i == 0 ? Vector2{0.1f, 0.85f} : Vector2{0.95f, 0.35f}, {1100, 1100});
        Image& img = Paint(
            b, light, i == 0 ? Color::FromHex(0x6A4CFF, 0.35f) : Color::FromHex(0x1FB5A0, 0.25f));
        img.SetSprite(ProceduralSprites::Glow(256));
        img.SetRaycastTarget(false);
    }
    // The content keeps to the reference width, centred, whatever the window's shape.
    RectTransform& page = b.Node("Page", &root);
    // The anchors meet in the middle horizontally and span the full height, so the size delta
    // means 1080 wide and nothing added to the height. The two columns of cards fill it from 40 to
    // 530 and from 550 to 1040.
    page.SetAnchors({0.5f, 0}, {0.5f, 1});
    page.SetPivot({0.5f, 0.5f});
    page.SetSizeDelta({1080, 0});

    BuildHeader(b, page, terms, h);
    BuildButtons(b, page, h);
    BuildToggles(b, page, h);
    BuildInputs(b, page, h);
    BuildEffects(b, page, h);
    BuildLanguages(b, page, h);

    // The platform's widgets read the shipped theme and UI settings; a tree without them
    // still shows the page, in the built-in values.
    const std::string assets = NUMBRAWL_ASSET_DIR;
    // The theme is loaded first because the settings are read against it. A throw leaves its
    // target unassigned: if the theme fails, h.widgets.theme keeps the value it had; if only the
    // settings fail, the loaded theme stays and FromTheme derives the settings from it. Either way
    // the error is logged and the page is still built.
    try {
        h.widgets.theme = Theme::LoadFile(assets + "/" + std::string(Theme::kFileName));
        h.widgets.settings = kavo::UISettings::LoadFile(
            assets + "/" + std::string(kavo::UISettings::kFileName), h.widgets.theme);
    } catch (const std::exception& e) {
        Log::Error(std::string("gallery: ") + e.what() + "; showing the built-in look");
        h.widgets.settings = kavo::UISettings::FromTheme(h.widgets.theme);
    }
    // Runs on both paths, once the settings are final and before the page is built with them.
    h.widgets.settings.BuildInstanceMaterials();
    BuildWidgetsPage(scene, ui, h.widgets);
    // The back button can be reached only once BuildWidgetsPage has run.
    h.widgets.backButton->onClick().Subscribe([&h] { ShowWidgetsPage(h, false); });
}

// Activates one page's root and deactivates the other's from the same flag, so a repeated call
// changes nothing. It follows the root and canvas pointers in `h`, so both pages have to be built
// before it runs.
void ShowWidgetsPage(GalleryHandles& h, bool show) {
    // One page at a time: an inactive page's canvas neither draws nor takes touches.
    h.galleryRoot->SetActive(!show);
    h.widgets.canvas->gameObject().SetActive(show);
}

}  // namespace gallery

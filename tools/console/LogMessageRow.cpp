/*
 * Builds the objects of one list row and refills them for whichever message the row shows. Make
 * creates the marker, text, counter and three context labels once and keeps pointers to them; Show
 * then sets their texts, colours and visibility. A tap goes back to the Log by row index, and the
 * Log flips the message's context and refreshes the list.
 */
#include "tools/console/LogMessageRow.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "tools/console/ConsoleSettings.h"
#include "tools/console/Log.h"
#include "tools/console/LogMessage.h"

namespace devtools {
namespace {

using engine::RectTransform;

// A band across the top of `parent`, `top` units down and `height` high, less side insets.
RectTransform& Band(engine::UIBuilder& kit, const std::string& name, RectTransform& parent,
                    float top, float height, float left = 0, float right = 0) {
    // The band stretches with its parent and hangs from its top edge. Insets shrink the width by
    // their sum and shift the centre by half their difference: left 32 and right 16 in a parent
    // 1000 wide give a width of 952 centred at 508, so the edges lie at 32 and 984.
    RectTransform& rt = kit.Node(name, &parent);
    rt.SetAnchors({0, 1}, {1, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetSizeDelta({-(left + right), height});
    rt.SetAnchoredPosition({(left - right) * 0.5f, -top});
    return rt;
}

constexpr float kMarkerLeft = 16;
constexpr float kTextLeft = 48;
constexpr float kCountWidth = 96;

}  // namespace

// The log and the settings are kept as pointers, so both must outlive the row.
LogMessageRow& LogMessageRow::Make(engine::UIBuilder& kit, RectTransform& row, Log& log,
                                   const ConsoleSettings& settings) {
    const engine::Theme& theme = kit.theme();
    auto& self = row.gameObject().AddComponent<LogMessageRow>();
    self._log = &log;
    self._settings = &settings;

    // The whole row takes the tap that shows its context.
    kit.PictureOn(row, nullptr, engine::Color::Clear()).SetRaycastTarget(true);
    auto& tap = row.gameObject().AddComponent<engine::Button>();
    LogMessageRow* me = &self;
    // The index is read at the time of the tap, not when the row is built, so a reused row toggles
    // the line it shows now.
    tap.onClick().Subscribe([me] { me->_log->ToggleContext(me->_index); });
    // Under the whole row, its context included.
    RectTransform& divider = kit.Fill("Divider", row, kMarkerLeft, 0, kMarkerLeft, 0);
    // These anchors replace the fill with a strip 2 units high on the row's bottom edge, so the
    // divider moves down when the row grows for its context.
    divider.SetAnchors({0, 0}, {1, 0});
    divider.SetPivot({0.5f, 0});
    divider.SetSizeDelta({-2 * kMarkerLeft, 2});
    divider.SetAnchoredPosition({0, 0});
    kit.PictureOn(divider, nullptr, theme.colors.buttonBorder.WithAlpha(0.25f));

    auto& line = Band(kit, "Line", row, 0, Log::kRowHeight);
    auto& marker = kit.Place("Marker", line, {0, 0.5f}, {10, 56}, {kMarkerLeft + 5, 0});
    self._textMarker = &kit.PictureOn(marker, engine::ProceduralSprites::RoundedRect(5),
                                      engine::Color::White(), engine::Image::Type::Sliced);

    // The right inset of 112 keeps the text clear of the counter, and the mask clips a line too
    // long for the area.
    auto& textArea = kit.Fill("Text Area", line, kTextLeft, 0, kCountWidth + 16, 0);
    textArea.gameObject().AddComponent<engine::RectMask>();
    self._textLogString =
        &kit.TextOn(kit.Fill("Text", textArea), "", theme.type.caption, engine::FontFace::Regular,
                    theme.colors.text, engine::TextAnchor::MiddleLeft);
    // A log line is not a translated term, so its language is fixed instead of following the UI's.
    self._textLogString->SetLanguageOverride("en");

    auto& count =
        kit.Place("Count", line, {1, 0.5f}, {kCountWidth, 56}, {-kCountWidth * 0.5f - 8, 0});
    self._countGo = &count.gameObject();
    self._countBackground = &kit.PictureOn(count, engine::ProceduralSprites::RoundedRect(28),
                                           engine::Color::White(), engine::Image::Type::Sliced);
    self._countText = &kit.TextOn(kit.Fill("Number", count), "", theme.type.caption,
                                  engine::FontFace::Bold, theme.colors.text);

    // Starts right below the line and is three context lines high: 96 + 144 = 240, the height
    // Log::RowHeight gives an open row. Change the two together.
    auto& context =
        Band(kit, "Context", row, Log::kRowHeight, 3 * Log::kContextLineHeight, kTextLeft - 16, 16);
    self._contextGo = &context.gameObject();
    self._contextBackground = &kit.PictureOn(context, engine::ProceduralSprites::RoundedRect(16),
                                             engine::Color::White(), engine::Image::Type::Sliced);
    // One masked label each for hook, routine and object, in the order Show reads them.
    for (int i = 0; i < 3; ++i) {
        auto& area =
            Band(kit, "Context " + std::to_string(i), context,
                 static_cast<float>(i) * Log::kContextLineHeight, Log::kContextLineHeight, 16, 16);
        area.gameObject().AddComponent<engine::RectMask>();
        self._textLogStackTrace[i] = &kit.TextOn(
            kit.Fill("Text", area), "", theme.type.caption * 0.9f, engine::FontFace::Regular,
            theme.colors.text, engine::TextAnchor::MiddleLeft);
    }
    return self;
}

// The row may have shown another message before, so what depends on the message is set both ways,
// including switching the counter and context off.
void LogMessageRow::Show(size_t index, const LogMessage& message) {
    _index = index;
    const engine::Color c = _settings->ConvertLogTypeToColor(message.Type());
    const engine::Color dark = ConsoleSettings::Darkened(c);
    _textLogString->SetText(message.LogString());
    _textLogString->SetColor(c);
    _textMarker->SetColor(c);
    _countGo->SetActive(message.CountVisible());
    _countText->SetText(std::to_string(message.Count()));
    _countText->SetColor(c);
    _countBackground->SetColor(dark);

    _contextGo->SetActive(message.ShowStackTrace());
    // A hidden context keeps its old texts; they are rewritten by the next Show that finds it
    // open.
    if (!message.ShowStackTrace())
        return;
    // The context reads in the type's colour over the darkened one: the colour of a line's
    // trace, made legible on the console's dark ground.
    _contextBackground->SetColor(dark.WithAlpha(0.55f));
    const engine::LogContext& ctx = message.StackTrace();
    engine::Text& hook = *_textLogStackTrace[0];
    engine::Text& routine = *_textLogStackTrace[1];
    engine::Text& object = *_textLogStackTrace[2];
    for (engine::Text* t : _textLogStackTrace)
        t->SetColor(c);
    // Each part has its own term for a missing value, so the label says so instead of keeping the
    // previous message's value.
    if (ctx.hook.empty()) {
        hook.SetTerm("console_context_no_hook");
    } else {
        hook.SetTerm("console_context_hook");
        hook.SetArguments({ctx.hook});
    }
    // Routine 0 stands for none, so real routine numbers must differ from it.
    if (ctx.routine == 0) {
        routine.SetTerm("console_context_no_routine");
    } else {
        routine.SetTerm("console_context_routine");
        routine.SetArguments({std::to_string(ctx.routine)});
    }
    // The component is shown only together with an object path; without a path it is left out.
    if (ctx.objectPath.empty()) {
        object.SetTerm("console_context_no_object");
    } else {
        object.SetTerm("console_context_object");
        object.SetArguments({ctx.objectPath, ctx.component});
    }
}

}  // namespace devtools

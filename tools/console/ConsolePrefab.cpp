/*
 * Builds the console as one object tree in the given scene, adds the components that run it and
 * returns pointers to the pieces. The settings go into the Log component first, and later parts
 * are given a reference to that copy. Widgets are made before the components that take them by
 * reference, and the button and option handlers are connected last, when their targets exist. The
 * list gets its rows through callbacks that ask the log for heights and contents.
 */
#include "tools/console/ConsolePrefab.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBuilder.h"
#include "tools/console/Console.h"
#include "tools/console/ConsoleCommands.h"
#include "tools/console/FpsDisplay.h"
#include "tools/console/Log.h"
#include "tools/console/LogMessageRow.h"
#include "tools/console/LogTypeToggle.h"

namespace devtools {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::UIBuilder;

constexpr const char* kIconAdd = "\xEE\x85\x85";    // U+E145
constexpr const char* kIconClose = "\xEE\x97\x8D";  // U+E5CD

// Pointers to objects owned by the scene; sample stays null for a chip built without a sample
// button.
struct Chip {
    engine::Toggle* toggle = nullptr;
    engine::Text* label = nullptr;
    engine::Button* sample = nullptr;
};

// A filter chip that fills its share of a row: tinted in its colour while on.
Chip MakeChip(UIBuilder& kit, RectTransform& row, const std::string& name, const std::string& term,
              Color color, bool on, bool withSample) {
    const engine::Theme& t = kit.theme();
    const float height = t.spacing.touchTarget;
    auto& cell = kit.Node(name, &row);
    auto& layout = cell.gameObject().AddComponent<engine::LayoutElement>();
    // With a preferred width of 0 and a flexible weight of 1, chips divide the row by weight and
    // not by the length of their labels.
    layout.SetPreferredSize(0, height);
    layout.SetFlexible(1, -1);
    const int radius = static_cast<int>(t.radii.chip);
    auto& bg = kit.PictureOn(cell, engine::ProceduralSprites::RoundedRect(radius), t.colors.surface,
                             engine::Image::Type::Sliced);
    bg.SetRaycastTarget(true);
    // This tint is handed to SetGraphic below, so it follows the on state. The outline made after
    // it is not, so it stays visible when the chip is off.
    auto& mark = kit.PictureOn(kit.Fill("On", cell), engine::ProceduralSprites::RoundedRect(radius),
                               color.WithAlpha(0.22f), engine::Image::Type::Sliced);
    kit.PictureOn(
        kit.Fill("Edge", cell),
        engine::ProceduralSprites::RoundedOutline(radius, static_cast<int>(t.radii.outline)),
        color.WithAlpha(0.7f), engine::Image::Type::Sliced);
    Chip chip;
    // The label leaves room for the sample button: its right inset is 16 + 96 = 112 with one and
    // 16 without.
    const float sampleWidth = withSample ? 96.0f : 0.0f;
    auto& labelRt = kit.Fill("Label", cell, 24, 0, 16 + sampleWidth, 0);
    chip.label = &kit.TextOn(labelRt, "", t.type.caption, engine::FontFace::Bold, color,
                             engine::TextAnchor::MiddleLeft);
    chip.label->SetTerm(term);
    // Long translations may shrink, but not below this size: a caption of 40 with a floor of 0.6
    // would stop at 24.
    chip.label->SetAutoShrink(t.type.caption * t.type.shrinkFloor);
    chip.toggle = &cell.gameObject().AddComponent<engine::Toggle>();
    chip.toggle->SetTargetGraphic(&bg);
    chip.toggle->SetColors(kit.PressColors());
    chip.toggle->SetGraphic(&mark);
    // The starting state is set silently and reaches no handler. For Collapse and Listen this
    // means the values passed by BuildConsole must agree with the state the log itself starts in.
    chip.toggle->SetIsOnWithoutNotify(on);
    if (withSample) {
        // Anchored to the middle of the right edge. The offset is -48 - 8 = -56, so a button 96
        // wide covers 8 to 104 from that edge and ends 8 short of the label's inset of 112.
        auto& holder = kit.Place("Sample", cell, {1, 0.5f}, {sampleWidth, height},
                                 {-sampleWidth * 0.5f - 8, 0});
        chip.sample = &kit.Button(holder, {.name = "Sample",
                                           .icon = kIconAdd,
                                           .kind = engine::ButtonKind::Plain,
                                           .size = {sampleWidth, height}});
    }
    return chip;
}

RectTransform& ChipRow(UIBuilder& kit, RectTransform& column, const std::string& name) {
    return kit.Row(column,
                   {.name = name, .spacing = 16, .size = {-1, kit.theme().spacing.touchTarget}});
}

}  // namespace

ConsoleView BuildConsole(engine::Scene& scene, engine::UIRoot& ui, const engine::Theme& theme,
                         const ConsoleSettings& settings) {
    engine::Scene::BuildScope scope(scene);
    UIBuilder kit(scene, theme);
    ConsoleView v;

    auto& root = kit.Node("DeveloperConsole", nullptr);
    v.canvas = &root.gameObject().AddComponent<engine::Canvas>(ui);
    v.canvas->SetSortingOrder(kConsoleSortingOrder);
    root.gameObject().AddComponent<engine::GraphicRaycaster>();
    // The list keeps the settings; the parts below read them from it.
    v.log = &root.gameObject().AddComponent<Log>(settings);
    // Refers to the log component's copy, not to the argument, so the parts given this reference
    // do not depend on the caller keeping its settings.
    const ConsoleSettings& s = v.log->Settings();

    // Only this child is hidden when the console closes. Console, DevelopmentTools and Log sit on
    // the root, so the code that has to reopen the window is not on the object being switched off.
    auto& window = kit.Fill("Window", root);
    v.window = &window;
    kit.PictureOn(window, nullptr, theme.colors.groundBottom)
        .SetRaycastTarget(true);  // the game under the open console takes no taps
    auto& col = kit.Column(window, {.name = "Body", .spacing = 24, .padding = 32});

    // Title, frame rate, close.
    auto& header =
        kit.Row(col, {.name = "Header", .spacing = 16, .size = {-1, theme.spacing.touchTarget}});
    v.title = &kit.Label(header, "console_title",
                         {.style = engine::Theme::TextStyle::Heading,
                          .align = engine::TextAnchor::MiddleLeft,
                          .wrap = false});
    // The title takes the spare width, which pushes the frame rate and the close button to the
    // right end.
    RectTransform::Of(v.title->gameObject())
        .gameObject()
        .AddComponent<engine::LayoutElement>()
        .SetFlexible(1, -1);
    // The four children need 120 + 24 + 64 + 152 = 360, plus three gaps of 8, which makes 384 of
    // the 400. Widening one of them by more than 16 needs a wider group.
    auto& fpsGroup = kit.Row(header, {.name = "Fps", .spacing = 8, .size = {400, -1}});
    engine::Text& current = kit.Value(fpsGroup, "0",
                                      {.style = engine::Theme::TextStyle::Heading,
                                       .align = engine::TextAnchor::MiddleRight,
                                       .size = {120, -1}});
    kit.Value(fpsGroup, "/", {.style = engine::Theme::TextStyle::Caption, .size = {24, -1}});
    engine::Text& target = kit.Value(fpsGroup, "0",
                                     {.style = engine::Theme::TextStyle::Caption,
                                      .align = engine::TextAnchor::MiddleLeft,
                                      .size = {64, -1}});
    kit.Label(fpsGroup, "console_fps",
              {.style = engine::Theme::TextStyle::Caption,
               .align = engine::TextAnchor::MiddleLeft,
               .wrap = false,
               .size = {152, -1}});
    // The component sits on the group itself, the same object that Console receives below and
    // switches on and off.
    v.fps = &fpsGroup.gameObject().AddComponent<FpsDisplay>(current, target, s);
    v.close = &kit.Button(header, {.name = "Close",
                                   .icon = kIconClose,
                                   .kind = engine::ButtonKind::Plain,
                                   .size = {theme.spacing.touchTarget, -1}});

    // The filters, collapse, listen, the frame-rate switch and clear, three to a row.
    RectTransform* rows[3] = {&ChipRow(kit, col, "Filters 1"), &ChipRow(kit, col, "Filters 2"),
                              &ChipRow(kit, col, "Options")};
    std::vector<LogTypeToggle*> toggles;
    for (LogType type : kLogTypes) {
        const size_t i = static_cast<size_t>(type);
        // The enum value serves both as the array index and as the choice of row: value 2 goes to
        // the first row, value 3 to the second. The values must therefore stay below
        // kLogTypeCount.
        RectTransform& row = *rows[i < 3 ? 0 : 1];
        // Each filter starts on. For Assert no sample button is made, and the null is passed on to
        // LogTypeToggle.
        Chip chip =
            MakeChip(kit, row, std::string(LogTypeName(type)), std::string(LogTypeTerm(type)),
                     s.ConvertLogTypeToColor(type), true, type != LogType::Assert);
        v.typeSwitches[i] = chip.toggle;
        v.samples[i] = chip.sample;
        v.typeToggles[i] = &chip.toggle->gameObject().AddComponent<LogTypeToggle>(
            type, s, *chip.label, *chip.toggle, chip.sample);
        toggles.push_back(v.typeToggles[i]);
    }
    // Added after the loop, so it follows the type chips in the second row.
    v.clear = &kit.Button(*rows[1], {.name = "Clear", .term = "console_clear"});
    const Color option = theme.colors.clockRing;
    v.collapse =
        MakeChip(kit, *rows[2], "Collapse", "console_collapse", option, false, false).toggle;
    v.listen = MakeChip(kit, *rows[2], "Listen", "console_listen", option, true, false).toggle;
    // The starting value is provisional: Console::Awake replaces it with whether the display is
    // active.
    v.fpsSwitch =
        MakeChip(kit, *rows[2], "FpsSwitch", "console_fps_switch", option, true, false).toggle;
    v.log->SetLogTypeToggles(toggles);

    // The lines.
    Log* log = v.log;
    // The callbacks copy the log pointer because they outlive this function's locals. bindRow
    // depends on makeRow having put a LogMessageRow on the same row, and its index counts the
    // lines currently shown, as log->Shown expects.
    v.list = &kit.ScrollList(col, {.name = "Lines",
                                   .heightOf = [log](size_t row) { return log->RowHeight(row); },
                                   .padding = 8,
                                   .makeRow =
                                       [log](UIBuilder& k, RectTransform& row) {
                                           LogMessageRow::Make(k, row, *log, log->Settings());
                                       },
                                   .bindRow =
                                       [log](RectTransform& row, size_t index) {
                                           row.gameObject().GetComponent<LogMessageRow>()->Show(
                                               index, log->Shown(index));
                                       }});
    if (auto* bg = v.list->gameObject().GetComponent<engine::Image>()) {
        bg->SetSprite(engine::ProceduralSprites::RoundedRect(static_cast<int>(theme.radii.chip)));
        bg->SetType(engine::Image::Type::Sliced);
        bg->SetColor(theme.colors.surface);
    }
    // The list's callbacks need the log and the log needs the list, so the log is created first
    // and given its list here.
    v.log->SetContent(v.list);

    // The input line.
    auto& inputRow =
        kit.Row(col, {.name = "Input", .spacing = 16, .size = {-1, theme.spacing.touchTarget}});
    v.input = &kit.Field(inputRow, {.name = "Line", .placeholderTerm = "console_input_hint"});
    v.commands = &v.input->gameObject().AddComponent<ConsoleCommands>(*v.input);
    v.send = &kit.Button(inputRow, {.name = "Send",
                                    .term = "console_send",
                                    .kind = engine::ButtonKind::Main,
                                    .size = {330, -1}});

    // Three spare buttons for experiments.
    auto& spareRow =
        kit.Row(col, {.name = "Spare", .spacing = 16, .size = {-1, theme.spacing.touchTarget}});
    // Filled in step with v.spare, so index i means the same button in the view and in
    // DevelopmentTools.
    std::array<DevelopmentTools::SpareButton, 3> spare;
    for (size_t i = 0; i < 3; ++i) {
        v.spare[i] =
            &kit.Button(spareRow, {.name = "Spare " + std::to_string(i), .term = "console_unused"});
        spare[i] = {v.spare[i], UIBuilder::ButtonLabel(*v.spare[i]),
                    UIBuilder::ButtonBackground(*v.spare[i])};
    }

    // Comes late because it takes the window, the frame-rate group and its switch, all built
    // above; DevelopmentTools in turn takes the console.
    v.console = &root.gameObject().AddComponent<Console>(
        window, fpsGroup.gameObject(), *v.fpsSwitch, s.slideDuration, s.slideCurve, s.toggleKey);
    v.tools = &root.gameObject().AddComponent<DevelopmentTools>(*v.canvas, *v.console, spare);

    // The handlers capture plain pointers to components of the same scene, not the local view. The
    // frame-rate switch is missing here because Console::Awake subscribes to it.
    Console* console = v.console;
    ConsoleCommands* commands = v.commands;
    // This is a toggle and not a plain close: pressed while the window is still sliding out, it
    // brings the window back.
    v.close->onClick().Subscribe([console] { console->ToggleWindow(); });
    v.clear->onClick().Subscribe([log] { log->Clear(); });
    v.collapse->onValueChanged().Subscribe([log](bool on) { log->TogglePressedCollapse(on); });
    v.listen->onValueChanged().Subscribe([log](bool on) { log->TogglePressedListen(on); });
    // Shares RunCommand with the Enter key, so both ways of sending treat the text alike.
    v.send->onClick().Subscribe([commands] { commands->RunCommand(); });
    return v;
}

}  // namespace devtools

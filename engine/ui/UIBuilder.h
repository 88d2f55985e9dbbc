#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/Theme.h"

namespace engine {

class Button;
class RectTransform;
class Scene;
class ScrollList;
class Toggle;
class UIBuilder;

// What each element of the builder is made from. A field left at its default takes the
// theme's value (see UIBuilder's rules).
struct StackSpec {
    std::string name{};
    float spacing = -1;  // between children; negative: the theme's gap
    float padding = 0;   // on all four sides
    TextAnchor align = TextAnchor::UpperCenter;
    bool expandChildren = true;  // children fill the cross axis (a column's width)
    Vector2 size{-1, -1};        // preferred size in the parent's layout; negative: content
    float flexible = 0;          // share of the parent's surplus along its axis
};

struct LabelSpec {
    std::string name{};
    Theme::TextStyle style = Theme::TextStyle::Body;
    std::optional<Color> color{};  // default: text (captions: mutedText)
    TextAnchor align = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool shrink = true;    // shrink down to the theme's floor when it does not fit
    Vector2 size{-1, -1};  // preferred size; negative: the text's own
    bool catchesTouches = false;
    float flexible = 0;  // share of the parent's surplus (a title between two buttons: 1)
};

enum class ButtonKind : uint8_t {
    Main,       // the one main action of a screen: green pill
    Danger,     // an action that cannot be undone (deleting the account): red pill
    Secondary,  // violet pill with its border
    Plain,      // a label or an icon that can be tapped, no pill
};

struct ButtonSpec {
    std::string name{};
    std::string term{};  // the label; empty: none
    std::string icon{};  // an icon-font glyph (UTF-8) before the label, or alone
    ButtonKind kind = ButtonKind::Secondary;
    Vector2 size{-1, -1};  // negative width: fills; negative height: the touch target
};

struct PictureSpec {
    std::string name{};
    SpritePtr sprite{};  // null: a plain rectangle of `color`
    Color color = Color::White();
    Vector2 size{-1, -1};  // preferred size; negative: fills the cross axis
    Image::Type type = Image::Type::Simple;
    bool preserveAspect = false;
    bool catchesTouches = false;
};

struct FieldSpec {
    std::string name{};
    std::string placeholderTerm{};
    InputField::ContentType content = InputField::ContentType::Standard;
    std::string icon{};  // an icon-font glyph at the left
    Vector2 size{-1, -1};
};

struct ToggleSpec {
    std::string name{};
    std::string term{};  // the label at the left
    std::string icon{};
    bool on = false;
    Vector2 size{-1, -1};
};

struct ScrollListSpec {
    std::string name{};
    size_t count = 0;
    float rowHeight = -1;  // negative: the touch target
    // Per-row heights; empty: every row is rowHeight high.
    std::function<float(size_t index)> heightOf{};
    float spacing = 0;
    float padding = 0;  // above the first and below the last row
    Vector2 size{-1, -1};
    float flexible = 1;  // a list takes the room that is left by default
    // Builds the objects of one row, once per row object.
    std::function<void(UIBuilder& kit, RectTransform& row)> makeRow{};
    // Shows item `index` in a row object made by makeRow.
    std::function<void(RectTransform& row, size_t index)> bindRow{};
};

struct CardSpec {
    std::string name = "Card";
    float padding = -1;  // negative: the theme's
    float spacing = -1;  // negative: the theme's gap
    Vector2 size{-1, -1};
    bool shadow = true;
};

// The one way screens are declared, in the game and in the platform.
//
// The rules of the kit:
// 1. Screens flow. A screen is a tree of Columns and Rows (layout groups with the theme's
//    padding and spacing); leaves size themselves (a label by its text, a button by the
//    touch target) and a column gives each child its full width. Nothing is placed by
//    numbers unless the design itself is absolute (the play screen's clock sits in a corner
//    by design): for those, and only those, use Place, Centre, Fill and At.
// 2. Text on screen is a term. Label(term) is the normal way to show text; the words come
//    from the term tables and follow the language. Value(text) is for what the program
//    computes at run time (numbers, amounts, e-mail addresses), never for words.
// 3. Every value a designer tunes comes from the Theme: colours by role, the type scale,
//    radii, spacing, motion. A spec field left at its default takes the theme's value; a
//    screen overrides one only with a reason.
// 4. Long lists are ScrollLists. Their cost is their visible rows: rows are made once, reused
//    as the list scrolls, and bound to their item by index.
// 5. What a screen's handlers and tests need is returned as a reference; keep it in the
//    screen's View struct. The builder keeps nothing: every object it makes belongs to the
//    scene, and the builder (and its theme) may go once the screen is built.
// 6. A label wraps at its language's line breaks and, when it still does not fit its box
//    (German, Russian), shrinks down to the theme's floor; boxes are designed for the longest
//    language.
//
// Every spec has a `name` for the object it makes; left empty, the object is named after its
// kind and term, so scene dumps and test loops find it.
class UIBuilder {
  public:
    // Holds references only: the scene and the theme must outlive the builder.
    UIBuilder(Scene& scene, const Theme& theme, std::string assetFolder = {});

    using StackSpec = engine::StackSpec;
    using LabelSpec = engine::LabelSpec;
    using ButtonKind = engine::ButtonKind;
    using ButtonSpec = engine::ButtonSpec;
    using PictureSpec = engine::PictureSpec;
    using FieldSpec = engine::FieldSpec;
    using ToggleSpec = engine::ToggleSpec;
    using ScrollListSpec = engine::ScrollListSpec;
    using CardSpec = engine::CardSpec;

    Scene& scene() const { return _scene; }
    const Theme& theme() const { return _theme; }

    // ---- Flowing layout ---------------------------------------------------------------
    // A column: children top to bottom.
    RectTransform& Column(RectTransform& parent, const StackSpec& spec = {});
    // A row: children left to right, vertically centred unless `align` says otherwise.
    RectTransform& Row(RectTransform& parent, const StackSpec& spec = {});

    // The translation of `term`, re-shown when the language changes.
    Text& Label(RectTransform& parent, std::string term, const LabelSpec& spec = {});
    // A value computed at run time, shown as it is (rule 2).
    Text& Value(RectTransform& parent, std::string text, const LabelSpec& spec = {});

    engine::Button& Button(RectTransform& parent, const ButtonSpec& spec);
    // The label and the background of a button made by Button (null when it has none).
    static Text* ButtonLabel(engine::Button& button);
    static Image* ButtonBackground(engine::Button& button);
    // Paints a button's background as a filled pill of `fill` (Main and Danger buttons), for a
    // button whose kind changes with the question it answers.
    static void PaintFilledPill(Image& background, Color fill);

    Image& Picture(RectTransform& parent, const PictureSpec& spec);

    // A text field on the surface colour with its outline, a placeholder term and a caret.
    InputField& Field(RectTransform& parent, const FieldSpec& spec);

    // A row that is a switch: the whole row takes the tap, the knob slides to its side.
    engine::Toggle& Toggle(RectTransform& parent, const ToggleSpec& spec);

    // A masked vertical list that scrolls and whose cost is its visible rows (rule 4). The
    // list makes its rows when it learns its height, with a builder of its own over a copy of
    // the theme, so this builder may go.
    engine::ScrollList& ScrollList(RectTransform& parent, ScrollListSpec spec);

    // A rounded card (fill, outline, soft shadow) that is itself a column.
    RectTransform& Card(RectTransform& parent, const CardSpec& spec = {});

    // ---- Absolute placement (rule 1) --------------------------------------------------
    // A UI object as the last child of `parent` (a root when null), covering nothing yet.
    RectTransform& Node(const std::string& name, RectTransform* parent);
    // Covering its parent, less insets.
    RectTransform& Fill(const std::string& name, RectTransform& parent, float left = 0,
                        float bottom = 0, float right = 0, float top = 0);
    // Of `size`, its centre at `position` from the anchor point of the parent (fractions:
    // (0.5, 1) is the middle of the top edge).
    RectTransform& Place(const std::string& name, RectTransform& parent, Vector2 anchor,
                         Vector2 size, Vector2 position);
    // The same from the parent's centre.
    RectTransform& Centre(const std::string& name, RectTransform& parent, Vector2 size,
                          Vector2 position = {});
    // By its top-left corner, `x` right and `y` down from the parent's top-left.
    RectTransform& At(const std::string& name, RectTransform& parent, float x, float y, float w,
                      float h);
    // A picture on an object that is already placed; it catches no touches.
    Image& PictureOn(RectTransform& rt, SpritePtr sprite, Color color,
                     Image::Type type = Image::Type::Simple);
    // Text on an object that is already placed, one line, catching no touches.
    Text& TextOn(RectTransform& rt, const std::string& text, float size, FontFace face, Color color,
                 TextAnchor align = TextAnchor::MiddleCenter);
    // A soft additive light of `diameter` units centred in `parent`; it catches no touches.
    Image& Light(const std::string& name, RectTransform& parent, float diameter, Color color);

    // A picture file of the art folder ("brain.svg"); null without an asset folder.
    SpritePtr Art(const std::string& file) const;
    // The press colours of the kit's buttons.
    Selectable::ColorBlock PressColors() const;

  private:
    RectTransform& Stack(RectTransform& parent, const StackSpec& spec, bool vertical);
    Text& MakeText(RectTransform& parent, const std::string& name, const LabelSpec& spec);

    Scene& _scene;
    const Theme& _theme;
    std::string _assetFolder;
};

}  // namespace engine

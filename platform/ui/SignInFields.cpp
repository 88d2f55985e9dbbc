/*
 * Assembles the input widgets of the sign-in forms from the panel kit's plain controls. Each
 * method first makes the engine control under the given parent, then adds to the same game object
 * the component that gives it its behaviour, and returns that component. The password field and
 * the busy button also get child objects, which must exist before the component because its
 * constructor takes them.
 */
#include "platform/ui/SignInFields.h"

#include <utility>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "platform/ui/PanelKit.h"
#include "platform/ui/widgets/ButtonBlueWithSpinner.h"
#include "platform/ui/widgets/InputFieldEmail.h"
#include "platform/ui/widgets/InputFieldPassword.h"

namespace kavo {
namespace {

// Material icon font glyphs.
constexpr const char* kIconMail = "\xee\x85\x98";     // U+E158 mail
constexpr const char* kIconLock = "\xee\xa2\x97";     // U+E897 lock
constexpr const char* kIconShow = "\xee\xa3\xb4";     // U+E8F4 visibility
constexpr const char* kIconHide = "\xee\xa3\xb5";     // U+E8F5 visibility_off
constexpr const char* kIconSpinner = "\xee\xa1\xa3";  // U+E863 autorenew

}  // namespace

InputFieldEmail& SignInFields::Email(PanelKit& k, engine::RectTransform& parent) {
    engine::InputField& input =
        k.ui().Field(parent, {.name = "InputEmail",
                              .placeholderTerm = "email_hint",
                              .content = engine::InputField::ContentType::EmailAddress,
                              .icon = kIconMail});
    return input.gameObject().AddComponent<InputFieldEmail>(input);
}

InputFieldPassword& SignInFields::Password(PanelKit& k, engine::RectTransform& parent) {
    engine::InputField& input =
        k.ui().Field(parent, {.name = "InputPassword",
                              .placeholderTerm = "password_hint",
                              .content = engine::InputField::ContentType::Password,
                              .icon = kIconLock});
    auto& fieldRt = engine::RectTransform::Of(input.gameObject());
    // The theme's touch target sets both the holder and the button, so the icon's clickable area
    // follows the theme.
    const float side = k.theme().spacing.touchTarget;
    // Each button sits in its own holder at the field's right end; the holders are what
    // the password widget shows and hides.
    auto place = [&](const char* name,
                     const char* icon) -> std::pair<engine::RectTransform*, engine::Button*> {
        // Anchored to the middle of the field's right edge and moved left by half its own width; a
        // side of 48 gives an offset of -24. Both holders get the same place, so only one of them
        // should show at a time.
        auto& holder = k.ui().Place(name, fieldRt, {1, 0.5f}, {side, side}, {-side * 0.5f, 0});
        engine::Button& b = k.ui().Button(holder, {.name = std::string(name) + "Button",
                                                   .icon = icon,
                                                   .kind = engine::ButtonKind::Plain,
                                                   .size = {side, side}});
        return {&holder, &b};
    };
    auto [showHolder, show] = place("ShowPassword", kIconShow);
    auto [hideHolder, hide] = place("HidePassword", kIconHide);
    // The widget receives the holders, not the buttons, so hiding one takes its button along.
    auto& password = input.gameObject().AddComponent<InputFieldPassword>(
        input, showHolder->gameObject(), hideHolder->gameObject());
    // The click handlers outlive this call, so they copy the component's address rather than refer
    // to a local. The component sits on the field that also carries the buttons.
    InputFieldPassword* p = &password;
    show->onClick().Subscribe([p] { p->ButtonPressedShowPassword(); });
    hide->onClick().Subscribe([p] { p->ButtonPressedHidePassword(); });
    return password;
}

ButtonBlueWithSpinner& SignInFields::BusyAction(PanelKit& k, engine::RectTransform& parent,
                                                const std::string& term, const UISettings& settings,
                                                engine::Button*& button) {
    // An output for the caller: whatever pointer was passed in is overwritten. No click is
    // subscribed here, so the caller wires the action itself.
    button = &k.MainAction(parent, term);
    auto& buttonRt = engine::RectTransform::Of(button->gameObject());
    // The spinner scales with the body text: a body size of 30 gives a side of 48, used for both
    // the box and the glyph.
    const float side = k.theme().type.body * 1.6f;
    auto& spinner = k.ui().Centre("Spinner", buttonRt, {side, side});
    k.ui().TextOn(spinner, kIconSpinner, side, engine::FontFace::Icons, k.theme().colors.text);
    // Starts hidden, so that the idle button shows only its label.
    spinner.gameObject().SetActive(false);
    // The label is dereferenced without a test, so this relies on MainAction making a button that
    // has one.
    return button->gameObject().AddComponent<ButtonBlueWithSpinner>(
        settings, *engine::UIBuilder::ButtonLabel(*button), *button, spinner.gameObject());
}

}  // namespace kavo

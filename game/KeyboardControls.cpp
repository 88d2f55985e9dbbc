/*
 * Lets the player answer, confirm and pause from the keyboard. Update keeps the keyboard focus on
 * this object while the platform is closed and no text field wants it; characters and edit keys
 * then arrive through OnTextInput and OnEditKey. Typed digits gather in _typed, and buttons that
 * no longer fit are dimmed, until one button is left or Enter picks an exact number. _typedFor
 * holds the numbers shown at that moment, so text typed for one question is dropped when the
 * numbers change.
 */
#include "game/KeyboardControls.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/ButtonAnswer.h"
#include "game/GameManager.h"
#include "game/MenuGameOver.h"
#include "game/MenuPause.h"

namespace Numbrawl {

KeyboardControls::KeyboardControls(GameManager& game, MenuGameOver& menuGameOver,
                                   MenuPause& menuPause, engine::GraphicRaycaster& grGame,
                                   engine::GraphicRaycaster& grUI, engine::EventSystem& events)
    : _game(game),
      _menuGameOver(menuGameOver),
      _menuPause(menuPause),
      _grGame(grGame),
      _grUI(grUI),
      _events(events) {}

void KeyboardControls::Update() {
    // Done before the focus is looked at, so stale text and dimming go even when this object does
    // not take the keyboard.
    if (!_typed.empty() && (ShownNumbers() != _typedFor || Pressable().empty()))
        ClearTyped();
    if (!_takesKeyboard)
        return;
    engine::GameObject* focus = _events.currentSelected();
    if (_game.IsPlatformOpen()) {
        // Gives up the focus only if it is held here, so a field of the platform keeps its own.
        if (focus == &gameObject())
            _events.SetSelected(nullptr);
        return;
    }
    // A text field that has the focus (the developer console's input line) keeps it.
    if (focus != &gameObject() && !_events.WantsTextInput())
        _events.SetSelected(&gameObject());
}

void KeyboardControls::OnTextInput(std::string_view utf8) {
    for (char c : utf8) {
        if ((c >= '0' && c <= '9') || c == '-')
            Type(c);
        else if (c == ' ')
            Press(GameKey::Confirm);
    }
}

void KeyboardControls::OnEditKey(engine::EditKey key) {
    switch (key) {
        case engine::EditKey::Enter:
            // Enter serves a typed answer first; it confirms a menu only when nothing is typed.
            if (_typed.empty())
                Press(GameKey::Confirm);
            else
                PressTyped();
            break;
        case engine::EditKey::Backspace:
            if (!_typed.empty())
                _typed.pop_back();
            // Removing the last character has to undo the dimming too, since an empty text would
            // match every button.
            if (_typed.empty())
                ClearTyped();
            else
                ShowMatches();
            break;
        case engine::EditKey::Escape:
            ClearTyped();
            Press(GameKey::Pause);
            break;
        default:
            break;
    }
}

bool KeyboardControls::Press(GameKey key) {
    switch (key) {
        case GameKey::Pause:
            // The platform's panels take the keyboard while they are open, and a game that is
            // over has its own menu.
            if (_game.IsPlatformOpen() || _game.IsGameOver())
                return false;
            _game.OnPauseButtonClicked();
            return true;
        case GameKey::Confirm:
            // The menus answer only while their raycaster is active, as they would for a tap.
            if (!_grUI.isActiveAndEnabled())
                return false;
            if (_menuGameOver.CanTryAgain()) {
                _menuGameOver.ClickedTryAgain();
                return true;
            }
            if (_menuPause.gameObject().activeInHierarchy()) {
                _menuPause.ButtonPressedResume();
                return true;
            }
            return false;
    }
    return false;
}

// --- Typed answers ---

namespace {

// Compares from the front: "1" fits 12 and 15, and "-" fits every negative number.
bool Matches(const ButtonAnswer& button, std::string_view typed) {
    return std::to_string(button.Number()).starts_with(typed);
}

}  // namespace

std::vector<ButtonAnswer*> KeyboardControls::Pressable() const {
    std::vector<ButtonAnswer*> pressable;
    if (!_grGame.isActiveAndEnabled())
        return pressable;
    for (ButtonAnswer* button : _game.Buttons()) {
        if (button->gameObject().activeInHierarchy() && button->IsClickable())
            pressable.push_back(button);
    }
    return pressable;
}

// Includes hidden and dead buttons, in button order, so the list changes only when a number does.
std::vector<int32_t> KeyboardControls::ShownNumbers() const {
    std::vector<int32_t> numbers;
    for (const ButtonAnswer* button : _game.Buttons())
        numbers.push_back(button->Number());
    return numbers;
}

// With 12, 15 and 7 shown, "1" fits two buttons, so it is kept and 7 is dimmed; "5" then leaves
// only 15, which is pressed at once. Had "7" followed instead, "17" would fit nothing, and the "7"
// alone would start afresh and press 7.
void KeyboardControls::Type(char c) {
    if (!_typed.empty() && ShownNumbers() != _typedFor)
        ClearTyped();
    const std::vector<ButtonAnswer*> pressable = Pressable();
    auto matching = [&pressable](const std::string& typed) {
        std::vector<ButtonAnswer*> found;
        for (ButtonAnswer* button : pressable) {
            if (Matches(*button, typed))
                found.push_back(button);
        }
        return found;
    };
    std::string next = _typed + c;
    std::vector<ButtonAnswer*> found = matching(next);
    if (found.empty()) {
        // No button reads like that: the player has begun another answer.
        next = std::string(1, c);
        found = matching(next);
    }
    if (found.empty()) {
        ClearTyped();
        return;
    }
    if (found.size() == 1) {
        // Cleared before the press, so no typed text or dimming is left over while the answer is
        // handled.
        ClearTyped();
        found.front()->ButtonPressed();
        return;
    }
    _typed = std::move(next);
    _typedFor = ShownNumbers();
    ShowMatches();
}

// Needed when one number begins another: with 1 and 12 shown, "1" waits for more and Enter presses
// 1. Text that equals no number is cleared without a press.
bool KeyboardControls::PressTyped() {
    ButtonAnswer* exact = nullptr;
    for (ButtonAnswer* button : Pressable()) {
        if (std::to_string(button->Number()) == _typed)
            exact = button;
    }
    // Only after the search, which compares against _typed.
    ClearTyped();
    if (exact == nullptr)
        return false;
    exact->ButtonPressed();
    return true;
}

void KeyboardControls::ShowMatches() {
    const std::vector<ButtonAnswer*>& buttons = _game.Buttons();
    const std::vector<ButtonAnswer*> pressable = Pressable();
    // Indexed like the game's buttons. Those that cannot be pressed stay false, so ClearTyped
    // leaves their alpha alone.
    _dimmed.assign(buttons.size(), false);
    for (size_t i = 0; i < buttons.size(); ++i) {
        ButtonAnswer* button = buttons[i];
        if (std::find(pressable.begin(), pressable.end(), button) == pressable.end())
            continue;
        const bool match = Matches(*button, _typed);
        button->SetAlpha(match ? 1.0f : kDimmedAlpha);
        _dimmed[i] = !match;
    }
}

void KeyboardControls::ClearTyped() {
    const std::vector<ButtonAnswer*>& buttons = _game.Buttons();
    // Bounded by both sizes, as the flags were made for the button list of an earlier call and are
    // empty when nothing is dimmed.
    for (size_t i = 0; i < _dimmed.size() && i < buttons.size(); ++i) {
        if (!_dimmed[i])
            continue;
        // A wrong answer leaves only the right button shown (the others are hidden and dead);
        // that one is shown in full again, whatever it was dimmed for.
        ButtonAnswer* button = buttons[i];
        if (button->IsClickable() || static_cast<int32_t>(i) == _game.CorrectAnswerIndex())
            button->SetAlpha(1.0f);
    }
    _dimmed.clear();
    _typed.clear();
    _typedFor.clear();
}

}  // namespace Numbrawl

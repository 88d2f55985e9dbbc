/*
 * Turns the event system's wish for text input and a height callback into keyboard visibility and
 * height, asking both anew on every call.
 */
#include "platform/ui/widgets/TextInputKeyboard.h"

#include <algorithm>
#include <utility>

#include "engine/ui/EventSystem.h"

namespace kavo {

TextInputKeyboard::TextInputKeyboard(const engine::EventSystem& events,
                                     std::function<float()> screenShare)
    : _events(events), _screenShare(std::move(screenShare)) {}

bool TextInputKeyboard::IsVisible() const {
    return _events.WantsTextInput() && Share() > 0.0f;
}

float TextInputKeyboard::ViewportHeight(bool /*includeInput*/) const {
    return IsVisible() ? Share() : 0.0f;
}

// A reading outside the range is cut to it: 1.4 counts as 1, the whole screen.
float TextInputKeyboard::Share() const {
    return _screenShare ? std::clamp(_screenShare(), 0.0f, 1.0f) : 0.0f;
}

}  // namespace kavo

#pragma once

#include <string>
#include <vector>

#include "platform/facade/POPUP_TYPE.h"

namespace kavo {

// A pop-up the money flows ask for: its kind, and when the flow gives them, the message
// (a localisation term, or the back end's message already in the user's language), the
// values put into the message, and the button's term.
struct MoneyPopUp {
    POPUP_TYPE type = POPUP_TYPE::NONE;
    std::string messageTerm;
    // The back end's own message in the user's language; shown instead of the standard text.
    std::string translatedMessage;
    std::vector<std::string> substitutions;
    std::string buttonTerm;

    // A pop-up with its standard text.
    static MoneyPopUp Of(POPUP_TYPE type) { return {type, {}, {}, {}, {}}; }
};

}  // namespace kavo

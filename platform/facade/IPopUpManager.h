#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/facade/POPUP_TYPE.h"

namespace kavo {

// The pop-ups that the platform core raises.
class IPopUpManager {
  public:
    // A button callback; called with the empty text.
    using TextCallback = std::function<void(const std::string&)>;

    virtual ~IPopUpManager() = default;

    // The message of the kind, with the button "ok_btn".
    virtual void OpenPopUpOneButton(POPUP_TYPE popupType, TextCallback callbackBtn1) = 0;
    // A ready message text with a button by localisation term.
    virtual void OpenPopUpOneButton(POPUP_TYPE popupType, std::string_view messageStr,
                                    std::string_view okBtnLocalizeTerm,
                                    TextCallback callbackBtn1) = 0;
};

}  // namespace kavo

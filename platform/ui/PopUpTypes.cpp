/*
 * Looks up a pop-up's name by its enumeration value.
 */
#include "platform/ui/PopUpTypes.h"

#include <array>

namespace kavo {

std::string_view PopUpTypesName(PopUpTypes type) {
    static constexpr std::array<std::string_view, kPopUpClassCount> kNames{
        "OneButton",  "TwoButton", "Logout",        "DeleteAccount",
        "ForgotPass", "UpdateApp", "ConfirmAddress"};
    // A negative value wraps to a huge size_t, so the single upper check rejects it too.
    const auto i = static_cast<size_t>(type);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

}  // namespace kavo

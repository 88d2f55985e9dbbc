#pragma once

#include <cstdint>
#include <string_view>

namespace kavo {

// The pop-up classes; the value is the pop-up's slot in the pop-up manager's table and its
// name (lower-cased) is the pop-up's analytics name.
enum class PopUpTypes : int32_t {
    OneButton = 0,
    TwoButton = 1,
    Logout = 2,
    DeleteAccount = 3,
    ForgotPass = 4,
    UpdateApp = 5,
    ConfirmAddress = 6,
};

inline constexpr int kPopUpClassCount = 7;

// "OneButton", ...; "" for a value outside the enumeration.
std::string_view PopUpTypesName(PopUpTypes type);

}  // namespace kavo

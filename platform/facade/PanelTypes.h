#pragma once

#include <cstdint>

namespace kavo {

// The platform's panels; the value is also the panel's slot in the panel manager's table.
enum class PanelTypes : int32_t {
    None = 0,  // no panel: the absence of a destination
    Background = 1,
    Register = 2,
    Login = 3,
    VerifyEmail = 4,
    AcceptTerms = 5,
    Terms = 6,
    Balance = 7,
    MainMenu = 8,
    HowItWorks = 9,
    WhatIsIOTA = 10,
    HowToWithdrawIOTA = 11,
    FAQ = 12,
    Language = 13,
    Sound = 14,
    ComingSoon = 15,
    Referral = 16,
    Streaks = 17,
};

inline constexpr int kPanelTypeCount = 18;

}  // namespace kavo

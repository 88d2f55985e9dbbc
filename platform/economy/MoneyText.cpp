/*
 * Turns money amounts into display text, leaving digits and separators to the culture and adding
 * the currency marks itself.
 */
#include "platform/economy/MoneyText.h"

#include <cmath>
#include <limits>

namespace kavo {

std::string MoneyText::Tokens(int64_t tokens, const engine::Culture& culture) {
    return culture.FormatN0(tokens);
}

std::string MoneyText::Iota(int64_t iota, const engine::Culture& culture) {
    return culture.FormatN0(iota) + " i";
}

std::string MoneyText::IotaQuote(double iota, const engine::Culture& culture) {
    // NaN, either infinity, zero and negative quotes all show as "0 i".
    if (!std::isfinite(iota) || iota <= 0.0)
        return Iota(0, culture);
    // Within the int64 range a double holds whole numbers exactly, so the floor is exact.
    constexpr double kLimit = 9223372036854775807.0;
    // As a double the limit rounds up to 2^63, one more than int64_t holds, so >= must catch it:
    // casting that value would be undefined.
    const int64_t whole = iota >= kLimit ? std::numeric_limits<int64_t>::max()
                                         : static_cast<int64_t>(std::floor(iota));
    return Iota(whole, culture);
}

std::string MoneyText::Cash(double dollars, const engine::Culture& culture) {
    return "$ " + culture.FormatN4(dollars);
}

std::string MoneyText::CashWhole(int64_t dollars, const engine::Culture& culture) {
    return "$ " + culture.FormatN0(dollars);
}

}  // namespace kavo

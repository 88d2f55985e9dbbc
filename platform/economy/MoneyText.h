#pragma once

#include <cstdint>
#include <string>

#include "engine/services/Culture.h"

namespace kavo {

// The texts of money on screen, in the culture's digits and separators: token counts and IOTA
// in "n0" (IOTA followed by " i"), dollars as "$ " followed by "n4" (or "n0" for the whole
// dollars of a cash payout). Whole amounts are formatted as integers, never through a double,
// so every 64-bit count shows exactly as the back end sent it. Stateless.
class MoneyText {
  public:
    static std::string Tokens(int64_t tokens, const engine::Culture& culture);
    // "1,234,567 i".
    static std::string Iota(int64_t iota, const engine::Culture& culture);
    // What a quote of `iota` units would pay: the back end pays whole units, rounded down,
    // so 1.6 shows "1 i", never a unit more than the conversion gives.
    static std::string IotaQuote(double iota, const engine::Culture& culture);
    // "$ 12.5000".
    static std::string Cash(double dollars, const engine::Culture& culture);
    // "$ 10": a payout in whole dollars.
    static std::string CashWhole(int64_t dollars, const engine::Culture& culture);
};

}  // namespace kavo

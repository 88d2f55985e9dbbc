#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavo {

class PanelBalance;

// The balance panel with sample money, for pictures, the layout check and the benchmarks:
// each currency, no transactions, the pot being converted, both drawers and each receipt.
// A panel without an account of its own is given a sample account that lives for the run;
// the sample transactions replace those the balance state holds.
class BalanceSamples {
  public:
    // "Balance" and its variants ("Balance-cash", "Balance-convert", ...).
    static std::vector<std::string> Names();
    static bool IsSample(std::string_view name);
    // Fills the panel for `name`; the panel must be open. False for an unknown variant.
    static bool Show(PanelBalance& panel, std::string_view name);
    // `count` sample transactions of every kind, newest first, in the panel's balance state.
    static void FillTransactions(PanelBalance& panel, int count);
};

}  // namespace kavo

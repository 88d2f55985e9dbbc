#pragma once

#include <cstdint>
#include <string>

namespace kavo {

// A currency the back end pays out ("iota", "usd"), with its smallest withdrawal.
struct Currency {
    std::string name;
    int64_t minWithdrawAmount = 0;
    bool active = false;
};

}  // namespace kavo

#pragma once

#include <cstdint>
#include <string_view>

namespace kavo {

// The play-streak reward of a product that is waiting to be claimed.
class IPendingStreakAward {
  public:
    virtual ~IPendingStreakAward() = default;
    virtual bool HasPendingAward(std::string_view productName) const = 0;
    // The tokens waiting to be claimed; 0 without a pending award.
    virtual int32_t GetPendingAward(std::string_view productName) const = 0;
};

}  // namespace kavo

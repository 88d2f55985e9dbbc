#pragma once

#include <cstdint>

namespace engine {

// A seedable random source (xoshiro256**). The same seed gives the same sequence on every
// machine, which standard distributions do not promise.
class Random {
  public:
    explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }

    void Seed(uint64_t seed);

    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // A double in [0, 1).
    double Value();
    // 64 random bits.
    uint64_t Next();

  private:
    uint64_t s_[4]{};
};

}  // namespace engine

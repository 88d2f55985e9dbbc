#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kavo {

// How many games of one level reached the maximum score. Written as "level:count".
struct MaxScoreArchive {
    static constexpr char _seperator = ':';

    int32_t levelNum = 0;
    int32_t count = 0;

    MaxScoreArchive() = default;
    MaxScoreArchive(int32_t level, int32_t achieveCount) : levelNum(level), count(achieveCount) {}
    // Reads "level:count". A text that is empty or does not split into exactly two parts
    // leaves both 0; a part that is not a whole number leaves its own field 0.
    explicit MaxScoreArchive(std::string_view data);

    void AddToCount();
    std::string GetSaveString() const;
};

}  // namespace kavo

/*
 * Parses the saved text in the constructor, raises the counter by one per call and writes the same
 * form back, so a saved value reads in again unchanged.
 */
#include "platform/facade/MaxScoreArchive.h"

#include <limits>

#include "engine/services/StorageNumberText.h"

namespace kavo {

MaxScoreArchive::MaxScoreArchive(std::string_view data) {
    if (data.empty())
        return;
    size_t sep = data.find(_seperator);
    // A second separator rejects the whole text: "3:5:1" sets neither field.
    if (sep == std::string_view::npos || data.find(_seperator, sep + 1) != std::string_view::npos)
        return;
    if (auto level = engine::StorageNumberText::ParseInt(data.substr(0, sep)))
        levelNum = *level;
    if (auto achieved = engine::StorageNumberText::ParseInt(data.substr(sep + 1)))
        count = *achieved;
}

void MaxScoreArchive::AddToCount() {
    // Stops at the int32 maximum, because overflowing a signed integer is undefined.
    if (count < std::numeric_limits<int32_t>::max())
        ++count;
}

std::string MaxScoreArchive::GetSaveString() const {
    return std::to_string(levelNum) + _seperator + std::to_string(count);
}

}  // namespace kavo

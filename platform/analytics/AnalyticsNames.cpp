#include "platform/analytics/AnalyticsNames.h"

namespace kavo {

std::string CutName(std::string_view text, std::size_t maxChars) {
    std::size_t pos = 0;
    for (std::size_t chars = 0; pos < text.size() && chars < maxChars; ++chars) {
        ++pos;
        // Continuation bytes belong to the character begun before them.
        while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80)
            ++pos;
    }
    return std::string(text.substr(0, pos));
}

}  // namespace kavo

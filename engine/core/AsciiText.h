#pragma once

#include <string>
#include <string_view>

namespace engine {

// True when a and b are equal with A-Z and a-z taken as the same; other bytes must match.
// For protocol names (header names, JSON keys), where locale-aware case rules do not apply.
inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// A copy with A-Z turned into a-z and every other byte kept; for protocol names and keys,
// not for text a person reads (Culture::ToLowerInvariant serves that).
inline std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace engine

#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace kavo::testing {

// A test value as a short, printable text for test names: bytes outside printable ASCII
// become \xNN and long texts are cut.
inline std::string Printable(std::string_view text, size_t max = 48) {
    std::string out;
    for (unsigned char c : text.substr(0, max)) {
        if (c >= 0x20 && c < 0x7F && c != ';' && c != '"' && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            out += buffer;
        }
    }
    if (text.size() > max)
        out += "...";
    return out;
}

}  // namespace kavo::testing

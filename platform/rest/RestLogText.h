#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavo {

// A response or request body as it goes into a log line: whole up to kMaxLoggedBody bytes,
// else cut there and marked, so that a huge reply cannot flood the log and the console.
inline constexpr size_t kMaxLoggedBody = 16 * 1024;

inline std::string RestLogText(std::string_view body) {
    if (body.size() <= kMaxLoggedBody)
        return std::string(body);
    std::string cut(body.substr(0, kMaxLoggedBody));
    cut += "... (" + std::to_string(body.size()) + " bytes)";
    return cut;
}

}  // namespace kavo

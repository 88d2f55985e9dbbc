#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kavo {

// One header of a request. A header without a value is not put on the request.
struct NetworkHeader {
    std::string name;
    std::optional<std::string> value;

    bool operator==(const NetworkHeader&) const = default;
};

// A header set, in the order the headers are sent.
using NetworkHeaders = std::vector<NetworkHeader>;

}  // namespace kavo

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavo::testing {

// One log that every fake writes to, as "owner.Operation" or "owner.Operation:argument", so
// that a test can see the order of calls across managers.
struct CallLog {
    std::vector<std::string> calls;

    void Add(std::string call) { calls.push_back(std::move(call)); }
    size_t Count(std::string_view call) const {
        size_t n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }
    bool Has(std::string_view call) const { return Count(call) > 0; }
    // Calls starting with the prefix, in order.
    std::vector<std::string> StartingWith(std::string_view prefix) const {
        std::vector<std::string> found;
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0)
                found.push_back(c);
        return found;
    }
};

}  // namespace kavo::testing

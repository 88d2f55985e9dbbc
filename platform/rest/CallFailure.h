#pragma once

#include <cstdint>
#include <string_view>

namespace kavo {

// How a back-end call failed, for a caller whose next step depends on whether the back end
// itself answered (a credit that got no answer is sent again; one the back end refused is not).
struct CallFailure {
    // The HTTP status of the reply; 0 when no reply came (no connection, a time-out) or the
    // call was never sent.
    int32_t status = 0;
    // The reply's body, or the reason a call was refused before sending. Valid only during
    // the callback that receives it.
    std::string_view body;
    // The call never left the device (the app version is held back, no account record, no
    // requester); a retry would be refused the same way.
    bool refused = false;

    // A reply came and it was not a server fault (5xx).
    bool BackEndAnswered() const { return status >= 1 && status <= 499; }
};

}  // namespace kavo

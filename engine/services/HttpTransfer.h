#pragma once

#include <cstdint>

#include "engine/services/HttpRequest.h"
#include "engine/services/HttpResult.h"
#include "engine/services/HttpSettings.h"

namespace engine {

class Http;

// The state of one transfer, shared by its HttpOperation, Http and the transport. A
// transport fills `result` and sets `finished`; Http makes it visible (`published`) at a
// poll in a later frame than the one it was sent in.
struct HttpTransfer {
    HttpRequest request;
    HttpSettings limits;
    uint64_t sentFrame = 0;
    bool finished = false;   // the transport has a result
    bool published = false;  // the operation shows the result
    bool aborted = false;    // dropped or aborted: nothing is ever shown
    HttpResult result;
    Http* owner = nullptr;  // cleared when the Http goes first
};

}  // namespace engine

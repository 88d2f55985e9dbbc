#pragma once

#include <memory>

#include "engine/services/HttpTransfer.h"

namespace engine {

// What moves bytes for Http: libcurl (CurlHttpTransport) or a test's script
// (FakeHttpTransport). Http checks every request before a transport sees it.
class HttpTransport {
  public:
    virtual ~HttpTransport() = default;
    // Begins a transfer; must not finish it inside this call.
    virtual void Start(const std::shared_ptr<HttpTransfer>& transfer) = 0;
    // Ends a transfer that has not finished; nothing more is written to it.
    virtual void Cancel(HttpTransfer& transfer) = 0;
    // Moves transfers on; a transfer that ends gets its result and `finished`.
    virtual void Poll() = 0;
};

}  // namespace engine

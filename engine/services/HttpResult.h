#pragma once

#include <optional>
#include <string>

#include "engine/services/HttpHeaders.h"

namespace engine {

enum class HttpResultKind {
    None,                 // no outcome: still running, or aborted
    Success,              // a response with a status below 400
    ConnectionError,      // no HTTP response at all: refused, DNS, TLS, time limit, ...
    ProtocolError,        // a response with a status of 400 or above
    DataProcessingError,  // a response that could not be taken in (a body over the cap)
};

std::string_view HttpResultKindName(HttpResultKind kind);

// What a finished transfer reports.
//
// Headers are absent when no request went out at all (it was refused before sending),
// present but empty after a connection error, and present after any response.
struct HttpResult {
    HttpResultKind kind = HttpResultKind::None;
    std::string error;  // empty on success
    long status = 0;    // 0 without a response
    std::optional<HttpHeaders> headers;
    std::string body;

    // A complete response: a success below 400, a protocol error from 400 on.
    static HttpResult FromResponse(long status, HttpHeaders headers, std::string body,
                                   std::string_view reason = {});
    // No response at all.
    static HttpResult ConnectionFailed(std::string error);
    // Refused before anything was sent.
    static HttpResult Refused(std::string error);
};

}  // namespace engine

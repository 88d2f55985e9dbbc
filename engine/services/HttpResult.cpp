/*
 * Builds the outcomes of a transfer so that kind, error text and headers agree with each other,
 * and names the kinds for display.
 */
#include "engine/services/HttpResult.h"

namespace engine {

std::string_view HttpResultKindName(HttpResultKind kind) {
    switch (kind) {
        case HttpResultKind::None:
            return "None";
        case HttpResultKind::Success:
            return "Success";
        case HttpResultKind::ConnectionError:
            return "ConnectionError";
        case HttpResultKind::ProtocolError:
            return "ProtocolError";
        case HttpResultKind::DataProcessingError:
            return "DataProcessingError";
    }
    return "None";
}

// The status alone picks the kind, so a 304 is a success with an empty error. A 404 with the
// reason "Not Found" gives "HTTP/1.1 404 Not Found", and without a reason "HTTP/1.1 404". Headers
// and body are kept in both cases.
HttpResult HttpResult::FromResponse(long status, HttpHeaders headers, std::string body,
                                    std::string_view reason) {
    HttpResult r;
    r.status = status;
    r.headers = std::move(headers);
    r.body = std::move(body);
    if (status >= 400) {
        r.kind = HttpResultKind::ProtocolError;
        r.error = "HTTP/1.1 " + std::to_string(status) +
                  (reason.empty() ? std::string() : " " + std::string(reason));
    } else {
        r.kind = HttpResultKind::Success;
    }
    return r;
}

HttpResult HttpResult::ConnectionFailed(std::string error) {
    HttpResult r;
    r.kind = HttpResultKind::ConnectionError;
    r.error = std::move(error);
    // An empty but present list; Refused leaves it absent, which is how callers tell the two
    // apart.
    r.headers = HttpHeaders();
    return r;
}

HttpResult HttpResult::Refused(std::string error) {
    HttpResult r;
    r.kind = HttpResultKind::ConnectionError;
    r.error = std::move(error);
    return r;
}

}  // namespace engine

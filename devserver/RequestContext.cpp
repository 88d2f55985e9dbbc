/*
 * Gives handlers lookups that copy values out of the parsed request, and stores their JSON answer
 * in the same context for the router to send.
 */
#include "devserver/RequestContext.h"

#include <stdexcept>

namespace devserver {

std::string RequestContext::Header(std::string_view lowerName) const {
    auto it = headers.find(std::string(lowerName));
    return it == headers.end() ? std::string() : it->second;
}

std::optional<std::string> RequestContext::Query(const std::string& name) const {
    auto it = query.find(name);
    if (it == query.end()) {
        return std::nullopt;
    }
    return it->second;
}

void RequestContext::Reply(std::string jsonBody) {
    status = 200;
    contentType = "application/json";
    responseBody = std::move(jsonBody);
}

// A missing user throws logic_error, which Router::Run turns into a 500.
UserRow& RequestContext::User() {
    if (!user) {
        throw std::logic_error("no authenticated user on this route");
    }
    return *user;
}

}  // namespace devserver

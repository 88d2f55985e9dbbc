#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/UserRow.h"

namespace devserver {

struct Product;

// What a handler sees of one request and what it answers. The router fills the request
// part (and, on signed routes, the product and the user) before the handler runs, and
// writes the answer back afterwards.
struct RequestContext {
    // The request.
    std::string method;
    std::string path;    // decoded
    std::string target;  // raw: the path still percent-encoded, then "?" and the raw query
    std::string body;
    std::string remoteAddr;
    std::map<std::string, std::string> headers;  // names in lower case
    std::multimap<std::string, std::string> query;
    std::vector<std::string> pathParams;  // the pattern's groups, decoded
    std::optional<nlohmann::json> json;   // the parsed body, on signed and dev routes
    int64_t nowMillis = 0;                // business time at the start of the work

    // Filled by the router on signed routes (product) and authenticated routes (user).
    const Product* product = nullptr;
    std::optional<UserRow> user;

    // The answer; 200 with a JSON body unless a handler says otherwise.
    int status = 200;
    std::string responseBody;
    std::string contentType = "application/json";
    std::string logUser;  // who the access log names: a user id or an auth uid

    std::string Header(std::string_view lowerName) const;
    std::optional<std::string> Query(const std::string& name) const;
    void Reply(std::string jsonBody);
    UserRow& User();  // the authenticated user; only on authenticated routes
};

}  // namespace devserver

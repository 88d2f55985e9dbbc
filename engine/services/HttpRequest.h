#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post, Put, Delete };

std::string_view HttpMethodName(HttpMethod method);

// One request, as given to Http::Send. Headers are sent in the order given.
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    // The raw request body; only POST, PUT and DELETE carry one (empty: no body bytes).
    std::string body;
};

}  // namespace engine

#include "devserver/Router.h"

#include <httplib.h>

#include <chrono>
#include <memory>
#include <optional>

#include "devserver/AccessLog.h"
#include "devserver/ApiError.h"
#include "devserver/BearerAuthenticator.h"
#include "devserver/DevClock.h"
#include "devserver/JsonInput.h"
#include "devserver/MessageCatalogue.h"
#include "devserver/RequestContext.h"
#include "devserver/SharedDatabase.h"
#include "devserver/SignatureVerifier.h"

namespace devserver {

struct Router::Route {
    std::string method;
    std::string pattern;
    Access access;
    Handler handler;
    Options options;
};

namespace {

std::string Lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

RequestContext ContextFrom(const httplib::Request& req) {
    RequestContext ctx;
    ctx.method = req.method;
    ctx.path = req.path;
    ctx.target = req.target;
    ctx.body = req.body;
    ctx.remoteAddr = req.remote_addr;
    for (const auto& [name, value] : req.headers) {
        ctx.headers.emplace(Lower(name), value);  // the first of repeated headers counts
    }
    for (const auto& [name, value] : req.params) {
        ctx.query.emplace(name, value);
    }
    for (size_t i = 1; i < req.matches.size(); ++i) {
        ctx.pathParams.push_back(req.matches[static_cast<int>(i)].str());
    }
    return ctx;
}

std::string FallbackCode(int status) {
    switch (status) {
        case 400:
            return "bad_request";
        case 404:
            return "not_found";
        case 405:
            return "method_not_allowed";
        case 413:
            return "payload_too_large";
        case 414:
            return "uri_too_long";
        default:
            return status >= 500 ? "internal_error" : "request_failed";
    }
}

std::string FallbackMessage(int status) {
    switch (status) {
        case 404:
            return "There is no such endpoint.";
        case 413:
            return "The request body is too large.";
        case 414:
            return "The request address is too long.";
        default:
            return status >= 500 ? "The server failed; nothing was changed."
                                 : "The request could not be read.";
    }
}

}  // namespace

Router::Router(httplib::Server& server, AccessLog& log, const DevClock& clock, Guards guards)
    : server_(server), log_(log), clock_(clock), guards_(std::move(guards)) {}

bool Router::IsLoopback(const std::string& address) {
    return address == "127.0.0.1" || address == "::1" || address == "::ffff:127.0.0.1" ||
           address.rfind("127.", 0) == 0;
}

void Router::Get(const std::string& pattern, Access access, Handler handler, Options options) {
    Add("GET", pattern, access, std::move(handler), options);
}

void Router::Post(const std::string& pattern, Access access, Handler handler, Options options) {
    Add("POST", pattern, access, std::move(handler), options);
}

void Router::Delete(const std::string& pattern, Access access, Handler handler, Options options) {
    Add("DELETE", pattern, access, std::move(handler), options);
}

void Router::Add(const char* method, const std::string& pattern, Access access, Handler handler,
                 Options options) {
    auto route =
        std::make_shared<Route>(Route{method, pattern, access, std::move(handler), options});
    auto serve = [this, route](const httplib::Request& req, httplib::Response& res) {
        const auto started = std::chrono::steady_clock::now();
        RequestContext ctx = ContextFrom(req);
        Run(*route, ctx);
        if (ctx.status == 200 && ctx.responseBody.empty()) {
            ctx.responseBody = "{}";  // an empty 200 would update nothing on the client
        }
        res.status = ctx.status;
        res.set_content(ctx.responseBody, ctx.contentType.c_str());
        const double millis =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        log_.Write(DevClock::RealNowMillis(), ctx.method,
                   route->options.logPattern ? route->pattern : ctx.path, ctx.status, millis,
                   ctx.logUser, ctx.Header("x-kavo-app-version"));
    };
    const std::string m = method;
    if (m == "GET") {
        server_.Get(pattern, serve);
    } else if (m == "POST") {
        server_.Post(pattern, serve);
    } else {
        server_.Delete(pattern, serve);
    }
}

void Router::Run(const Route& route, RequestContext& ctx) {
    try {
        switch (route.access) {
            case Access::Public:
                ctx.nowMillis = clock_.NowMillis();
                route.handler(ctx);
                return;
            case Access::Dev: {
                if (!guards_.devControls || !IsLoopback(ctx.remoteAddr)) {
                    throw ApiError(404, "not_found", "There is no such endpoint.");
                }
                if (!ctx.body.empty()) {
                    ctx.json = JsonInput::Parse(ctx.body);
                }
                auto lock = guards_.db.Lock();
                ctx.nowMillis = clock_.NowMillis();
                guards_.beforeWork(ctx.nowMillis);
                route.handler(ctx);
                return;
            }
            case Access::Signed:
            case Access::Authed:
            case Access::Login: {
                guards_.signature.CheckHeaders(ctx);
                if (!ctx.body.empty()) {
                    ctx.json = JsonInput::Parse(ctx.body);
                }
                guards_.signature.CheckBodyProduct(ctx);
                std::optional<BearerAuthenticator::Verified> token;
                if (route.access != Access::Signed) {
                    token = guards_.bearer.Verify(ctx);
                }
                auto lock = guards_.db.Lock();
                ctx.nowMillis = clock_.NowMillis();
                guards_.beforeWork(ctx.nowMillis);
                if (token) {
                    guards_.bearer.Authenticate(ctx, *token, route.access == Access::Login);
                }
                route.handler(ctx);
                return;
            }
        }
    } catch (const ApiError& e) {
        std::string message = e.Message();
        if (route.options.multilingualErrors && e.Status() == 400 &&
            (e.Code() == "invalid_request" || e.Code() == "malformed_json")) {
            message = guards_.messages.Text("invalid_request");
        }
        ctx.status = e.Status();
        ctx.contentType = "application/json";
        ctx.responseBody = ApiError::Body(e.Code(), message);
    } catch (const std::exception& e) {
        log_.Note(DevClock::RealNowMillis(), std::string("request failed: ") + route.method + " " +
                                                 route.pattern + ": " + e.what());
        ctx.status = 500;
        ctx.contentType = "application/json";
        ctx.responseBody = ApiError::Body("internal_error", FallbackMessage(500));
    }
}

void Router::InstallFallbacks() {
    httplib::Server::HandlerWithResponse onError = [this](const httplib::Request& req,
                                                          httplib::Response& res) {
        if (!res.body.empty()) {
            return httplib::Server::HandlerResponse::Unhandled;  // a route's own answer
        }
        res.set_content(ApiError::Body(FallbackCode(res.status), FallbackMessage(res.status)),
                        "application/json");
        log_.Write(DevClock::RealNowMillis(), req.method, req.path.empty() ? "-" : req.path,
                   res.status, 0.0, "");
        return httplib::Server::HandlerResponse::Handled;
    };
    server_.set_error_handler(std::move(onError));
    server_.set_exception_handler([this](const httplib::Request& req, httplib::Response& res,
                                         std::exception_ptr) {
        res.status = 500;
        res.set_content(ApiError::Body("internal_error", FallbackMessage(500)), "application/json");
        log_.Write(DevClock::RealNowMillis(), req.method, req.path, 500, 0.0, "");
    });
}

}  // namespace devserver

/*
 * Matches a request's method and decoded path against the added routes, then runs the checks of
 * the route's access kind and its handler. Serve drives this: ContextFrom copies the request data,
 * Run does the checks and the work, and Serve logs and returns what Run left in the context.
 * Checks and handlers refuse by throwing; Run turns the exception into a JSON body, so Serve finds
 * an answer in the context either way. The route list is read without a lock.
 */
#include "devserver/Router.h"

#include <chrono>
#include <memory>
#include <optional>
#include <regex>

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

// The regex is compiled once, when the route is added; serving a request only reads it.
struct Router::Route {
    std::string method;
    std::string pattern;
    std::regex matcher;
    Access access;
    Handler handler;
    Options options;
};

namespace {

// '7' gives 7, 'b' and 'B' give 11. The -1 lets Decode tell a broken escape from a valid one.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Percent-decoding; a "%" without two hex digits stays as it is. In a query "+" is a space.
std::string Decode(std::string_view text, bool plusIsSpace) {
    // One pass, so decoded text is not decoded again: "%2541" becomes "%41", since 0x25 is "%".
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Both digits must lie inside the text: in "%41" i + 2 is 2 and the size 3, while "%4"
        // fails here and is copied unchanged.
        if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Cuts at the "?" before decoding, so an escaped one stays in the path: "/a%3Fb?x=1" gives "/a?b".
// Without a "?" the whole target is taken.
std::string PathOf(const std::string& target) {
    return Decode(std::string_view(target).substr(0, target.find('?')), false);
}

// Adds the pairs of a query text ("a=1&b=two") to `query`.
void AddPairs(std::string_view rest, std::multimap<std::string, std::string>& query) {
    // Splits the raw text and decodes afterwards, so an escaped "&" or "=" stays inside its name
    // or value. Empty pairs, as in "a=1&&b=2", are skipped.
    while (!rest.empty()) {
        const auto amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (pair.empty())
            continue;
        // The first "=" divides: "k=x=y" gives k the value "x=y", and "k" alone gives it an empty
        // value.
        const auto eq = pair.find('=');
        query.emplace(Decode(pair.substr(0, eq), true), eq == std::string_view::npos
                                                            ? std::string()
                                                            : Decode(pair.substr(eq + 1), true));
    }
}

RequestContext ContextFrom(const HttpRequest& req, const std::string& path) {
    RequestContext ctx;
    ctx.method = req.method;
    ctx.path = path;
    ctx.target = req.target;
    ctx.body = req.body;
    ctx.remoteAddr = req.remoteAddr;
    for (const auto& [name, value] : req.headers) {
        ctx.headers.emplace(name, value);  // the first of repeated headers counts
    }
    const auto mark = req.target.find('?');
    if (mark != std::string::npos) {
        AddPairs(std::string_view(req.target).substr(mark + 1), ctx.query);
    }
    // A form body's fields are read like the query's (the token refresh is sent as a form).
    if (ctx.Header("content-type").rfind("application/x-www-form-urlencoded", 0) == 0) {
        // The prefix test lets a charset parameter follow the type. The fields join the same
        // multimap, so a name in both query and body is held twice.
        AddPairs(req.body, ctx.query);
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
        case 431:
            return "header_fields_too_large";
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
        case 431:
            return "The request headers are too large.";
        default:
            return status >= 500 ? "The server failed; nothing was changed."
                                 : "The request could not be read.";
    }
}

}  // namespace

Router::Router(AccessLog& log, const DevClock& clock, Guards guards)
    : log_(log), clock_(clock), guards_(std::move(guards)) {}

// Defined here because Route is incomplete in the header, and destroying the unique_ptrs needs the
// full type.
Router::~Router() = default;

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
    routes_.push_back(std::make_unique<Route>(
        Route{method, pattern, std::regex(pattern), access, std::move(handler), options}));
}

HttpResponse Router::Serve(const HttpRequest& request) const {
    const auto started = std::chrono::steady_clock::now();
    const std::string path = PathOf(request.target);
    // A HEAD is answered as its GET; the HTTP layer leaves the body out.
    const std::string method = request.method == "HEAD" ? "GET" : request.method;
    for (const auto& route : routes_) {
        std::smatch matches;
        if (route->method != method || !std::regex_match(path, matches, route->matcher)) {
            continue;
        }
        RequestContext ctx = ContextFrom(request, path);
        // Group 0 is the whole match, so parameters start at 1. An optional group that took no
        // part adds an empty text, which keeps later positions fixed.
        for (size_t i = 1; i < matches.size(); ++i) {
            ctx.pathParams.push_back(matches[static_cast<int>(i)].str());
        }
        Run(*route, ctx);
        if (ctx.status == 200 && ctx.responseBody.empty()) {
            ctx.responseBody = "{}";  // an empty 200 would update nothing on the client
        }
        const double millis =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        // Stamped with real time, while handlers work with clock_'s time. ctx.method is the
        // caller's own, so a HEAD is logged as HEAD.
        log_.Write(DevClock::RealNowMillis(), ctx.method,
                   route->options.logPattern ? route->pattern : ctx.path, ctx.status, millis,
                   ctx.logUser, ctx.Header("x-kavo-app-version"));
        return HttpResponse{ctx.status, ctx.contentType, std::move(ctx.responseBody)};
    }
    return Refuse(404, request);
}

HttpResponse Router::Refuse(int status, const HttpRequest& request) const {
    const std::string path = request.target.empty() ? "" : PathOf(request.target);
    // A request that could not be read may lack its method or target; "-" then fills the field.
    log_.Write(DevClock::RealNowMillis(), request.method.empty() ? "-" : request.method,
               path.empty() ? "-" : LogPath(request.method, path), status, 0.0, "");
    return HttpResponse{status, "application/json",
                        ApiError::Body(FallbackCode(status), FallbackMessage(status))};
}

// Serve knows its route, but Refuse has none, so this searches for one whose pattern should
// replace the path.
std::string Router::LogPath(const std::string& method, const std::string& path) const {
    for (const auto& route : routes_) {
        if (route->options.logPattern && route->method == method &&
            std::regex_match(path, route->matcher)) {
            return route->pattern;
        }
    }
    return path;
}

// Exceptions become answers here. A lock taken inside the try block is released by unwinding
// before a catch block runs, so failures are logged without holding the database.
void Router::Run(const Route& route, RequestContext& ctx) const {
    try {
        switch (route.access) {
            case Access::Public:
                ctx.nowMillis = clock_.NowMillis();
                route.handler(ctx);
                return;
            case Access::Dev: {
                if (!guards_.devControls || !IsLoopback(ctx.remoteAddr)) {
                    // The same code and text as for an unknown address, so the answer does not
                    // show that the route exists.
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
                // Headers come first, so a request refused on them is not parsed. The product
                // check comes after parsing, when ctx.json is set.
                guards_.signature.CheckHeaders(ctx);
                if (!ctx.body.empty()) {
                    ctx.json = JsonInput::Parse(ctx.body);
                }
                guards_.signature.CheckBodyProduct(ctx);
                std::optional<BearerAuthenticator::Verified> token;
                if (route.access != Access::Signed) {
                    // Done before the lock is taken, so this work does not hold up other requests;
                    // Authenticate uses the result under the lock.
                    token = guards_.bearer.Verify(ctx);
                }
                auto lock = guards_.db.Lock();
                // Read once the lock is held, so a request that had to wait does not work with an
                // outdated time.
                ctx.nowMillis = clock_.NowMillis();
                guards_.beforeWork(ctx.nowMillis);
                if (token) {
                    // The last argument is true for Login routes alone. A Signed route has no
                    // token and skips this step.
                    guards_.bearer.Authenticate(ctx, *token, route.access == Access::Login);
                }
                route.handler(ctx);
                return;
            }
        }
    } catch (const ApiError& e) {
        std::string message = e.Message();
        // Changes the text alone: a "malformed_json" refusal keeps its code but carries the
        // "invalid_request" message. Other refusals keep their own text.
        if (route.options.multilingualErrors && e.Status() == 400 &&
            (e.Code() == "invalid_request" || e.Code() == "malformed_json")) {
            message = guards_.messages.Text("invalid_request");
        }
        ctx.status = e.Status();
        ctx.contentType = "application/json";
        ctx.responseBody = ApiError::Body(e.Code(), message);
    } catch (const std::exception& e) {
        // The exception's text goes to the log, with the pattern in place of the path; the client
        // gets a fixed message.
        log_.Note(DevClock::RealNowMillis(), std::string("request failed: ") + route.method + " " +
                                                 route.pattern + ": " + e.what());
        ctx.status = 500;
        ctx.contentType = "application/json";
        ctx.responseBody = ApiError::Body("internal_error", FallbackMessage(500));
    }
}

}  // namespace devserver

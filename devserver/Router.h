#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devserver/HttpServer.h"

namespace devserver {

class AccessLog;
class BearerAuthenticator;
class DevClock;
class MessageCatalogue;
class SharedDatabase;
class SignatureVerifier;
struct RequestContext;

// How a route answers and logs beyond what its access kind says.
struct RouteOptions {
    // Body errors carry the multilingual "invalid_request" message (the endpoints whose
    // refusals the client shows translated).
    bool multilingualErrors = false;
    // The path carries a code: log the pattern, not the path.
    bool logPattern = false;
};

// Holds every route of the devserver with the checks its kind needs, answers each request
// the HTTP layer hands it, turns refusals into the failure body, and writes the access-log
// line. Holds references only; everything it is given outlives the HTTP server.
class Router {
  public:
    enum class Access {
        Public,  // no checks (auth service, static files); the handler locks for itself
        Signed,  // signature checks, then the handler under the database lock
        Authed,  // signature and bearer checks, then the handler under the lock
        Login,   // as Authed, but answers for suspended and closed accounts too
        Dev,     // loopback callers only, unsigned, under the lock
    };
    using Options = RouteOptions;
    struct Guards {
        SignatureVerifier& signature;
        BearerAuthenticator& bearer;
        SharedDatabase& db;
        const MessageCatalogue& messages;
        // Runs under the lock before each signed or dev request's work (pot roll-over).
        std::function<void(int64_t nowMillis)> beforeWork;
        bool devControls = true;
    };
    using Handler = std::function<void(RequestContext&)>;

    Router(AccessLog& log, const DevClock& clock, Guards guards);
    ~Router();

    void Get(const std::string& pattern, Access access, Handler handler, Options options = {});
    void Post(const std::string& pattern, Access access, Handler handler, Options options = {});
    void Delete(const std::string& pattern, Access access, Handler handler, Options options = {});

    // Answers a whole request: the first route, in the order added, whose method matches
    // (a HEAD matches GET routes) and whose pattern matches the whole decoded path; 404 when
    // none does. Thread-safe
    // once every route is added.
    HttpResponse Serve(const HttpRequest& request) const;
    // The failure body for a request the HTTP layer refused (a body, head or line over its
    // limit, a request it cannot read), logged like any other.
    HttpResponse Refuse(int status, const HttpRequest& request) const;

    // True for the loopback addresses, the only callers of the dev controls.
    static bool IsLoopback(const std::string& address);

  private:
    struct Route;
    void Add(const char* method, const std::string& pattern, Access access, Handler handler,
             Options options);
    void Run(const Route& route, RequestContext& ctx) const;
    // The path the access log names: a route's pattern when its path carries a code.
    std::string LogPath(const std::string& method, const std::string& path) const;

    std::vector<std::unique_ptr<Route>> routes_;
    AccessLog& log_;
    const DevClock& clock_;
    Guards guards_;
};

}  // namespace devserver

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace devserver {

// One request as the HTTP layer read it, whole: head and body within the limits.
struct HttpRequest {
    std::string method;
    std::string target;  // raw, as sent: the path still percent-encoded, "?" and the query
    std::string body;
    std::string remoteAddr;
    std::multimap<std::string, std::string> headers;  // names in lower case, in arrival order
};

// What a handler answers.
struct HttpResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
};

// The limits that keep one client from taking the server from the others.
struct HttpLimits {
    int64_t maxBodyBytes = 65536;  // whatever the framing: a length, chunks, or none (413)
    int maxHeaderBytes = 16384;    // request line and header lines together (431)
    int maxHeaderCount = 100;      // (431)
    int maxLineBytes = 8192;       // the request line (414) or one header line (431)
    int idleMillis = 5000;         // silence before a request starts, keep-alive included
    int requestMillis = 5000;      // first byte to last byte of one request
    int writeMillis = 10000;       // for the client to take an answer
    int maxConnections = 1000;
    int maxConnectionsPerAddress = 500;
    int ioThreads = 2;       // read and write every connection, never wait on a handler
    int workerThreads = 16;  // run the handlers of whole requests
};

// An HTTP/1.1 server (optionally over TLS) that serves many connections on few threads.
// Connections are read and written by `ioThreads` event-driven threads; only a request that
// has arrived whole, within the limits, reaches a worker thread, so an idle, slow or
// oversized client holds no worker and costs at most the limits' memory. A request past a
// limit is answered at once (413, 414, 431, 400) and its connection closed; a connection
// that stays silent or sends too slowly is closed.
//
// The handlers are called on worker threads, concurrently; they must outlive the server.
class HttpServer {
  public:
    struct Handlers {
        // Answers a whole request.
        std::function<HttpResponse(const HttpRequest&)> serve;
        // The answer for a request refused by the HTTP layer with `status`; `request` holds
        // what had arrived of it (method and target may be empty).
        std::function<HttpResponse(int status, const HttpRequest& request)> refuse;
    };
    // TLS when `certFile` and `keyFile` (PEM) are given. Throws std::exception with a
    // message when the certificate cannot be used.
    HttpServer(HttpLimits limits, Handlers handlers, const std::string& certFile = "",
               const std::string& keyFile = "");
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens on `address` (a name or an IP literal) and `port` (0: a free one); returns
    // the port. Throws std::exception with a message when the address cannot be bound.
    int Bind(const std::string& address, int port);
    // Serves on threads of its own until Stop(). A server serves once: it cannot start
    // again after Stop().
    void Start();
    // Ends serving; handlers running now finish first. Safe to call more than once.
    void Stop();

    // The server's insides: the connections, the threads and the counts (source file only).
    struct State;

  private:
    std::unique_ptr<State> state_;
};

}  // namespace devserver

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/HttpOperation.h"
#include "engine/services/HttpSettings.h"
#include "engine/services/HttpTransport.h"

namespace engine {

// HTTP for the whole app, on the main thread, polled once per frame at the engine's
// PollNetwork stage.
//
// - Send never completes inside the call, nor in the frame it was made in; the outcome shows
//   at the network stage of a later frame.
// - TLS certificates are always verified. Plain http is refused except to loopback
//   (localhost, 127.0.0.0/8, ::1); the API never follows redirects (a 3xx is a success).
// - A header name that is not a token, or a value containing CR, LF or NUL, is refused
//   before anything is sent; so is a GET with a body, a URL that does not parse and any
//   scheme but http and https. Send reads the URL with CheckUrlSyntax, so that a request
//   made before libcurl has loaded does not wait for it; the libcurl transport checks the
//   URL again with libcurl's own parser before the transfer starts. A refused request ends as a
//   connection error with the reason and no headers.
// - Every transfer runs under the settings' limits.
// `engine` and `transport` must outlive the Http; operations may outlive it (they end as
// aborted when it goes).
class Http {
  public:
    Http(Engine& engine, HttpTransport& transport, HttpSettings settings = {});
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    HttpOperation Send(HttpRequest request);

    const HttpSettings& Settings() const { return settings_; }
    // Transfers sent whose outcome has not shown yet.
    size_t InFlight() const { return inFlight_.size(); }

    // The checks Send makes; empty when the request may go out.
    static std::string CheckRequest(const HttpRequest& request);
    // The URL rules of CheckRequest (a URL that parses, http or https, plain http to loopback
    // only), read by a parser of our own: settings are checked at start-up, before libcurl
    // is loaded, and Send still checks with libcurl's parser. Empty when the URL may be used.
    static std::string CheckUrlSyntax(std::string_view url);

  private:
    friend class HttpOperation;
    // CheckRequest's checks of the headers and the method.
    static std::string CheckHeadersAndMethod(const HttpRequest& request);
    void Poll();
    void Cancel(HttpTransfer& transfer);

    Engine& engine_;
    HttpTransport& transport_;
    HttpSettings settings_;
    EventToken stageToken_ = 0;
    std::vector<std::shared_ptr<HttpTransfer>> inFlight_;
};

}  // namespace engine

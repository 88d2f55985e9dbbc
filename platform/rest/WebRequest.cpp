/*
 * Carries one back-end call from signing to its outcome. Start must run first, since it builds the
 * headers that WaitForRequest copies into the transfer. WaitForRequest then sends, waits, copies
 * the reply into the request's own fields, releases the transfer and ends in one of the three
 * Report methods. Those log a failure and pass the result first to the requester's routing
 * callback and then to the caller's own.
 */
#include "platform/rest/WebRequest.h"

#include <utility>

#include "platform/core/PlatformDebugConsole.h"
#include "platform/rest/RestLogText.h"

namespace kavo {

WebRequest::WebRequest(REST restType, std::string url, bool needToken)
    : _restType(restType), _url(std::move(url)), _needToken(needToken) {}

WebRequest::~WebRequest() = default;

void WebRequest::Start(std::string_view userToken, std::string_view uniqueID,
                       const NetworkHelper& helper) {
    _retryCount = 0;
    // Signs FullURL() rather than _url, because a GET adds its query string to _url only in
    // BeforeSend. The URL and body must not change otherwise between here and the send, or the
    // digest no longer matches what is sent.
    _headers = helper.GetNetworkHeader(Form(), userToken, uniqueID, FullURL(), Body());
}

void WebRequest::Stop() {
    if (!_www)
        return;
    // Only an unfinished transfer is aborted, with the activity indicator shown around it; a
    // finished one is just released. A second call finds no transfer and returns.
    if (!_www->IsDone()) {
        if (ActivityIndicator)
            ActivityIndicator(true);
        _www->Abort();
        _www.reset();
        if (ActivityIndicator)
            ActivityIndicator(false);
    }
    _www.reset();
}

void WebRequest::LogResult(engine::HttpResultKind kind) const {
    const LogTexts& texts = Texts();
    std::string name = texts.namesKind ? std::string(RESTName(_restType)) : std::string();
    auto line = [&](std::string_view what) {
        std::string text(texts.request);
        text.append(" ").append(what);
        if (texts.namesKind)
            text.append(" _restType ").append(name);
        return text;
    };
    switch (kind) {
        // Successes are logged only by the forms that name the kind, while the three error results
        // are logged by all forms.
        case engine::HttpResultKind::Success:
            if (texts.namesKind)
                PlatformDebugConsole::Print(line("Success"));
            break;
        case engine::HttpResultKind::ConnectionError:
            PlatformDebugConsole::PrintError(line("ConnectionError"));
            break;
        case engine::HttpResultKind::ProtocolError:
            PlatformDebugConsole::PrintError(line("ProtocolError"));
            break;
        case engine::HttpResultKind::DataProcessingError:
            PlatformDebugConsole::PrintError(line("DataProcessingError"));
            break;
        case engine::HttpResultKind::None:
            break;
    }
}

void WebRequest::ReportSuccess() {
    if (OnCallSuccess)
        OnCallSuccess(_restType, _responseData);
    if (OnSuccessfulResponse)
        OnSuccessfulResponse(_responseData);
}

void WebRequest::ReportFailure() {
    PlatformDebugConsole::PrintError(
        std::string(Texts().outcome) + " ResponseStatusFailed _restType " +
        std::string(RESTName(_restType)) + " _responseData " + RestLogText(_responseData));
    if (OnCallFailed)
        OnCallFailed(_restType, _responseData);
    if (OnErrorResponse)
        OnErrorResponse(_responseData);
    if (OnFailure)
        OnFailure(CallFailure{_statusCode, _responseData, false});
}

// Reached before any reply has been copied, so the callbacks get an empty body, and OnFailure a
// status of 0.
void WebRequest::ReportNoInternet() {
    Stop();
    ++_retryCount;
    // MAX_RETRY is 0: a call is never repeated, so a missing answer ends it at once.
    PlatformDebugConsole::PrintError(
        std::string(Texts().outcome) + " ResponseStatusNoInternet _restType " +
        std::string(RESTName(_restType)) + " _responseData " + RestLogText(_responseData));
    if (OnCallFailed)
        OnCallFailed(_restType, _responseData);
    if (OnErrorResponse)
        OnErrorResponse(_responseData);
    if (OnFailure)
        OnFailure(CallFailure{0, _responseData, false});
}

// The request is taken by value, so it lives in the routine's frame and the reference r holds
// until the end. http and time are only referenced and must outlive the routine.
engine::Routine WebRequest::WaitForRequest(std::unique_ptr<WebRequest> request, engine::Http& http,
                                           const engine::GameTime& time) {
    WebRequest& r = *request;
    double elapsed = 0.0;
    r._timeout = TIMEOUT;
    // Must come before _url is copied into the transfer, since a GET completes its URL here.
    r.BeforeSend();

    engine::HttpRequest send;
    send.method = r.Method();
    send.url = r._url;
    // A header without a name or a value is left out rather than sent empty.
    for (const NetworkHeader& header : r._headers) {
        if (!header.name.empty() && header.value)
            send.headers.emplace_back(header.name, *header.value);
    }
    if (!r.Body().empty()) {
        r.BeforeBody();
        send.body = std::string(r.Body());
    }
    r._www.emplace(http.Send(std::move(send)));
    co_await engine::WaitFor(*r._www);

    // The wait above ends only when the transfer is done; this guards a transfer that is
    // still unfinished after it.
    while (!r._www->IsDone() && r._www->Error().empty() && elapsed < r._timeout) {
        // elapsed counts only frames spent in this loop, not the wait before it, so the time limit
        // applies to this extra wait alone.
        co_await engine::EndOfFrame();
        elapsed += time.deltaTime;
    }
    if (r.ActivityIndicator)
        r.ActivityIndicator(false);
    if (!r._www->Error().empty()) {
        PlatformDebugConsole::PrintError(std::string(r.Texts().request) + " Error " +
                                         r._www->Error() + " _url " + r._url);
    }
    // Both conditions matter: a transfer that finished in the very last frame still has its reply
    // handled below.
    if (elapsed >= r._timeout && !r._www->IsDone()) {
        r.ReportNoInternet();
        co_return;
    }
    co_await engine::NextFrame();

    const engine::HttpOperation& www = *r._www;
    r.LogResult(www.Result());

    // No response at all: the connection failed (or timed out) before any header came.
    if (!www.Error().empty() && www.Headers() && www.Headers()->Empty()) {
        r.ReportNoInternet();
        co_return;
    }

    // The reply is copied out while the transfer still exists: Stop releases it, and www must not
    // be used after that.
    r._statusCode = static_cast<int32_t>(www.Status());
    r._responseCode = -1;
    r._timeStamp = -1;
    r._responseData = www.Body();
    // A reply the HTTP layer could not take in whole (a body over the size cap) is never a
    // success, even when its status was 200: its body is cut off.
    bool success = r._statusCode == 200 && www.Result() == engine::HttpResultKind::Success;
    r.Stop();
    // Only status 200 counts as success, so a 201 or 204 reply also ends in ReportFailure.
    if (success) {
        r.ReportSuccess();
    } else {
        r.ReportFailure();
    }
}

}  // namespace kavo

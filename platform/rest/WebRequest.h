#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/core/Routine.h"
#include "engine/services/Http.h"
#include "engine/services/HttpOperation.h"
#include "platform/rest/CallFailure.h"
#include "platform/rest/EmptyForm.h"
#include "platform/rest/NetworkHeader.h"
#include "platform/rest/NetworkHelper.h"
#include "platform/rest/REST.h"

namespace kavo {

// One back-end call in flight: its kind, URL, signed header set and body, the transfer, and
// the callbacks its outcome goes to. GetWebRequest, PostWebRequest and DeleteWebRequest are
// its three forms.
//
// Life: built, then Start computes the header set once (timestamp and digest included), then
// WaitForRequest sends it and reports exactly one outcome: success (status 200), failure (any
// other response, or a transfer refused before sending) or no internet (no response at all).
// The routine owns the request: it lives until the routine ends, and stopping the routine
// aborts the transfer, after which nothing is reported. A request is never sent twice.
class WebRequest {
  public:
    // The time allowance, in seconds. Only TIMEOUT is used; the HTTP layer's own limits end
    // every transfer that hangs.
    static constexpr float TIMEOUT = 10.0f;
    static constexpr float TIMEOUT_LEADER = 5.0f;
    static constexpr float TIMEOUT_GAMEOVER = 3.0f;
    // Failed attempts are never repeated.
    static constexpr int32_t MAX_RETRY = 0;

    // (call kind, response body) and (response body).
    using CallCallback = std::function<void(REST, std::string_view)>;
    using ResponseCallback = std::function<void(std::string_view)>;
    // (status and body of a failed call).
    using FailureCallback = std::function<void(const CallFailure&)>;

    virtual ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Resets the retry count and builds the header set for the full URL and the body.
    void Start(std::string_view userToken, std::string_view uniqueID, const NetworkHelper& helper);

    // Sends the request and waits for it, then reports its outcome: OnCallSuccess and then
    // OnSuccessfulResponse after a 200; OnCallFailed, then OnErrorResponse, then OnFailure
    // otherwise.
    // The first step (up to the send) runs inside the call that starts the routine.
    static engine::Routine WaitForRequest(std::unique_ptr<WebRequest> request, engine::Http& http,
                                          const engine::GameTime& time);

    // Set by WebRequester to its own outcome routing.
    CallCallback OnCallSuccess;
    CallCallback OnCallFailed;
    // The caller's callbacks; either may be empty.
    ResponseCallback OnSuccessfulResponse;
    ResponseCallback OnErrorResponse;
    // The failure with the reply's status (0 when no reply came); may be empty.
    FailureCallback OnFailure;
    // Shows (true) or hides (false) the platform's activity indicator; may be empty.
    std::function<void(bool)> ActivityIndicator;

    REST restType() const { return _restType; }
    // The URL; for a GET it gains the query string when the request is sent.
    const std::string& url() const { return _url; }
    // The URL as signed and sent (for a GET, with its query string).
    virtual std::string FullURL() const { return _url; }
    const NetworkHeaders& headers() const { return _headers; }
    int32_t statusCode() const { return _statusCode; }
    int32_t responseCode() const { return _responseCode; }
    const std::string& responseData() const { return _responseData; }
    int64_t timeStamp() const { return _timeStamp; }
    int32_t retryCount() const { return _retryCount; }
    float timeout() const { return _timeout; }
    bool needToken() const { return _needToken; }

  protected:
    // What differs between the three forms in the log lines.
    struct LogTexts {
        std::string_view request;  // "GetRequest": the send, result and error lines
        std::string_view outcome;  // "PostWebRequest": the failure and no-internet lines
        bool namesKind;            // the result lines carry the kind's name
    };

    WebRequest(REST restType, std::string url, bool needToken);

    virtual engine::HttpMethod Method() const = 0;
    virtual const LogTexts& Texts() const = 0;
    // The GET's form; null for the others.
    virtual const EmptyForm* Form() const { return nullptr; }
    // The JSON body ("" when there is none).
    virtual std::string_view Body() const { return {}; }
    // Just before the transfer is made: a GET logs and appends its query string.
    virtual void BeforeSend() {}
    // Just before a non-empty body is attached: a POST logs it.
    virtual void BeforeBody() {}

    REST _restType;
    std::string _url;

  private:
    // Aborts an unfinished transfer and releases it.
    void Stop();
    void ReportSuccess();
    void ReportFailure();
    void ReportNoInternet();
    void LogResult(engine::HttpResultKind kind) const;

    bool _needToken;  // kept; has no effect
    NetworkHeaders _headers;
    std::optional<engine::HttpOperation> _www;
    int32_t _statusCode = 0;
    int32_t _responseCode = 0;
    std::string _responseData;
    int64_t _timeStamp = 0;
    int32_t _retryCount = 0;
    float _timeout = 0.0f;
};

}  // namespace kavo

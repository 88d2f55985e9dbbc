/*
 * Collects a GET's query string in _params and joins it to _url only when the request is sent.
 * FullURL gives the same address before and after that step, so a signature made over it stays
 * valid.
 */
#include "platform/rest/GetWebRequest.h"

#include "platform/core/PlatformConstants.h"
#include "platform/core/PlatformDebugConsole.h"

namespace kavo {

void GetWebRequest::AddField(std::string_view key, std::string_view value) {
    // Adding a=1 and then b=2 gives "?a=1&b=2".
    _params.append(_params.empty() ? "?" : "&").append(key).append("=").append(value);
}

const WebRequest::LogTexts& GetWebRequest::Texts() const {
    static const LogTexts texts{"GetRequest", "GetRequest", true};
    return texts;
}

void GetWebRequest::BeforeSend() {
    PlatformDebugConsole::Print("GetRequest _restType " + std::string(RESTName(_restType)) +
                                " _params " + _params);
    if (!_params.empty())
        _url += _params;
    // From here FullURL returns _url alone; otherwise the query would appear twice.
    _paramsAppended = true;
}

std::string GetWebRequest::issue500() const {
    std::string line = _url;
    line.append("|version=").append(PlatformConstants::PLATFORM_VERSION);
    line.append("|statusCode=").append(std::to_string(statusCode()));
    line.append("|responseCode=").append(std::to_string(responseCode()));
    line.append("|platform=").append(PlatformConstants::OS);
    line.append("|").append(_params);
    return line;
}

}  // namespace kavo

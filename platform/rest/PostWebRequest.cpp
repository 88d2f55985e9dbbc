/*
 * Supplies a POST call's log texts and, in BeforeBody, prints the call's type and its body, which
 * passes through RestLogText before it reaches the console.
 */
#include "platform/rest/PostWebRequest.h"

#include "platform/core/PlatformDebugConsole.h"
#include "platform/rest/RestLogText.h"

namespace kavo {

const WebRequest::LogTexts& PostWebRequest::Texts() const {
    static const LogTexts texts{"PostRequest", "PostWebRequest", true};
    return texts;
}

void PostWebRequest::BeforeBody() {
    PlatformDebugConsole::Print("PostRequest _restType " + std::string(RESTName(_restType)) +
                                " _bodyParamsJsonStr " + RestLogText(_bodyParamsJsonStr));
}

}  // namespace kavo

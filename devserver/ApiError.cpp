/*
 * Carries a refusal's status, code and message, and builds the JSON body that reports it.
 */
#include "devserver/ApiError.h"

#include "devserver/JsonWriter.h"

namespace devserver {

// The base class copies the code before it is moved into code_, so what() returns the code and not
// the message.
ApiError::ApiError(int status, std::string code, std::string message)
    : std::runtime_error(code),
      status_(status),
      code_(std::move(code)),
      message_(std::move(message)) {}

std::string ApiError::Body(const std::string& code, const std::string& message) {
    JsonWriter w;
    w.BeginObject().Key("error").BeginObject();
    w.Field("code", code).Field("message", message);
    w.EndObject().EndObject();
    return w.Take();
}

}  // namespace devserver

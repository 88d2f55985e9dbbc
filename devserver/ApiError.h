#pragma once

#include <stdexcept>
#include <string>

namespace devserver {

// A refusal that ends a request: the HTTP status and the body's error code and message.
// Thrown from anywhere inside a handler; the router turns it into the failure body
// {"error":{"code":...,"message":...}} and rolls back whatever the request had begun.
class ApiError : public std::runtime_error {
  public:
    ApiError(int status, std::string code, std::string message);

    int Status() const { return status_; }
    const std::string& Code() const { return code_; }
    const std::string& Message() const { return message_; }

    // The back end's failure body for a code and a message.
    static std::string Body(const std::string& code, const std::string& message);

  private:
    int status_;
    std::string code_;
    std::string message_;
};

}  // namespace devserver

#pragma once

#include <string>

namespace kavo {

// How one call of the auth service client ended.
enum class AuthTaskStatus {
    Completed,
    Failed,     // with an error text (see AuthErrorText)
    Cancelled,  // the call was dropped before it had an outcome
};

struct AuthTaskResult {
    AuthTaskStatus status = AuthTaskStatus::Completed;
    // For a failure, the error text; otherwise empty.
    std::string error;

    bool IsCompleted() const { return status == AuthTaskStatus::Completed; }
    bool IsFailed() const { return status == AuthTaskStatus::Failed; }
    bool IsCancelled() const { return status == AuthTaskStatus::Cancelled; }

    static AuthTaskResult Done() { return {}; }
    static AuthTaskResult Failure(std::string error) {
        return {AuthTaskStatus::Failed, std::move(error)};
    }
    static AuthTaskResult Cancel() { return {AuthTaskStatus::Cancelled, {}}; }
};

}  // namespace kavo

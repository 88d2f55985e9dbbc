#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace devserver {

// Counts failed sign-ins per e-mail address. Once an address has `maxFailures` failures
// within the window, every sign-in for it is refused until the oldest of them leaves the
// window — a right password included, so that guessing gains nothing. Thread-safe.
class SignInThrottle {
  public:
    SignInThrottle(int maxFailures, int64_t windowMillis)
        : maxFailures_(maxFailures), windowMillis_(windowMillis) {}

    bool IsThrottled(const std::string& email, int64_t nowMillis);
    void RecordFailure(const std::string& email, int64_t nowMillis);
    void RecordSuccess(const std::string& email);

  private:
    void Prune(std::deque<int64_t>& failures, int64_t nowMillis) const;

    std::mutex mutex_;
    int maxFailures_;
    int64_t windowMillis_;
    std::map<std::string, std::deque<int64_t>> failures_;
};

}  // namespace devserver

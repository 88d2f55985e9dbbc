/*
 * Keeps a queue of failure times per e-mail address and reports an address as throttled while its
 * queue holds too many recent ones. Callers pass in the current time; old entries are dropped
 * lazily during these calls, not by a timer. A success discards the whole queue, and each call
 * holds the one mutex.
 */
#include "devserver/SignInThrottle.h"

#include <iterator>

namespace devserver {

// Stops at the first recent entry, so it relies on times being appended in rising order. With a
// window of 1000 and now at 5000, a failure at 4000 goes and one at 4001 stays.
void SignInThrottle::Prune(std::deque<int64_t>& failures, int64_t nowMillis) const {
    while (!failures.empty() && failures.front() <= nowMillis - windowMillis_) {
        failures.pop_front();
    }
}

bool SignInThrottle::IsThrottled(const std::string& email, int64_t nowMillis) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = failures_.find(email);
    if (it == failures_.end()) {
        return false;
    }
    Prune(it->second, nowMillis);
    if (it->second.empty()) {
        failures_.erase(it);
        return false;
    }
    return static_cast<int>(it->second.size()) >= maxFailures_;
}

void SignInThrottle::RecordFailure(const std::string& email, int64_t nowMillis) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (failures_.size() > 10000) {
        // Forget addresses whose failures have all left the window, so the map stays small.
        for (auto it = failures_.begin(); it != failures_.end();) {
            Prune(it->second, nowMillis);
            it = it->second.empty() ? failures_.erase(it) : std::next(it);
        }
    }
    auto& failures = failures_[email];
    Prune(failures, nowMillis);
    failures.push_back(nowMillis);
}

void SignInThrottle::RecordSuccess(const std::string& email) {
    std::lock_guard<std::mutex> lock(mutex_);
    failures_.erase(email);
}

}  // namespace devserver

#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace devserver {

// One JSON line per request: time, method, path, status, duration, user and the client's
// app version. It is given only those fields, so a password, token or secret can never
// reach it; paths that carry a code are logged as their pattern. Thread-safe.
class AccessLog {
  public:
    // "stderr", "off", or a file to append to.
    explicit AccessLog(const std::string& destination);
    ~AccessLog();
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;

    void Write(int64_t unixMillis, std::string_view method, std::string_view path, int status,
               double millis, std::string_view user, std::string_view appVersion = {});
    // A line about the server itself (start, stop, failures), also JSON.
    void Note(int64_t unixMillis, std::string_view text);

  private:
    void Emit(const std::string& line);

    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;
};

}  // namespace devserver

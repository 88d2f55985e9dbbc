/*
 * Turns each request or server note into one JSON object and appends it as a line to stderr or a
 * file. The destination is settled once at construction, and a null file pointer afterwards means
 * that logging is off. Each line is built without the lock, and only the writing of it is
 * serialised.
 */
#include "devserver/AccessLog.h"

#include <cmath>
#include <stdexcept>

#include "devserver/IsoTime.h"
#include "devserver/JsonWriter.h"

namespace devserver {

AccessLog::AccessLog(const std::string& destination) {
    if (destination == "off" || destination.empty()) {
        return;
    }
    if (destination == "stderr") {
        file_ = stderr;
        return;
    }
    file_ = std::fopen(destination.c_str(), "a");
    if (file_ == nullptr) {
        throw std::invalid_argument("cannot open the access log " + destination);
    }
    // Set only for a file opened here, so the destructor never closes stderr.
    ownsFile_ = true;
}

AccessLog::~AccessLog() {
    if (ownsFile_) {
        std::fclose(file_);
    }
}

void AccessLog::Write(int64_t unixMillis, std::string_view method, std::string_view path,
                      int status, double millis, std::string_view user,
                      std::string_view appVersion) {
    if (file_ == nullptr) {
        return;
    }
    JsonWriter w;
    w.BeginObject();
    w.Field("time", IsoTime::Format(unixMillis));
    w.Field("method", method).Field("path", path).Field("status", status);
    // Rounds to a thousandth of a millisecond: 12.34567 becomes 12.346.
    w.Field("ms", std::round(millis * 1000.0) / 1000.0);
    w.Field("user", user);
    if (!appVersion.empty()) {
        // The version is text from the client, so its share of the line is capped at 64 bytes.
        w.Field("app", appVersion.substr(0, 64));
    }
    w.EndObject();
    Emit(w.Take());
}

void AccessLog::Note(int64_t unixMillis, std::string_view text) {
    if (file_ == nullptr) {
        return;
    }
    JsonWriter w;
    w.BeginObject().Field("time", IsoTime::Format(unixMillis)).Field("note", text).EndObject();
    Emit(w.Take());
}

void AccessLog::Emit(const std::string& line) {
    // Text, newline and flush share one lock, so lines from different threads cannot mix.
    std::lock_guard<std::mutex> lock(mutex_);
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

}  // namespace devserver

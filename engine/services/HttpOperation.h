#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/services/HttpTransfer.h"

namespace engine {

// One request in flight, as returned by Http::Send. Move-only; owning it keeps the transfer
// going, and destroying it (or Abort) ends the transfer, after which nothing is delivered.
//
// It is done on a later frame than the one it was sent in, never inside Send; a routine waits
// for it with `co_await WaitFor(operation)`. Until done, the result reads as HttpResultKind::None
// with no headers. An aborted operation is done, with no outcome (kind None, IsAborted()).
class HttpOperation {
  public:
    HttpOperation() = default;
    explicit HttpOperation(std::shared_ptr<HttpTransfer> transfer)
        : transfer_(std::move(transfer)) {}
    HttpOperation(HttpOperation&& other) noexcept = default;
    HttpOperation& operator=(HttpOperation&& other) noexcept;
    HttpOperation(const HttpOperation&) = delete;
    HttpOperation& operator=(const HttpOperation&) = delete;
    ~HttpOperation();

    bool IsDone() const;
    bool IsAborted() const { return transfer_ && transfer_->aborted; }
    // Ends the transfer now if it is still running; nothing is delivered.
    void Abort();

    HttpResultKind Result() const;
    const std::string& Error() const;
    long Status() const;
    // Absent, present but empty, or present: see HttpResult.
    const std::optional<HttpHeaders>& Headers() const;
    const std::string& Body() const;
    // The request as sent (empty for an empty operation).
    const HttpRequest& Request() const;

  private:
    const HttpResult& Shown() const;
    std::shared_ptr<HttpTransfer> transfer_;
};

}  // namespace engine

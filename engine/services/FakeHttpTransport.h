#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/HttpTransport.h"

namespace engine {

// A transport for tests. Started transfers wait in a queue until the test answers them;
// an answer shows at the next frame's network stage (never in the frame of the send), so the
// test chooses the frame. Optionally a responder answers every new request at once.
class FakeHttpTransport final : public HttpTransport {
  public:
    void Start(const std::shared_ptr<HttpTransfer>& transfer) override;
    void Cancel(HttpTransfer& transfer) override;
    void Poll() override {}

    size_t PendingCount() const { return pending_.size(); }
    // The oldest unanswered request first.
    const HttpRequest& Pending(size_t index = 0) const { return pending_.at(index)->request; }
    // Every request started so far, answered or not, in order.
    const std::vector<HttpRequest>& Sent() const { return sent_; }
    size_t Cancelled() const { return cancelled_; }

    // Answers the oldest pending request with a response (a success below 400, else a
    // protocol error), a connection failure, or any result.
    void Reply(long status, std::string body = {}, std::vector<HttpHeaders::Entry> headers = {});
    void FailConnection(std::string error);
    void Complete(HttpResult result);

    // Answers each new request as it starts; return nothing to leave it pending.
    using Responder = std::function<std::optional<HttpResult>(const HttpRequest&)>;
    void SetResponder(Responder responder) { responder_ = std::move(responder); }

  private:
    std::deque<std::shared_ptr<HttpTransfer>> pending_;
    std::vector<HttpRequest> sent_;
    size_t cancelled_ = 0;
    Responder responder_;
};

}  // namespace engine

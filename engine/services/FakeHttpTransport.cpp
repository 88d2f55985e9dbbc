/*
 * Finishes transfers without a network by filling in the shared transfer object, either at once
 * through the responder or later from a first-in, first-out queue.
 */
#include "engine/services/FakeHttpTransport.h"

#include <stdexcept>

namespace engine {

void FakeHttpTransport::Start(const std::shared_ptr<HttpTransfer>& transfer) {
    // Recorded before anything else, so requests answered at once or cancelled later are listed
    // too.
    sent_.push_back(transfer->request);
    if (responder_) {
        if (std::optional<HttpResult> result = responder_(transfer->request)) {
            transfer->result = std::move(*result);
            transfer->finished = true;
            return;
        }
    }
    pending_.push_back(transfer);
}

void FakeHttpTransport::Cancel(HttpTransfer& transfer) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        // Matches by address. A transfer that is already answered or unknown is ignored and not
        // counted as cancelled.
        if (it->get() == &transfer) {
            pending_.erase(it);
            ++cancelled_;
            return;
        }
    }
}

void FakeHttpTransport::Reply(long status, std::string body,
                              std::vector<HttpHeaders::Entry> headers) {
    Complete(HttpResult::FromResponse(status, HttpHeaders(std::move(headers)), std::move(body)));
}

void FakeHttpTransport::FailConnection(std::string error) {
    Complete(HttpResult::ConnectionFailed(std::move(error)));
}

void FakeHttpTransport::Complete(HttpResult result) {
    // Throwing makes a test that answers more requests than were sent fail at that call.
    if (pending_.empty())
        throw std::logic_error("no pending request to answer");
    std::shared_ptr<HttpTransfer> transfer = std::move(pending_.front());
    pending_.pop_front();
    transfer->result = std::move(result);
    transfer->finished = true;
}

}  // namespace engine

/*
 * Gives the caller's view of a shared transfer: the result getters go through Shown, which hides
 * the result until Http publishes it. Ending an operation early marks the transfer aborted and
 * tells the owning Http to drop it.
 */
#include "engine/services/HttpOperation.h"

#include "engine/services/Http.h"

namespace engine {
namespace {

// A static object, so the getters can return references even when there is no transfer.
const HttpResult& NoResult() {
    static const HttpResult none;
    return none;
}

}  // namespace

HttpOperation& HttpOperation::operator=(HttpOperation&& other) noexcept {
    if (this != &other) {
        // The transfer held so far is ended before its pointer is replaced; the self-move test
        // keeps an operation from aborting itself.
        Abort();
        transfer_ = std::move(other.transfer_);
    }
    return *this;
}

HttpOperation::~HttpOperation() {
    Abort();
}

bool HttpOperation::IsDone() const {
    return transfer_ && (transfer_->published || transfer_->aborted);
}

void HttpOperation::Abort() {
    // After publication this does nothing, so a shown result stays readable.
    if (!transfer_ || transfer_->published || transfer_->aborted)
        return;
    transfer_->aborted = true;
    if (transfer_->owner)
        transfer_->owner->Cancel(*transfer_);
}

const HttpResult& HttpOperation::Shown() const {
    if (!transfer_ || !transfer_->published)
        return NoResult();
    return transfer_->result;
}

HttpResultKind HttpOperation::Result() const {
    return Shown().kind;
}
const std::string& HttpOperation::Error() const {
    return Shown().error;
}
long HttpOperation::Status() const {
    return Shown().status;
}
const std::optional<HttpHeaders>& HttpOperation::Headers() const {
    return Shown().headers;
}
const std::string& HttpOperation::Body() const {
    return Shown().body;
}

const HttpRequest& HttpOperation::Request() const {
    static const HttpRequest empty;
    return transfer_ ? transfer_->request : empty;
}

}  // namespace engine

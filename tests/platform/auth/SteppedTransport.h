#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/CurlHttpTransport.h"
#include "engine/services/HttpTransport.h"

namespace kavo::testing {

// Moves the network on one exchange at a time, so that a test decides in which frame each
// outcome shows. Every transfer goes out for real (libcurl), but its outcome is held back:
// Settle waits until every transfer started so far has its outcome, and the next network
// stage shows all of them at once. A script may answer chosen requests instead of the
// network.
class SteppedTransport final : public engine::HttpTransport {
  public:
    // Answers a request, or nothing to send it to the network.
    using Script = std::function<std::optional<engine::HttpResult>(const engine::HttpRequest&)>;

    void SetScript(Script script) { script_ = std::move(script); }

    void Start(const std::shared_ptr<engine::HttpTransfer>& transfer) override;
    void Cancel(engine::HttpTransfer& transfer) override;
    // Shows the outcomes that the last Settle released.
    void Poll() override;

    // Waits (real time, at most `limit`) until every transfer held has its outcome and
    // releases them; false when the time ran out.
    bool Settle(std::chrono::milliseconds limit = std::chrono::seconds(20));

    struct Done {
        std::string url;
        long status = 0;
    };
    // Every transfer shown so far, in order.
    const std::vector<Done>& Finished() const { return finished_; }
    // How many shown transfers went to a URL containing `part` and got `status`.
    size_t CountFinished(const std::string& part, long status) const;

  private:
    struct Entry {
        std::shared_ptr<engine::HttpTransfer> real;
        std::shared_ptr<engine::HttpTransfer> shadow;
        bool released = false;
    };

    engine::CurlHttpTransport curl_;
    std::vector<Entry> entries_;
    Script script_;
    std::vector<Done> finished_;
};

}  // namespace kavo::testing

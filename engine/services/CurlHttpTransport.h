#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/HttpTransport.h"

namespace engine {

// Transfers on libcurl's multi interface. All work happens inside Poll, on the calling
// (main) thread; name resolution runs on libcurl's own resolver threads. Connections are
// kept and reused between transfers to the same host. Peers are always verified, certificate
// and host name both.
class CurlHttpTransport final : public HttpTransport {
  public:
    struct Options {
        // A PEM file of certificate authorities trusted besides the system's (a test's own
        // CA, or an installation's private one); empty: the system's only.
        std::string extraCaFile;
    };

    CurlHttpTransport();
    // Throws std::invalid_argument when the extra CA file cannot be read as PEM certificates.
    explicit CurlHttpTransport(Options options);
    ~CurlHttpTransport() override;
    CurlHttpTransport(const CurlHttpTransport&) = delete;
    CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

    void Start(const std::shared_ptr<HttpTransfer>& transfer) override;
    void Cancel(HttpTransfer& transfer) override;
    void Poll() override;

    size_t RunningCount() const { return active_.size(); }

    // Starts loading libcurl in the background (it is loaded on first use otherwise): call it
    // early at start-up, so that the first check of a URL does not wait for some thirty
    // libraries to load.
    static void LoadLibraryInBackground();
    // Waits for a background load to finish, if one was started; call it before the program
    // ends.
    static void FinishLibraryLoad();

  private:
    struct Running;
    struct MultiDeleter {
        void operator()(void* multi) const;
    };
    void Finish(Running& active, int code);
    void StartNow(const std::shared_ptr<HttpTransfer>& transfer);

    Options options_;
    std::unique_ptr<void, MultiDeleter> multi_;
    std::map<HttpTransfer*, std::unique_ptr<Running>> active_;
    // Sent before libcurl had loaded; started at the next poll.
    std::vector<std::shared_ptr<HttpTransfer>> waiting_;
};

}  // namespace engine

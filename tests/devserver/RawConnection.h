#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace devtest {

// One TCP connection to a server on loopback, driven byte by byte: the client that sends
// what no well-behaved HTTP library would (endless headers, bodies without end, one byte a
// second). Owns its socket and closes it when destroyed.
class RawConnection {
  public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(RawConnection&& other) noexcept;
    RawConnection& operator=(RawConnection&& other) noexcept;
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return socket_ >= 0; }
    // Sends every byte; false once the peer has closed or reset the connection (or a send
    // stalled for seconds).
    bool Send(std::string_view bytes);
    // Waits for a whole response (its head, then as much body as Content-Length says) and
    // returns its status; 0 when none came within `timeout` or the peer closed first.
    int ReadStatus(std::chrono::milliseconds timeout);
    // True when the peer closes (or resets) the connection within `timeout`; whatever it
    // sends before that is kept in Received().
    bool ClosedWithin(std::chrono::milliseconds timeout);
    // Everything read so far.
    const std::string& Received() const { return received_; }
    // Forgets what was read, before the next response on the same connection.
    void ClearReceived() { received_.clear(); }
    // True when the peer has closed the connection already (without waiting).
    bool PeerClosed();

  private:
    // Reads what is there within `timeout`: false when the peer closed, or nothing came.
    bool ReadSome(std::chrono::milliseconds timeout, bool& closed);

    int socket_ = -1;
    std::string received_;
};

}  // namespace devtest

/*
 * Opens a blocking loopback TCP socket and lets a test write raw bytes and watch how the server
 * answers or hangs up. Everything received goes through ReadSome into one buffer, which ReadStatus
 * examines for a complete response and the two close checks fill as they drain the socket. A
 * socket value of -1 means there is no connection, whether connecting failed or the object was
 * moved from. The buffer is kept between calls, so it must be cleared before waiting for a second
 * response.
 */
#include "RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

namespace devtest {

namespace {

using Clock = std::chrono::steady_clock;

// Rounds up, so 0.4 ms left becomes 1 and the wait does not end early. Never negative, because
// poll takes a negative timeout as no limit.
int MillisLeft(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// The status of a complete response at the start of `data`, or 0 while it is incomplete.
int CompleteStatus(const std::string& data) {
    const auto headEnd = data.find("\r\n\r\n");
    if (headEnd == std::string::npos || data.compare(0, 5, "HTTP/") != 0) {
        return 0;
    }
    // In "HTTP/1.1 200 OK" the first space is at 8, and atoi reads 200 from 9 on.
    const auto space = data.find(' ');
    const int status = std::atoi(data.c_str() + space + 1);
    size_t length = 0;
    std::string head = data.substr(0, headEnd);
    // Header names may come in any case; lowering them keeps every offset.
    for (char& c : head) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    const auto field = head.find("\r\ncontent-length:");
    if (field != std::string::npos) {
        // 17 is the length of the searched text, line break included. Without the field the length
        // stays 0 and the head alone is a complete response.
        length = std::strtoul(head.c_str() + field + 17, nullptr, 10);
    }
    return data.size() >= headEnd + 4 + length ? status : 0;
}

}  // namespace

RawConnection::RawConnection(int port) {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket_ < 0) {
        return;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Keeps Send from blocking for good when the peer stops reading.
    timeval sendLimit{5, 0};
    ::setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
    // Sends small pieces at once instead of letting TCP gather them.
    int yes = 1;
    ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    if (::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket_);
        socket_ = -1;
    }
}

RawConnection::~RawConnection() {
    if (socket_ >= 0) {
        ::close(socket_);
    }
}

// The source is left with -1, so its destructor does not close the socket that moved here.
RawConnection::RawConnection(RawConnection&& other) noexcept
    : socket_(std::exchange(other.socket_, -1)), received_(std::move(other.received_)) {}

RawConnection& RawConnection::operator=(RawConnection&& other) noexcept {
    if (this != &other) {
        if (socket_ >= 0) {
            ::close(socket_);
        }
        socket_ = std::exchange(other.socket_, -1);
        received_ = std::move(other.received_);
    }
    return *this;
}

bool RawConnection::Send(std::string_view bytes) {
    while (socket_ >= 0 && !bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE would
        // end the test process. One call may take only part of the bytes, hence the loop.
        const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return socket_ >= 0;
}

bool RawConnection::ReadSome(std::chrono::milliseconds timeout, bool& closed) {
    closed = false;
    pollfd waitFor{socket_, POLLIN, 0};
    if (socket_ < 0 || ::poll(&waitFor, 1, static_cast<int>(timeout.count())) <= 0) {
        return false;
    }
    char chunk[16384];
    const ssize_t got = ::recv(socket_, chunk, sizeof chunk, 0);
    // poll also wakes on a hang-up or an error, and recv then returns 0 or less. A mere timeout
    // left above with `closed` still false.
    if (got <= 0) {
        closed = true;
        return false;
    }
    received_.append(chunk, static_cast<size_t>(got));
    return true;
}

int RawConnection::ReadStatus(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
        // Looks at the buffer before reading, since an earlier read may already hold the whole
        // response.
        if (int status = CompleteStatus(received_)) {
            return status;
        }
        bool closed = false;
        if (!ReadSome(std::chrono::milliseconds(MillisLeft(deadline)), closed)) {
            return 0;
        }
    }
}

bool RawConnection::PeerClosed() {
    bool closed = false;
    // Bytes still waiting come before the end of the stream, so they must be drained before the
    // close can be seen.
    while (ReadSome(std::chrono::milliseconds(0), closed)) {
    }
    return closed || socket_ < 0;
}

bool RawConnection::ClosedWithin(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (MillisLeft(deadline) > 0) {
        bool closed = false;
        if (!ReadSome(std::chrono::milliseconds(MillisLeft(deadline)), closed) && closed) {
            return true;
        }
    }
    return false;
}

}  // namespace devtest

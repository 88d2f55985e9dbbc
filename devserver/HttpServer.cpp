#include "devserver/HttpServer.h"

// Boost 1.74 uses std::exchange without including <utility> itself, and its scheduler
// trips the optimiser's null-dereference warning once inlined.
#include <utility>
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#pragma GCC diagnostic pop

#include <array>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace devserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace {

using Millis = std::chrono::milliseconds;

// What a refused connection may still send, and for how long, before it is closed: reading
// it away lets the client see the answer instead of a reset.
constexpr size_t kDrainBytes = 1 << 20;
constexpr Millis kDrainTime{2000};
// Room in the read buffer beyond the head and body limits, for chunk framing.
constexpr size_t kFramingSlack = 16384;
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

std::string_view View(beast::string_view text) {
    return {text.data(), text.size()};
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool IsHttpError(const error_code& ec) {
    return &ec.category() == &http::make_error_code(http::error::bad_method).category();
}

// The refusal for a head the parser gave up on; `head` is the whole of it.
int HeadRefusal(const error_code& ec, std::string_view head) {
    if (ec == http::error::body_limit) {
        return 413;
    }
    if (ec == http::error::bad_content_length) {
        // A length past what fits in 64 bits is a number all the same, and too large; a
        // negative or malformed one is no length at all.
        const std::string lower = Lower(head);
        const auto field = lower.find("\ncontent-length:");
        if (field != std::string::npos) {
            auto at = field + 16;
            while (at < lower.size() && (lower[at] == ' ' || lower[at] == '\t'))
                ++at;
            auto end = at;
            while (end < lower.size() && lower[end] >= '0' && lower[end] <= '9')
                ++end;
            if (end - at >= 19 && lower[end] == '\r') {
                return 413;
            }
        }
    }
    return 400;
}

}  // namespace

struct HttpServer::State {
    HttpLimits limits;
    Handlers handlers;
    std::optional<asio::ssl::context> tls;

    // Open connections, in all and by client address.
    std::mutex countMutex;
    int open = 0;
    std::map<std::string, int> perAddress;

    // Declared after what sessions use, so the sessions it still holds are destroyed first.
    asio::io_context io;
    tcp::acceptor acceptor{io};
    asio::steady_timer acceptRetry{io};
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> keepRunning;
    std::optional<asio::thread_pool> workers;
    std::vector<std::thread> ioThreads;
    bool running = false;
    bool stopped = false;

    bool Admit(const std::string& address) {
        std::lock_guard<std::mutex> lock(countMutex);
        int& fromAddress = perAddress[address];
        if (open >= limits.maxConnections || fromAddress >= limits.maxConnectionsPerAddress) {
            if (fromAddress == 0)
                perAddress.erase(address);
            return false;
        }
        ++open;
        ++fromAddress;
        return true;
    }

    void Release(const std::string& address) {
        std::lock_guard<std::mutex> lock(countMutex);
        --open;
        auto it = perAddress.find(address);
        if (it != perAddress.end() && --it->second <= 0)
            perAddress.erase(it);
    }

    void Accept();
};

namespace {

// One connection: waits for a request, reads its head and body within the limits, hands the
// whole request to a worker, writes the answer, and starts again while the connection is
// kept alive. Every step runs on the connection's strand; the session lives as long as an
// operation or a worker holds it.
template <class Stream>
class Session : public std::enable_shared_from_this<Session<Stream>> {
  public:
    Session(HttpServer::State& state, Stream stream, std::string address)
        : state_(state),
          stream_(std::move(stream)),
          buffer_(static_cast<size_t>(state.limits.maxHeaderBytes) +
                  static_cast<size_t>(state.limits.maxBodyBytes) + kFramingSlack),
          address_(std::move(address)) {}
    ~Session() { state_.Release(address_); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void Begin() {
        asio::dispatch(stream_.get_executor(), [self = this->shared_from_this()] {
            if constexpr (kTls) {
                self->Lowest().expires_after(Millis(self->state_.limits.requestMillis));
                self->stream_.async_handshake(asio::ssl::stream_base::server,
                                              [self](error_code ec) {
                                                  if (!ec)
                                                      self->AwaitRequest();
                                              });
            } else {
                self->AwaitRequest();
            }
        });
    }

  private:
    static constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;

    beast::tcp_stream& Lowest() { return beast::get_lowest_layer(stream_); }

    // Silence before a request is allowed for the idle limit only; the request's own
    // deadline starts with its first byte.
    void AwaitRequest() {
        parser_.emplace();
        parser_->header_limit(static_cast<uint32_t>(state_.limits.maxHeaderBytes) + 4);
        parser_->body_limit(static_cast<uint64_t>(state_.limits.maxBodyBytes));
        if (buffer_.size() > 0) {
            ReadHead();
            return;
        }
        Lowest().expires_after(Millis(state_.limits.idleMillis));
        stream_.async_read_some(buffer_.prepare(4096),
                                [self = this->shared_from_this()](error_code ec, size_t n) {
                                    if (ec)
                                        return;  // closed, or silent too long
                                    self->buffer_.commit(n);
                                    self->ReadHead();
                                });
    }

    // The head is gathered here, not by the parser, so that the whole of it is at hand
    // when it is refused, and a line over its limit is seen before the head ends.
    void ReadHead() {
        Lowest().expires_after(Millis(state_.limits.requestMillis));
        GatherHead();
    }

    void GatherHead() {
        const auto data = buffer_.data();
        const std::string_view received(static_cast<const char*>(data.data()), data.size());
        const auto headEnd = received.find("\r\n\r\n");
        const auto lineEnd = received.find('\n');
        const auto maxLine = static_cast<size_t>(state_.limits.maxLineBytes);
        const auto maxHead = static_cast<size_t>(state_.limits.maxHeaderBytes);
        if ((lineEnd == std::string_view::npos && received.size() > maxLine) ||
            (lineEnd != std::string_view::npos && lineEnd > maxLine)) {
            Refuse(414);
            return;
        }
        if (headEnd == std::string_view::npos) {
            if (received.size() >= maxHead) {
                Refuse(431);
                return;
            }
            stream_.async_read_some(
                buffer_.prepare(std::min<size_t>(4096, maxHead + 4 - received.size())),
                [self = this->shared_from_this()](error_code ec, size_t n) {
                    if (ec)
                        return;  // closed, or too slow
                    self->buffer_.commit(n);
                    self->GatherHead();
                });
            return;
        }
        if (headEnd + 4 > maxHead + 4) {
            Refuse(431);
            return;
        }
        error_code ec;
        const auto used = parser_->put(asio::buffer(received.data(), headEnd + 4), ec);
        if (ec || !parser_->is_header_done()) {
            Refuse(ec ? HeadRefusal(ec, received.substr(0, headEnd + 4)) : 400);
            return;
        }
        buffer_.consume(used);
        OnHead();
    }

    void OnHead() {
        const auto& head = parser_->get();
        const auto line = head.method_string().size() + head.target().size() + 10;
        if (line > static_cast<size_t>(state_.limits.maxLineBytes)) {
            Refuse(414);
            return;
        }
        int count = 0;
        for (const auto& field : head) {
            const auto length = field.name_string().size() + field.value().size() + 4;
            if (++count > state_.limits.maxHeaderCount ||
                length > static_cast<size_t>(state_.limits.maxLineBytes)) {
                Refuse(431);
                return;
            }
        }
        if (parser_->is_done()) {
            Dispatch();
            return;
        }
        if (beast::iequals(head[http::field::expect], "100-continue")) {
            asio::async_write(stream_, asio::buffer(kContinue.data(), kContinue.size()),
                              [self = this->shared_from_this()](error_code written, size_t) {
                                  if (!written)
                                      self->ReadBody();
                              });
            return;
        }
        ReadBody();
    }

    void ReadBody() {
        http::async_read(
            stream_, buffer_, *parser_, [self = this->shared_from_this()](error_code ec, size_t) {
                if (!ec) {
                    self->Dispatch();
                } else if (ec == http::error::body_limit || ec == http::error::buffer_overflow) {
                    self->Refuse(413);
                } else if (IsHttpError(ec) && ec != http::error::partial_message) {
                    self->Refuse(400);
                }
            });
    }

    // The request is whole: a worker answers it, while this connection waits without a
    // deadline (the time a handler takes is not the client's).
    void Dispatch() {
        Lowest().expires_never();
        auto message = parser_->release();
        HttpRequest request = RequestOf(message);
        request.body = std::move(message.body());
        const bool keepAlive = message.keep_alive();
        version_ = message.version();
        headOnly_ = message.method() == http::verb::head;
        asio::post(*state_.workers,
                   [self = this->shared_from_this(), keepAlive, request = std::move(request)] {
                       HttpResponse response;
                       try {
                           response = self->state_.handlers.serve(request);
                       } catch (const std::exception&) {
                           response = self->state_.handlers.refuse(500, request);
                       }
                       asio::post(self->stream_.get_executor(),
                                  [self, keepAlive, response = std::move(response)]() mutable {
                                      self->Write(std::move(response), !keepAlive);
                                  });
                   });
    }

    HttpRequest RequestOf(const http::request<http::string_body>& head) const {
        HttpRequest request;
        request.method = std::string(View(head.method_string()));
        request.target = std::string(View(head.target()));
        request.remoteAddr = address_;
        for (const auto& field : head) {
            request.headers.emplace(Lower(View(field.name_string())),
                                    std::string(View(field.value())));
        }
        return request;
    }

    // Answers a request past a limit, or unreadable, and closes the connection: what
    // follows it on the stream cannot be told from the rest of the request.
    void Refuse(int status) {
        HttpRequest partial;
        if (parser_ && parser_->is_header_done()) {
            partial = RequestOf(parser_->get());
        } else {
            // The request line, when it arrived whole and within its limit, names the request.
            const auto data = buffer_.data();
            const std::string_view received(static_cast<const char*>(data.data()), data.size());
            const auto lineEnd = received.find("\r\n");
            if (lineEnd != std::string_view::npos &&
                lineEnd <= static_cast<size_t>(state_.limits.maxLineBytes)) {
                const std::string_view line = received.substr(0, lineEnd);
                const auto first = line.find(' ');
                const auto second = line.find(' ', first + 1);
                if (first != std::string_view::npos && second != std::string_view::npos) {
                    partial.method = std::string(line.substr(0, first));
                    partial.target = std::string(line.substr(first + 1, second - first - 1));
                }
            }
        }
        partial.remoteAddr = address_;
        Write(state_.handlers.refuse(status, partial), true);
    }

    void Write(HttpResponse answer, bool close) {
        response_ = {};
        response_.version(version_);
        response_.result(static_cast<unsigned>(answer.status));
        response_.set(http::field::content_type, answer.contentType);
        response_.body() = std::move(answer.body);
        response_.keep_alive(!close);
        response_.prepare_payload();
        if (headOnly_) {
            // The length the body would have, and no body.
            const auto length = response_.body().size();
            response_.body().clear();
            response_.content_length(length);
        }
        Lowest().expires_after(Millis(state_.limits.writeMillis));
        http::async_write(stream_, response_,
                          [self = this->shared_from_this(), close](error_code ec, size_t) {
                              if (ec)
                                  return;
                              if (close) {
                                  self->Shut();
                              } else {
                                  self->version_ = 11;
                                  self->headOnly_ = false;
                                  self->AwaitRequest();
                              }
                          });
    }

    // Ends the connection so that the client still reads the answer: no more sending,
    // then what the client still sends is read and dropped, for a short while.
    void Shut() {
        Lowest().expires_after(kDrainTime);
        if constexpr (kTls) {
            stream_.async_shutdown(
                [self = this->shared_from_this()](error_code) { self->Lowest().close(); });
        } else {
            error_code ignored;
            Lowest().socket().shutdown(tcp::socket::shutdown_send, ignored);
            Drain();
        }
    }

    void Drain() {
        stream_.async_read_some(asio::buffer(scratch_),
                                [self = this->shared_from_this()](error_code ec, size_t n) {
                                    self->drained_ += n;
                                    if (ec || self->drained_ > kDrainBytes) {
                                        self->Lowest().close();
                                        return;
                                    }
                                    self->Drain();
                                });
    }

    HttpServer::State& state_;
    Stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::response<http::string_body> response_;
    unsigned version_ = 11;
    bool headOnly_ = false;  // the request was a HEAD: the answer carries no body
    std::string address_;
    std::array<char, 4096> scratch_{};
    size_t drained_ = 0;
};

}  // namespace

void HttpServer::State::Accept() {
    acceptor.async_accept(asio::make_strand(io), [this](error_code ec, tcp::socket socket) {
        if (!acceptor.is_open()) {
            return;
        }
        if (ec) {
            // Out of descriptors, most likely: let the open connections end a little.
            acceptRetry.expires_after(Millis(50));
            acceptRetry.async_wait([this](error_code waitError) {
                if (!waitError)
                    Accept();
            });
            return;
        }
        error_code endpointError;
        const auto peer = socket.remote_endpoint(endpointError);
        const std::string address = endpointError ? "" : peer.address().to_string();
        if (endpointError || !Admit(address)) {
            socket.close(endpointError);
        } else {
            socket.set_option(tcp::no_delay(true), endpointError);
            if (tls) {
                using Tls = beast::ssl_stream<beast::tcp_stream>;
                std::make_shared<Session<Tls>>(
                    *this, Tls(beast::tcp_stream(std::move(socket)), *tls), address)
                    ->Begin();
            } else {
                std::make_shared<Session<beast::tcp_stream>>(
                    *this, beast::tcp_stream(std::move(socket)), address)
                    ->Begin();
            }
        }
        Accept();
    });
}

HttpServer::HttpServer(HttpLimits limits, Handlers handlers, const std::string& certFile,
                       const std::string& keyFile)
    : state_(std::make_unique<State>()) {
    state_->limits = limits;
    state_->handlers = std::move(handlers);
    if (!certFile.empty() || !keyFile.empty()) {
        try {
            auto& tls = state_->tls.emplace(asio::ssl::context::tls_server);
            tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                            asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                            asio::ssl::context::no_tlsv1_1);
            tls.use_certificate_chain_file(certFile);
            tls.use_private_key_file(keyFile, asio::ssl::context::pem);
        } catch (const std::exception& e) {
            throw std::runtime_error("the HTTPS server cannot use the certificate " + certFile +
                                     ": " + e.what());
        }
    }
}

HttpServer::~HttpServer() {
    Stop();
}

int HttpServer::Bind(const std::string& address, int port) {
    State& s = *state_;
    error_code ec;
    tcp::resolver resolver(s.io);
    const auto found = resolver.resolve(address, std::to_string(port), tcp::resolver::passive, ec);
    if (ec || found.empty()) {
        throw std::runtime_error("cannot listen on " + address + ": " +
                                 (ec ? ec.message() : "no such address"));
    }
    const tcp::endpoint endpoint = found.begin()->endpoint();
    // Address reuse only, never port sharing: a second devserver on the same port must fail
    // to start rather than silently take half the requests.
    s.acceptor.open(endpoint.protocol(), ec);
    if (!ec)
        s.acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec)
        s.acceptor.bind(endpoint, ec);
    if (!ec)
        s.acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error_code ignored;
        s.acceptor.close(ignored);
        throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port) + ": " +
                                 ec.message());
    }
    return s.acceptor.local_endpoint().port();
}

void HttpServer::Start() {
    State& s = *state_;
    if (s.running || s.stopped) {
        return;
    }
    s.running = true;
    s.keepRunning.emplace(asio::make_work_guard(s.io));
    s.workers.emplace(static_cast<size_t>(std::max(1, s.limits.workerThreads)));
    s.Accept();
    for (int i = 0; i < std::max(1, s.limits.ioThreads); ++i) {
        s.ioThreads.emplace_back([&s] {
            while (true) {
                try {
                    s.io.run();
                    return;
                } catch (const std::exception&) {
                    // One connection's failure ends that connection only.
                }
            }
        });
    }
}

void HttpServer::Stop() {
    State& s = *state_;
    if (!s.running) {
        return;
    }
    s.running = false;
    s.stopped = true;
    s.keepRunning.reset();
    s.io.stop();
    for (auto& thread : s.ioThreads) {
        thread.join();
    }
    s.ioThreads.clear();
    s.workers->join();
    error_code ignored;
    s.acceptor.close(ignored);
}

}  // namespace devserver

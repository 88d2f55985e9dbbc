/*
 * Runs the real curl transport against small HTTP and HTTPS servers on the loopback address, so
 * sockets, time limits and certificate checks are the real ones. A test sends a request through
 * Http, then steps engine frames until the operation is done and inspects its result kind, status,
 * headers and body. The server works on its own threads and shares atomic flags and counters with
 * the test. Engine time comes from a fake clock, but waiting is measured in real time, because the
 * network does not follow the fake clock.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "TempFolder.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/services/CurlHttpTransport.h"
#include "engine/services/Http.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Runs an httplib server on 127.0.0.1 on a free port for the life of the object.
class LoopbackServer {
  public:
    explicit LoopbackServer(httplib::Server& server) : server_(server) {
        // Binding happens here and not on the thread, so that Port() is already valid when the
        // constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits until the server reports that it is running, for at most 500 rounds of 2 ms, about
        // one second.
        for (int i = 0; i < 500 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(2ms);
    }
    ~LoopbackServer() {
        // stop() makes listen_after_bind return, which lets join() finish. Destroying a thread
        // that was not joined would end the program.
        server_.stop();
        thread_.join();
    }
    int Port() const { return port_; }

  private:
    // Not owned: the server has to be declared before this object so that it is still there when
    // the thread ends.
    httplib::Server& server_;
    int port_ = 0;
    std::thread thread_;
};

// A port on which nothing listens: bound, never listened on, then released.
int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which asks the system to choose a free one;
    // getsockname then reads back which it chose.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t size = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
    close(fd);
    // The port is stored in network byte order and has to be converted before it goes into a URL.
    return ntohs(addr.sin_port);
}

// The handlers keep references to `stop` and `requests`, so both must outlive the server. They are
// atomic because handlers run on the server's threads.
void AddRoutes(httplib::Server& server, std::atomic<bool>& stop, std::atomic<int>& requests) {
    server.set_logger([&](const httplib::Request&, const httplib::Response&) { ++requests; });
    server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Test", "yes");
        res.set_content("hello", "text/plain");
    });
    server.Post("/created", [](const httplib::Request& req, httplib::Response& res) {
        res.status = 201;
        res.set_content("created:" + req.body, "application/json");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content(R"({"error":{"code":"not_found","message":"no such thing"}})",
                        "application/json");
    });
    server.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
        res.status = 302;
        res.set_header("Location", "/ok");
    });
    // Sends back two request headers and the body, joined by "|", so one comparison shows what
    // really arrived.
    server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("X-Kavo-Digest") + "|" +
                            req.get_header_value("Content-Type") + "|" + req.body,
                        "text/plain");
    });
    server.Delete("/thing", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("deleted:" + std::to_string(req.body.size()), "text/plain");
    });
    server.Get("/stall", [&stop](const httplib::Request&, httplib::Response& res) {
        // Holds the request for up to 1000 rounds of 10 ms, about ten seconds, unless the test
        // sets `stop` sooner.
        for (int i = 0; i < 1000 && !stop; ++i)
            std::this_thread::sleep_for(10ms);
        res.set_content("too late", "text/plain");
    });
    // This reply announces its length in advance; the chunked route below sends the same 256 KiB
    // without a length, so a client notices the size only while reading.
    server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(256 * 1024, 'x'), "text/plain");
    });
    server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
            // Called again with a growing offset: 16 chunks of 16 KiB bring it to 256 KiB, and the
            // next call ends the reply.
            if (offset >= 256 * 1024) {
                sink.done();
                return true;
            }
            std::string chunk(16 * 1024, 'y');
            return sink.write(chunk.data(), chunk.size());
        });
    });
}

class HttpLoopback : public ::testing::Test {
  protected:
    HttpLoopback() { AddRoutes(server_, stop_, requests_); }
    // Set before any member is destroyed: stopping the server waits for running handlers, and a
    // stalled one would otherwise hold up the end of the test.
    ~HttpLoopback() override { stop_ = true; }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(running_.Port()) + path;
    }

    // Steps frames in real time until the operation is done or `limit` has passed.
    bool RunUntilDone(const HttpOperation& op, std::chrono::milliseconds limit = 10s) {
        // Uses the steady clock, not the fixture's clock_, which is the fake one and says nothing
        // about how long a server really takes.
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!op.IsDone() && std::chrono::steady_clock::now() < deadline) {
            runner_.Step();
            // The pause gives the server's threads and the sockets time to progress; without it
            // the loop would spin through frames.
            std::this_thread::sleep_for(1ms);
        }
        return op.IsDone();
    }

    HttpOperation Send(HttpMethod method, std::string url, std::string body = {},
                       std::vector<std::pair<std::string, std::string>> headers = {}) {
        HttpRequest request{method, std::move(url), std::move(headers), std::move(body)};
        return http_->Send(std::move(request));
    }

    // The order of these members matters, as they are destroyed from the last to the first: Http
    // goes before the transport and engine it was given, and the server thread is joined before
    // the server and the atomics its handlers use.
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    httplib::Server server_;
    LoopbackServer running_{server_};
    FakeClock clock_;
    Engine engine_{clock_};
    HeadlessRunner runner_{engine_, 1.0 / 64, &clock_};
    CurlHttpTransport transport_;
    HttpSettings settings_;
    // Held by pointer so that a test can change settings_ and build a new Http; changing settings_
    // alone is not relied on to affect the existing one.
    std::unique_ptr<Http> http_ = std::make_unique<Http>(engine_, transport_, settings_);
};

TEST_F(HttpLoopback, Status200IsASuccessWithHeadersAndBody) {
    HttpOperation op = Send(HttpMethod::Get, Url("/ok"));
    // Sending only starts the operation; its outcome arrives through later frames.
    EXPECT_FALSE(op.IsDone());
    ASSERT_TRUE(RunUntilDone(op));
    EXPECT_EQ(op.Result(), HttpResultKind::Success) << op.Error();
    EXPECT_EQ(op.Status(), 200);
    EXPECT_EQ(op.Body(), "hello");
    EXPECT_TRUE(op.Error().empty());
    ASSERT_TRUE(op.Headers());
    // The server sent "X-Test", so finding "x-test" shows that header names are looked up without
    // regard to case.
    ASSERT_TRUE(op.Headers()->Find("x-test"));
    EXPECT_EQ(*op.Headers()->Find("x-test"), "yes");
}

// Both requests are under way at the same time. A 404 is an error kind of its own, but its status,
// headers and body stay readable, so a caller can still parse the server's JSON error.
TEST_F(HttpLoopback, Status201IsASuccessAnd404AProtocolErrorBothWithTheirBody) {
    HttpOperation created = Send(HttpMethod::Post, Url("/created"), R"({"n":1})",
                                 {{"Content-Type", "application/json"}});
    HttpOperation missing = Send(HttpMethod::Get, Url("/missing"));
    ASSERT_TRUE(RunUntilDone(created));
    ASSERT_TRUE(RunUntilDone(missing));
    EXPECT_EQ(created.Result(), HttpResultKind::Success);
    EXPECT_EQ(created.Status(), 201);
    EXPECT_EQ(created.Body(), R"(created:{"n":1})");
    EXPECT_EQ(missing.Result(), HttpResultKind::ProtocolError);
    EXPECT_EQ(missing.Status(), 404);
    EXPECT_EQ(missing.Error(), "HTTP/1.1 404 Not Found");
    EXPECT_NE(missing.Body().find("not_found"), std::string::npos);
    ASSERT_TRUE(missing.Headers());
    EXPECT_FALSE(missing.Headers()->Empty());
}

TEST_F(HttpLoopback, SendsHeadersAndBodyAsGivenAndNeverFollowsRedirects) {
    HttpOperation echo = Send(HttpMethod::Post, Url("/echo"), "{\"a\":\"b\"}",
                              {{"Content-Type", "application/json"}, {"X-Kavo-Digest", "abc123"}});
    HttpOperation moved = Send(HttpMethod::Get, Url("/moved"));
    HttpOperation removed = Send(HttpMethod::Delete, Url("/thing"));
    ASSERT_TRUE(RunUntilDone(echo));
    ASSERT_TRUE(RunUntilDone(moved));
    ASSERT_TRUE(RunUntilDone(removed));
    EXPECT_EQ(echo.Body(), "abc123|application/json|{\"a\":\"b\"}");
    // The 302 itself is the final answer and counts as a success; a caller that wants to go on has
    // to read Location.
    EXPECT_EQ(moved.Result(), HttpResultKind::Success);
    EXPECT_EQ(moved.Status(), 302);
    EXPECT_EQ(*moved.Headers()->Find("Location"), "/ok");
    EXPECT_EQ(removed.Body(), "deleted:0");
}

TEST_F(HttpLoopback, RefusedConnectionIsAConnectionErrorWithEmptyHeaders) {
    HttpOperation op =
        Send(HttpMethod::Get, "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
    ASSERT_TRUE(RunUntilDone(op));
    EXPECT_EQ(op.Result(), HttpResultKind::ConnectionError);
    EXPECT_EQ(op.Status(), 0);
    EXPECT_FALSE(op.Error().empty());
    // Headers are present but empty when a request was tried and got no answer. The test of a
    // refused header value below expects no headers object at all.
    ASSERT_TRUE(op.Headers().has_value());
    EXPECT_TRUE(op.Headers()->Empty());
    EXPECT_TRUE(op.Body().empty());
}

TEST_F(HttpLoopback, StallingServerEndsAtTheTimeLimit) {
    settings_.totalTimeout = 400ms;
    // Rebuilt so that the 400 ms limit takes effect.
    http_ = std::make_unique<Http>(engine_, transport_, settings_);
    auto start = std::chrono::steady_clock::now();
    HttpOperation op = Send(HttpMethod::Get, Url("/stall"));
    ASSERT_TRUE(RunUntilDone(op, 5s));
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(op.Result(), HttpResultKind::ConnectionError);
    // The first letter is left out so that both "Timed out" and "timed out" match.
    EXPECT_NE(op.Error().find("imed out"), std::string::npos) << op.Error();
    EXPECT_GE(took, 400ms);
    // The stalled handler would take about ten seconds, so ending within three shows that the
    // limit ended the request and not the server.
    EXPECT_LT(took, 3s);
    ASSERT_TRUE(op.Headers());
    EXPECT_TRUE(op.Headers()->Empty());
}

TEST_F(HttpLoopback, OversizedBodyIsCutOffAndReportedAsAnError) {
    // The limit is 65536 bytes and both routes send 262144. The error text must name the limit.
    settings_.maxBodyBytes = 64 * 1024;
    http_ = std::make_unique<Http>(engine_, transport_, settings_);
    HttpOperation withLength = Send(HttpMethod::Get, Url("/big"));
    HttpOperation chunked = Send(HttpMethod::Get, Url("/big-chunked"));
    ASSERT_TRUE(RunUntilDone(withLength));
    ASSERT_TRUE(RunUntilDone(chunked));
    for (const HttpOperation* op : {&withLength, &chunked}) {
        EXPECT_EQ(op->Result(), HttpResultKind::DataProcessingError);
        EXPECT_NE(op->Error().find("65536"), std::string::npos) << op->Error();
        // No part of the body is handed over, although the status had arrived and is kept. A
        // caller must therefore look at the result kind and not at status 200 alone.
        EXPECT_TRUE(op->Body().empty());
        EXPECT_EQ(op->Status(), 200);
    }
}

TEST_F(HttpLoopback, HeaderValueWithLineBreakIsRefusedBeforeSending) {
    // Sent as it stands, this value would become two header lines.
    HttpOperation op = Send(HttpMethod::Get, Url("/ok"), {}, {{"X-Test", "a\r\nX-Injected: 1"}});
    ASSERT_TRUE(RunUntilDone(op));
    EXPECT_EQ(op.Result(), HttpResultKind::ConnectionError);
    EXPECT_FALSE(op.Headers().has_value());
    // Nothing reached the server: a request that does reach it comes after and is the first.
    HttpOperation after = Send(HttpMethod::Get, Url("/ok"));
    ASSERT_TRUE(RunUntilDone(after));
    EXPECT_EQ(requests_.load(), 1);
}

TEST_F(HttpLoopback, DroppedOperationEndsItsTransfer) {
    {
        HttpOperation op = Send(HttpMethod::Get, Url("/stall"));
        // Twenty frames with real pauses let the transfer get going, so the count of 1 below is a
        // transfer that is truly running.
        for (int i = 0; i < 20; ++i) {
            runner_.Step();
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_EQ(transport_.RunningCount(), 1u);
    }
    // No frame is stepped in between: destroying the last handle must itself end the transfer. The
    // steps that follow check that the engine runs on with the operation gone.
    EXPECT_EQ(transport_.RunningCount(), 0u);
    EXPECT_EQ(http_->InFlight(), 0u);
    runner_.Step(3);
}

// Runs the openssl command line; false when it failed.
bool OpenSsl(const std::string& arguments) {
    // The output is discarded, so the exit status is the only thing a caller learns.
    return std::system(("openssl " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// How a server's certificate is made, and whether the transport takes it. The transport
// trusts the test's own CA besides the system's, so a refusal is the peer check's or the
// host-name check's own doing, not an unknown issuer's.
struct TlsPeerCase {
    std::string name;
    bool selfSigned;      // else issued by the test CA
    std::string altName;  // the certificate's subjectAltName
    bool accepted;
    // Left empty for an accepted case, where it is not looked at.
    std::string errorPart;  // found in the error text of a refusal

    friend void PrintTo(const TlsPeerCase& c, std::ostream* os) { *os << c.name; }
};

class HttpTls : public ::testing::TestWithParam<TlsPeerCase> {
  protected:
    // The CA and a server certificate for the case, in the test's folder.
    void MakeCertificates(const TlsPeerCase& c) {
        const std::string dir = folder_.Path().string() + "/";
        key_ = dir + "server.key";
        cert_ = dir + "server.pem";
        ca_ = dir + "ca.pem";
        // The CA is made for the self-signed case as well, because the transport is given this
        // file in every case.
        ASSERT_TRUE(
            OpenSsl("req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=Numbrawl-Test-CA"
                    " -addext basicConstraints=critical,CA:TRUE"
                    " -addext keyUsage=critical,keyCertSign,cRLSign -keyout " +
                    dir + "ca.key -out " + ca_))
            << "the openssl command line is needed";
        // The certificate names the right address but is its own issuer, so only the issuer check
        // can refuse it.
        if (c.selfSigned) {
            ASSERT_TRUE(
                OpenSsl("req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
                        " -addext subjectAltName=" +
                        c.altName + " -keyout " + key_ + " -out " + cert_));
            return;
        }
        ASSERT_TRUE(OpenSsl("req -new -newkey rsa:2048 -nodes -subj /CN=server -keyout " + key_ +
                            " -out " + dir + "server.csr"));
        {
            // The inner block closes the file, and so writes it out, before openssl reads it
            // below.
            std::ofstream extensions(dir + "server.ext");
            extensions << "subjectAltName=" << c.altName << "\nbasicConstraints=CA:FALSE\n"
                       << "extendedKeyUsage=serverAuth\n";
        }
        ASSERT_TRUE(OpenSsl("x509 -req -days 1 -in " + dir + "server.csr -CA " + ca_ + " -CAkey " +
                            dir + "ca.key -CAcreateserial -extfile " + dir + "server.ext -out " +
                            cert_));
    }

    testing::TempFolder folder_;
    std::string key_, cert_, ca_;
};

TEST_P(HttpTls, OnlyACertificateOfATrustedIssuerForThisHostIsTaken) {
    const TlsPeerCase& c = GetParam();
    MakeCertificates(c);
    // A failed ASSERT inside MakeCertificates returns only from that function, so the test has to
    // stop itself.
    if (HasFatalFailure())
        return;
    httplib::SSLServer server(cert_.c_str(), key_.c_str());
    ASSERT_TRUE(server.is_valid());
    // Declared before `running`, whose destructor joins the server thread, so the handler never
    // counts into a destroyed variable.
    std::atomic<int> served{0};
    server.Get("/ok", [&](const httplib::Request&, httplib::Response& res) {
        ++served;
        res.set_content("secret", "text/plain");
    });
    LoopbackServer running(server);

    FakeClock clock;
    Engine engine(clock);
    HeadlessRunner runner(engine, 1.0 / 64, &clock);
    CurlHttpTransport transport(CurlHttpTransport::Options{ca_});
    Http http(engine, transport);
    HttpRequest request;
    request.url = "https://127.0.0.1:" + std::to_string(running.Port()) + "/ok";
    HttpOperation op = http.Send(request);
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!op.IsDone() && std::chrono::steady_clock::now() < deadline) {
        runner.Step();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(op.IsDone());
    if (c.accepted) {
        EXPECT_EQ(op.Result(), HttpResultKind::Success) << op.Error();
        EXPECT_EQ(op.Body(), "secret");
        // Exactly one request was served, so success did not come from a hidden retry.
        EXPECT_EQ(served.load(), 1);
        return;
    }
    EXPECT_EQ(op.Result(), HttpResultKind::ConnectionError);
    EXPECT_NE(op.Error().find(c.errorPart), std::string::npos) << op.Error();
    EXPECT_TRUE(op.Body().empty());
    // The connection must fail while the certificate is checked, before the request is sent; an
    // error reported after the server had answered would not be enough.
    EXPECT_EQ(served.load(), 0);
}

// The accepted row and the other-host row share issuer and steps and differ only in altName, so
// the name is what decides between them.
INSTANTIATE_TEST_SUITE_P(
    Peers, HttpTls,
    ::testing::Values(
        // Nobody vouches for it.
        TlsPeerCase{"SelfSigned", true, "IP:127.0.0.1", false, "certificate"},
        TlsPeerCase{"IssuedForThisAddress", false, "IP:127.0.0.1", true, ""},
        // A valid certificate of another host: the host-name check alone refuses it.
        TlsPeerCase{"IssuedForAnotherHost", false, "DNS:other.example", false, "name"}),
    [](const auto& p) { return p.param.name; });

// A bad CA file has to show when the transport is built, not later as a failed connection. Both a
// file without a certificate and a missing file count as bad.
TEST(HttpTlsSettings, AnExtraCaFileWithoutCertificatesIsRefusedAtOnce) {
    testing::TempFolder folder;
    const std::string empty = (folder / "empty.pem").string();
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the transport opens the file.
    std::ofstream(empty) << "not a certificate\n";
    EXPECT_THROW(CurlHttpTransport(CurlHttpTransport::Options{empty}), std::invalid_argument);
    EXPECT_THROW(CurlHttpTransport(CurlHttpTransport::Options{(folder / "missing.pem").string()}),
                 std::invalid_argument);
}

}  // namespace
}  // namespace engine

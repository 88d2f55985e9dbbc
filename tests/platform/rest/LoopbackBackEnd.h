#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kavo::testing {

// One request as the back end received it: the raw request target (path still
// percent-encoded, then "?" and the raw query), the headers and the body bytes.
struct ReceivedRequest {
    std::string method;
    std::string target;
    std::string path;
    httplib::Headers headers;
    std::string body;

    std::string Header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
    bool HasHeader(const std::string& name) const { return headers.count(name) > 0; }
};

// A back end on 127.0.0.1 (a free port) for the life of the object, answering every GET,
// POST and DELETE through a responder the test sets. "/health" answers 200 for the
// connectivity probe and is not recorded. Requests are recorded in arrival order.
class LoopbackBackEnd {
  public:
    using Responder = std::function<void(const ReceivedRequest&, httplib::Response&)>;

    LoopbackBackEnd() {
        auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            if (req.path == "/health") {
                res.set_content("ok", "text/plain");
                return;
            }
            ReceivedRequest received{req.method, req.target, req.path, req.headers, req.body};
            Responder responder;
            {
                std::lock_guard lock(mutex_);
                received_.push_back(received);
                responder = responder_;
            }
            if (responder) {
                responder(received, res);
            } else {
                res.set_content("{}", "application/json");
            }
        };
        server_.Get(".*", handler);
        server_.Post(".*", handler);
        server_.Delete(".*", handler);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 1000 && !server_.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~LoopbackBackEnd() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    LoopbackBackEnd(const LoopbackBackEnd&) = delete;
    LoopbackBackEnd& operator=(const LoopbackBackEnd&) = delete;

    int Port() const { return port_; }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string Base() const { return Origin() + "/v1"; }

    void SetResponder(Responder responder) {
        std::lock_guard lock(mutex_);
        responder_ = std::move(responder);
    }
    // Answers every request with this status and body.
    void AnswerAll(int status, std::string body) {
        SetResponder([status, body](const ReceivedRequest&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, "application/json");
        });
    }
    std::vector<ReceivedRequest> Received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    size_t ReceivedCount() const {
        std::lock_guard lock(mutex_);
        return received_.size();
    }
    // Set while the server shuts down, so that slow responders can end.
    bool Stopping() const { return stopping_; }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<ReceivedRequest> received_;
    Responder responder_;
    std::atomic<bool> stopping_{false};
};

}  // namespace kavo::testing

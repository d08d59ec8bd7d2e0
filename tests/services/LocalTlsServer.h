#pragma once
// An HTTPS server on 127.0.0.1 with a self-signed certificate made at start,
// which no system store trusts: a client that verifies its peer must refuse
// it. It answers every request it gets with 200 "secret".
#include <atomic>
#include <string>
#include <thread>

typedef struct ssl_ctx_st SSL_CTX;

namespace velune_test {

class LocalTlsServer {
public:
    LocalTlsServer();
    ~LocalTlsServer();
    LocalTlsServer(const LocalTlsServer&) = delete;
    LocalTlsServer& operator=(const LocalTlsServer&) = delete;

    std::string url(const std::string& path) const;
    // Requests that got through the handshake and were answered.
    int answeredCount() const { return answered_.load(); }

private:
    void acceptLoop();

    SSL_CTX* context_ = nullptr;
    int listener_ = -1;
    int port_ = 0;
    int wakePipe_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
    std::atomic<int> answered_{0};
    std::thread acceptor_;
};

}  // namespace velune_test

#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the HTTP client's tests. Every
// connection is served on its own thread. Paths:
//   /hello                 200, body "CODE-1234\nsecond line\n"
//   /missing               404, body "not found"
//   /empty                 200, empty body
//   /bytes/N               200, N bytes, with Content-Length
//   /stream/N              200, N bytes, no length (ends when the connection closes)
//   /hang                  reads the request and never answers
//   /redirect-file         302 to file:///etc/hostname
//   anything else          404
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velune_test {

class LocalHttpServer {
public:
    LocalHttpServer();   // listening when it returns
    ~LocalHttpServer();  // closes every connection, hanging ones too
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string url(const std::string& path) const;
    int requestCount() const { return requests_.load(); }

    // A port on 127.0.0.1 where nothing listens (connections are refused).
    static int closedPort();

private:
    void acceptLoop();
    void serve(int connection);

    int listener_ = -1;
    int port_ = 0;
    int wakePipe_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
};

}  // namespace velune_test

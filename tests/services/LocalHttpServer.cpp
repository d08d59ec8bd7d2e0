/*
 * Accepts connections on a port the system picks and answers each on its own thread with a canned
 * reply chosen by the path. The constructor listens before it starts acceptLoop, which hands each
 * connection to serve. Stopping rests on a flag and a pipe: the destructor sets the flag and
 * writes one byte that nobody reads, so the pipe stays readable and wakes all threads that poll
 * it. The threads are then joined before the descriptors close.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace velune_test {
namespace {

// Port 0 asks the system for any free port; boundPort then tells which one it gave.
sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

int boundPort(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// send may take only part of the data, so it is called until all is gone. MSG_NOSIGNAL turns a
// write to a closed connection into an error return; otherwise SIGPIPE would end the test process.
void sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;  // the client gave up (over the cap, time-out): fine
        sent += static_cast<size_t>(n);
    }
}

// Without a length the client can find the end of the body only by the connection closing, which
// serve does after each answer.
std::string answer(int status, const std::string& reason, const std::string& body, bool withLength = true,
                   const std::string& extraHeaders = "") {
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nConnection: close\r\n" + extraHeaders;
    if (withLength) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return head + "\r\n" + body;
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
    if (pipe(wakePipe_) != 0) std::abort();
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address = loopback(0);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0)
        std::abort();
    port_ = boundPort(listener_);
    // Started last, because the loop uses the listener and the pipe from its first step.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
    // Set before the byte is written, so a thread woken by the pipe finds the flag already true.
    stopping_ = true;
    if (write(wakePipe_[1], "x", 1) != 1) std::abort();
    acceptor_.join();
    // No lock is needed here: the acceptor was the only one adding threads, and it has been
    // joined.
    for (auto& t : connections_) t.join();
    ::close(listener_);
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
}

std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LocalHttpServer::closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int port = boundPort(fd);
    ::close(fd);  // bound but never listened on, now closed: connecting is refused
    return port;
}

void LocalHttpServer::acceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (stopping_) return;
        // Woken without a new connection; going on to accept4 could block where the pipe can no
        // longer wake it.
        if (!(fds[0].revents & POLLIN)) continue;
        int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        std::lock_guard lock(mutex_);
        // Finished threads stay in the list until the destructor joins them.
        connections_.emplace_back([this, connection] { serve(connection); });
    }
}

// Reads up to the blank line that ends the headers, which is a whole GET request, then picks the
// answer by path. A stop or a closed connection before that leaves the request uncounted and
// unanswered.
void LocalHttpServer::serve(int connection) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd fds[2] = {{connection, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        ::poll(fds, 2, -1);
        if (stopping_) break;
        ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
    }
    if (!stopping_ && request.find("\r\n\r\n") != std::string::npos) {
        // Counted before answering, so that a request to /hang shows up in requestCount() while it
        // is still open.
        ++requests_;
        // The path lies between the first two spaces. In "GET /bytes/1000 HTTP/1.1" they are at 3
        // and 15, so start is 4 and the length 11.
        size_t start = request.find(' ') + 1;
        std::string path = request.substr(start, request.find(' ', start) - start);
        if (path == "/hello") {
            sendAll(connection, answer(200, "OK", "CODE-1234\nsecond line\n"));
        } else if (path == "/empty") {
            sendAll(connection, answer(200, "OK", ""));
        } else if (path.rfind("/bytes/", 0) == 0) {
            // rfind with position 0 tests for a prefix; "/bytes/" has 7 characters, so substr(7)
            // leaves "1000".
            sendAll(connection, answer(200, "OK", std::string(std::stoul(path.substr(7)), 'b')));
        } else if (path.rfind("/stream/", 0) == 0) {
            sendAll(connection, answer(200, "OK", std::string(std::stoul(path.substr(8)), 's'), false));
        } else if (path == "/hang") {
            pollfd wake{wakePipe_[0], POLLIN, 0};
            ::poll(&wake, 1, -1);  // until the server stops
        } else if (path == "/redirect-file") {
            sendAll(connection, answer(302, "Found", "", true, "Location: file:///etc/hostname\r\n"));
        } else {
            sendAll(connection, answer(404, "Not Found", "not found"));
        }
    }
    ::shutdown(connection, SHUT_RDWR);
    ::close(connection);
}

}  // namespace velune_test

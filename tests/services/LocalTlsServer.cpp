/*
 * Serves HTTPS on a loopback port with a certificate that nobody else has signed. The constructor
 * makes the TLS context and the listener before it starts the thread, which does the handshake,
 * reads the request headers and writes a fixed answer, one connection after another. Only an
 * answer that was written raises the count, so a client that breaks off the handshake leaves it
 * unchanged. The destructor sets a flag and writes to a pipe to wake the thread, and joins it
 * before freeing what it uses.
 */
#include "LocalTlsServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace velune_test {
namespace {

// A fresh P-256 key and a one-day certificate for 127.0.0.1, signed by itself.
void useSelfSignedCertificate(SSL_CTX* context) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    // The field counts from zero, so 2 means X.509 version 3.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Valid from an hour ago, so the start time cannot be what a client objects to. The end is 24
    // * 3600 = 86400 seconds from now.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, key);
    // Points into the certificate and is not freed on its own.
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer equal to subject is what marks the certificate as self-signed.
    X509_set_issuer_name(certificate, name);
    // Signed after all the fields are set, since the signature covers them.
    X509_sign(certificate, key, EVP_sha256());
    if (SSL_CTX_use_certificate(context, certificate) != 1 || SSL_CTX_use_PrivateKey(context, key) != 1)
        std::abort();
    // The context holds its own references to both by now, so these only give up the local ones.
    X509_free(certificate);
    EVP_PKEY_free(key);
}

}  // namespace

LocalTlsServer::LocalTlsServer() {
    context_ = SSL_CTX_new(TLS_server_method());
    useSelfSignedCertificate(context_);
    if (pipe(wakePipe_) != 0) std::abort();
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 4) != 0)
        std::abort();
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LocalTlsServer::~LocalTlsServer() {
    stopping_ = true;
    if (write(wakePipe_[1], "x", 1) != 1) std::abort();
    // The thread makes its sessions from context_ and polls the descriptors, so it must have ended
    // before any of them is released.
    acceptor_.join();
    ::close(listener_);
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
    SSL_CTX_free(context_);
}

std::string LocalTlsServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

// One connection at a time is all the tests need.
void LocalTlsServer::acceptLoop() {
    for (;;) {
        // The listener and the pipe are watched together, so the destructor can end a wait that
        // has no time limit.
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (stopping_) return;
        int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        SSL* ssl = SSL_new(context_);
        SSL_set_fd(ssl, connection);
        if (SSL_accept(ssl) == 1) {  // fails when the client refuses the certificate
            char buffer[4096];
            std::string request;
            // Reads to the blank line after the headers; a read that fails or finds the connection
            // closed ends the loop early.
            while (request.find("\r\n\r\n") == std::string::npos) {
                int n = SSL_read(ssl, buffer, sizeof buffer);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
            std::string answer = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 6\r\n\r\nsecret";
            if (SSL_write(ssl, answer.data(), static_cast<int>(answer.size())) > 0) ++answered_;
            SSL_shutdown(ssl);
        }
        // SSL_set_fd does not hand over the socket, so freeing the session leaves it open and it
        // is closed separately.
        SSL_free(ssl);
        ::close(connection);
    }
}

}  // namespace velune_test

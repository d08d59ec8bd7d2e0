#pragma once
// HTTP GET through the browser's fetch, for the browser build. The page's
// script runs each request (several at once) and hands the finished answer
// back between frames; pump() gives it to its callback on the game thread,
// never inside get(). The limits are the desktop's: no answer head within
// the connect time-out, or no whole body within the total one, aborts the
// request; a body over maxBodyBytes (said by Content-Length or counted while
// it streams in) is a failure. A failure has status 0 and no body. Only http
// and https. The page's origin rules apply: another origin answers only with
// CORS headers.
#include <cstdint>
#include <deque>
#include <map>

#include "engine/services/HttpClient.h"

namespace engine {

class FetchHttpClient : public HttpClient {
public:
    FetchHttpClient();
    ~FetchHttpClient() override;  // shuts down
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    void get(HttpRequest request) override;
    void pump() override;
    // Aborts requests in flight and drops their owners and callbacks without calling them.
    void shutdown() override;

    // The page's script calls this (through velune_http_done) when a request ends.
    static void finished(std::uint32_t id, int status, const std::uint8_t* body, std::size_t size, const char* error);

private:
    struct Waiting {
        std::string url;
        RefPtr<Ref> owner;
        std::function<void(const HttpResponse&)> onResponse;
    };
    struct Finished {
        std::uint32_t id;
        HttpResponse response;
    };

    std::map<std::uint32_t, Waiting> waiting_;
    std::deque<Finished> finished_;
};

}  // namespace engine

#pragma once
// Asynchronous HTTP GET. The response is delivered on the game thread by
// pump(), which the director calls once per frame: never inside get().
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

struct HttpResponse {
    bool succeeded = false;   // a complete HTTP answer arrived (any status)
    long status = 0;          // HTTP status code, 0 without an answer
    std::vector<std::uint8_t> body;
    std::string error;        // why it failed, empty on success
    std::string bodyText() const { return std::string(body.begin(), body.end()); }
};

struct HttpRequest {
    std::string url;
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    std::size_t maxBodyBytes = 512 * 1024;
    // Kept alive until the response has been delivered.
    RefPtr<Ref> owner;
    std::function<void(const HttpResponse&)> onResponse;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Starts the request; returns at once.
    virtual void get(HttpRequest request) = 0;
    // Delivers finished responses (game thread, once per frame).
    virtual void pump() = 0;
    // Abandons pending requests without calling them back.
    virtual void shutdown() = 0;
};

}  // namespace engine

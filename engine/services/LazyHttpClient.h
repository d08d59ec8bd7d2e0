#pragma once
// An HTTP client made on the first request, so that a run that asks for
// nothing never loads the network libraries. When the maker gives nothing,
// every request is answered on the next pump() as a failure, as it is without
// a network. Game thread only.
#include <functional>
#include <memory>
#include <vector>

#include "engine/services/HttpClient.h"

namespace engine {

class LazyHttpClient : public HttpClient {
public:
    using Maker = std::function<std::unique_ptr<HttpClient>()>;
    explicit LazyHttpClient(Maker maker);

    void get(HttpRequest request) override;
    void pump() override;
    void shutdown() override;

    // Whether the real client has been made (tests).
    bool made() const { return client_ != nullptr; }

private:
    Maker maker_;
    bool tried_ = false;
    std::unique_ptr<HttpClient> client_;
    std::vector<HttpRequest> unanswered_;  // asked without a client
};

}  // namespace engine

/*
 * Makes the real client inside the first get() and forwards to it from then on. The maker is tried
 * once only; after a failure, requests wait in unanswered_ until pump() fails them or shutdown()
 * drops them.
 */
#include "engine/services/LazyHttpClient.h"

#include "engine/base/Log.h"

namespace engine {

LazyHttpClient::LazyHttpClient(Maker maker) : maker_(std::move(maker)) {}

void LazyHttpClient::get(HttpRequest request) {
    if (!tried_) {
        tried_ = true;
        if (maker_) client_ = maker_();
        if (!client_) log("http: no HTTP client; every request fails");
    }
    if (client_) {
        client_->get(std::move(request));
        return;
    }
    unanswered_.push_back(std::move(request));
}

void LazyHttpClient::pump() {
    if (client_) client_->pump();
    // Taken out first, so a callback that calls get() again adds to a fresh list, answered by the
    // next pump().
    auto failed = std::move(unanswered_);
    unanswered_.clear();
    for (HttpRequest& request : failed) {
        HttpResponse response;
        response.error = "no HTTP client";
        if (request.onResponse) request.onResponse(response);
    }
}

void LazyHttpClient::shutdown() {
    if (client_) client_->shutdown();
    unanswered_.clear();
}

}  // namespace engine

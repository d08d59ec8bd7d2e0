#pragma once
// HTTP GET with libcurl. One worker thread runs every transfer at once (a
// server that never answers holds up nothing else); finished answers wait in
// a queue until pump() hands them to their callbacks on the game thread.
//
// Everything of a request that belongs to the game (its owner, its callback)
// stays on the game thread: the worker only sees the address and the limits.
// So the owner's reference count is never touched off the game thread, and an
// owner lives until its callback has returned, or until shutdown() drops it
// without a call.
//
// Only http and https (also on redirects); https peers are verified against
// the system's certificates. A body over the request's maxBodyBytes is a
// failure, as is a time-out: the response then has status 0 and no body.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "engine/services/HttpClient.h"

namespace engine {

class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;  // shuts down
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    // Game thread. The worker starts on the first request (again after shutdown).
    void get(HttpRequest request) override;
    void pump() override;
    // Stops the worker, abandons transfers in flight and drops their owners
    // and callbacks without calling them.
    void shutdown() override;

    // Requests whose response has not been delivered yet.
    std::size_t pendingCount() const { return waiting_.size(); }
    // Answers the worker has finished that wait for pump() (any thread; tests).
    std::size_t finishedCount();

    // What the worker gets of a request, and what it gives back.
    struct Transfer {
        std::uint64_t id;
        std::string url;
        long connectTimeoutMs;
        long totalTimeoutMs;
        std::size_t maxBodyBytes;
    };
    struct Finished {
        std::uint64_t id;
        HttpResponse response;
    };

private:
    void startWorker();
    void runWorker();

    // Game thread only.
    struct Waiting {
        std::string url;
        RefPtr<Ref> owner;
        std::function<void(const HttpResponse&)> onResponse;
    };
    std::map<std::uint64_t, Waiting> waiting_;
    std::uint64_t nextId_ = 1;
    std::thread worker_;

    // Shared with the worker.
    std::mutex mutex_;
    std::deque<Transfer> queued_;
    std::deque<Finished> finished_;
    bool stopping_ = false;
    void* multi_ = nullptr;  // the worker's CURLM, set while it runs (for wake-ups)
};

}  // namespace engine

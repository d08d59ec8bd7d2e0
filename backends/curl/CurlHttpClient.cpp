/*
 * Runs HTTP GET transfers through a curl multi handle. get() files the callback and owner in
 * waiting_ under a fresh id and queues a plain Transfer; runWorker() turns each into an easy
 * handle, drives them all, and pushes a Finished with the same id; pump() matches that id back to
 * its callback. mutex_ guards the two queues and the stop flag, while waiting_ needs no lock
 * because the worker leaves it alone. shutdown() joins the worker before it frees the multi
 * handle, and a later get() starts both afresh.
 */
#include "backends/curl/CurlHttpClient.h"

#include <curl/curl.h>

#include <exception>
#include <map>
#include <memory>
#include <mutex>

#include "engine/base/Log.h"

namespace engine {
namespace {

// One transfer on the worker thread.
struct Active {
    // The id from get(), carried through so that pump() can find the callback again.
    std::uint64_t id = 0;
    std::size_t maxBodyBytes = 0;
    long connectTimeoutMs = 0;
    long totalTimeoutMs = 0;
    std::vector<std::uint8_t> body;
    bool overCap = false;
    // curl writes its message here through CURLOPT_ERRORBUFFER; it stays empty when curl has
    // nothing specific to say.
    char error[CURL_ERROR_SIZE] = {};
};

// Checks before it appends, so body never grows past the cap: with a cap of 100 and 90 bytes held,
// a chunk of 20 is refused whole and overCap tells responseOf() why the transfer was aborted.
std::size_t collectBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* active = static_cast<Active*>(user);
    std::size_t n = size * count;
    if (active->body.size() + n > active->maxBodyBytes) {
        active->overCap = true;
        return 0;  // a short count makes curl abort the transfer
    }
    active->body.insert(active->body.end(), data, data + n);
    return n;
}

// The handle keeps pointers into active (write data, error buffer, private pointer), so active
// must stay at its address until the handle is cleaned up. curl copies the URL string, so transfer
// may go sooner. The caller owns the handle returned.
CURL* makeEasy(const CurlHttpClient::Transfer& transfer, Active& active) {
    CURL* easy = curl_easy_init();
    if (!easy) return nullptr;
    curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // Keeps curl from using signals for time-outs, which are process-wide and unsuitable in a
    // program with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate also names the host asked for, beyond the chain check above.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
#ifdef __ANDROID__
    // Android keeps its trusted roots one file per certificate, named by
    // subject hash, as OpenSSL's directory lookup expects.
    curl_easy_setopt(easy, CURLOPT_CAPATH, "/system/etc/security/cacerts");
#endif
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, transfer.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, transfer.totalTimeoutMs);
    // Refused at once when the announced length is over the cap; the write
    // callback catches bodies of unannounced length.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collectBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &active);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, active.error);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &active);
    return easy;
}

// Success means a complete HTTP exchange, whatever the status: a 404 arrives here as CURLE_OK with
// its status and body. It moves the body out of active, so it can be called once per transfer.
HttpResponse responseOf(CURL* easy, CURLcode result, Active& active) {
    HttpResponse response;
    if (result == CURLE_OK) {
        response.succeeded = true;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
        response.body = std::move(active.body);
        return response;
    }
    // No complete answer: no status and no partial body, so a caller that only
    // looks at the status cannot take a cut-off body for an answer.
    if (active.overCap || result == CURLE_FILESIZE_EXCEEDED) {
        response.error = "body larger than " + std::to_string(active.maxBodyBytes) + " bytes";
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
        // curl reports both time-outs with the same code; a connect time still at zero is taken to
        // mean that the connection was never made.
        curl_off_t connected = 0;
        curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connected);
        response.error = connected == 0
                             ? "no connection within " + std::to_string(active.connectTimeoutMs) + " ms"
                             : "no complete answer within " + std::to_string(active.totalTimeoutMs) + " ms";
    } else {
        response.error = active.error[0] ? active.error : curl_easy_strerror(result);
    }
    return response;
}

long positiveOr(long value, long fallback) { return value > 0 ? value : fallback; }

}  // namespace

CurlHttpClient::CurlHttpClient() {
    // The global initialisation belongs to the process, so it is done once however many clients
    // are made.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlHttpClient::~CurlHttpClient() { shutdown(); }

void CurlHttpClient::get(HttpRequest request) {
    const HttpRequest defaults;
    // Ids keep counting across a shutdown, so an answer from before it can't be matched to a newer
    // request.
    std::uint64_t id = nextId_++;
    // Copies the URL, which the next statement moves away: the order of the two matters.
    Transfer transfer{id, request.url, positiveOr(request.connectTimeoutMs, defaults.connectTimeoutMs),
                      // curl reads a zero time-out as "wait for ever"
                      positiveOr(request.totalTimeoutMs, defaults.totalTimeoutMs), request.maxBodyBytes};
    waiting_.emplace(id, Waiting{std::move(request.url), std::move(request.owner), std::move(request.onResponse)});
    // Must come before the wake-up below, which needs multi_.
    if (!worker_.joinable()) startWorker();
    {
        std::lock_guard lock(mutex_);
        queued_.push_back(std::move(transfer));
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

// multi_ and stopping_ are set before the thread exists, so the worker reads them without a race.
void CurlHttpClient::startWorker() {
    multi_ = curl_multi_init();
    stopping_ = false;
    worker_ = std::thread([this] { runWorker(); });
}

// Each round takes new requests, lets curl work, collects what has ended, then sleeps. The lock is
// held just for the queue exchanges, never during curl's work, so the game thread does not wait on
// the network.
void CurlHttpClient::runWorker() {
    auto* multi = static_cast<CURLM*>(multi_);
    // Heap-allocated states keep their address when moved into the map, which the pointers held by
    // curl rely on.
    std::map<CURL*, std::unique_ptr<Active>> active;
    for (;;) {
        std::deque<Transfer> incoming;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            incoming.swap(queued_);
        }
        for (auto& transfer : incoming) {
            auto state = std::make_unique<Active>();
            state->id = transfer.id;
            state->maxBodyBytes = transfer.maxBodyBytes;
            state->connectTimeoutMs = transfer.connectTimeoutMs;
            state->totalTimeoutMs = transfer.totalTimeoutMs;
            CURL* easy = makeEasy(transfer, *state);
            if (!easy || curl_multi_add_handle(multi, easy) != CURLM_OK) {
                if (easy) curl_easy_cleanup(easy);
                HttpResponse failed;
                // A request that can't start still yields an answer, so its callback is called and
                // its entry leaves waiting_.
                failed.error = "cannot start the request";
                std::lock_guard lock(mutex_);
                finished_.push_back({transfer.id, std::move(failed)});
                continue;
            }
            active.emplace(easy, std::move(state));
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            // Copied out because the message is no longer valid once its handle is removed from
            // the multi handle; the result is read before that too.
            CURL* easy = message->easy_handle;
            auto it = active.find(easy);
            if (it != active.end()) {
                Finished done{it->second->id, responseOf(easy, message->data.result, *it->second)};
                std::lock_guard lock(mutex_);
                finished_.push_back(std::move(done));
            }
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            // The state goes after curl_easy_cleanup(), since the handle points into it until
            // then.
            if (it != active.end()) active.erase(it);
        }
        // A wake-up sent while the worker is not polling makes the next poll return at once, so a
        // request queued after the swap above does not wait out the 1000 ms.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);  // woken early by get() and shutdown()
    }
    // On a stop the handles go first; their states are freed when the map leaves scope.
    for (auto& [easy, state] : active) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
}

void CurlHttpClient::pump() {
    std::deque<Finished> done;
    {
        std::lock_guard lock(mutex_);
        // The swap lets callbacks run without the lock, so they may call get() or shutdown(),
        // which take it themselves. Answers that arrive meanwhile wait for the next pump().
        done.swap(finished_);
    }
    for (auto& finished : done) {
        auto it = waiting_.find(finished.id);
        if (it == waiting_.end()) continue;  // dropped by a shutdown in an earlier callback
        // Taken out of waiting_ before the call, so a callback that calls shutdown() doesn't
        // destroy the function being run.
        Waiting request = std::move(it->second);
        waiting_.erase(it);
        const HttpResponse& response = finished.response;
        if (!response.succeeded) log("http: GET %s failed: %s", request.url.c_str(), response.error.c_str());
        if (!request.onResponse) continue;
        // An exception let through would lose the remaining answers in done, which exist nowhere
        // else by now.
        try {
            request.onResponse(response);
        } catch (const std::exception& e) {
            log("http: response handler for %s threw: %s", request.url.c_str(), e.what());
        } catch (...) {
            log("http: response handler for %s threw", request.url.c_str());
        }
        // The owner goes here, after its callback, on the game thread.
    }
}

std::size_t CurlHttpClient::finishedCount() {
    std::lock_guard lock(mutex_);
    return finished_.size();
}

void CurlHttpClient::shutdown() {
    if (worker_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
        // After the join the worker has removed its easy handles and no longer uses the multi
        // handle, so that can be freed.
        worker_.join();
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
        multi_ = nullptr;
    }
    {
        std::lock_guard lock(mutex_);
        queued_.clear();
        finished_.clear();
        stopping_ = false;
    }
    // Empties waiting_ before an owner is destroyed, so a get() made from a destructor adds to a
    // clean map. The clear() is there because a moved-from map has unspecified contents.
    auto dropped = std::move(waiting_);
    waiting_.clear();
    // dropped goes out of scope last: an owner's destructor may use this client again.
}

}  // namespace engine

/*
 * Runs HTTP GETs through the browser's fetch and hands each answer to its request's callback from
 * pump(). get() starts a JavaScript fetch under a fresh id and files the request in waiting_. When
 * the fetch ends, the JavaScript side calls back into finished(), which only copies the answer
 * into finished_. Callbacks therefore run inside pump(), so the owner has to keep calling it. A
 * request dropped by shutdown() gets no callback.
 */
#include "backends/web/FetchHttpClient.h"

#include <emscripten.h>

#include <exception>

#include "engine/base/Log.h"

namespace {

engine::FetchHttpClient*& liveClient() {
    static engine::FetchHttpClient* client = nullptr;
    return client;
}

// One counter serves every client, so a late answer meant for a destroyed client does not match a
// request of its successor.
std::uint32_t& nextId() {
    static std::uint32_t id = 1;
    return id;
}

// Starts a fetch; when it ends, _velune_http_done(id, status, body, size, error)
// with the body and error in memory the callee does not keep.
EM_JS(void, velune_http_start, (std::uint32_t id, const char* urlText, int connectMs, int totalMs, double maxBytes), {
    const url = UTF8ToString(urlText);
    const requests = Module.veluneHttp || (Module.veluneHttp = new Map());
    const controller = new AbortController();
    let why = "";
    const stop = (reason) => {
        if (!why) why = reason;
        controller.abort();
    };
    const connectTimer = setTimeout(() => stop("no connection within " + connectMs + " ms"), connectMs);
    const totalTimer = setTimeout(() => stop("no complete answer within " + totalMs + " ms"), totalMs);
    requests.set(id, stop);
    const done = (status, bytes, error) => {
        clearTimeout(connectTimer);
        clearTimeout(totalTimer);
        if (!requests.delete(id)) return;  // shut down: nobody waits
        const body = bytes && bytes.length ? _malloc(bytes.length) : 0;
        if (body) HEAPU8.set(bytes, body);
        const errorBytes = lengthBytesUTF8(error) + 1;
        const errorText = _malloc(errorBytes);
        stringToUTF8(error, errorText, errorBytes);
        Module._velune_http_done(id, status, body, body ? bytes.length : 0, errorText);
        if (body) _free(body);
        _free(errorText);
    };
    if (!/^https?:/i.test(url)) {
        // Deferred because get() files the id in waiting_ only after this function returns; a
        // direct call would reach finished() too early and the answer would be dropped.
        setTimeout(() => done(0, null, "only http and https"), 0);
        return;
    }
    (async () => {
        try {
            const response = await fetch(url, {signal: controller.signal, cache: "no-store"});
            // fetch resolves once the response headers are in, so the connect limit covers the
            // wait up to that point; the total timer keeps running over the body.
            clearTimeout(connectTimer);
            // A missing header gives 0 and an unparsable one NaN. Both pass this early check, so
            // the count in the read loop enforces the limit.
            const declared = Number(response.headers.get("Content-Length"));
            if (declared > maxBytes) {
                stop("body larger than " + maxBytes + " bytes");
                done(0, null, why);
                return;
            }
            const reader = response.body.getReader();
            const parts = [];
            let size = 0;
            for (;;) {
                const {done: end, value} = await reader.read();
                if (end) break;
                size += value.length;
                if (size > maxBytes) {
                    stop("body larger than " + maxBytes + " bytes");
                    done(0, null, why);
                    return;
                }
                parts.push(value);
            }
            // Joins the chunks in order: chunks of 3 and 5 bytes make an array of 8, copied to
            // offsets 0 and 3.
            const bytes = new Uint8Array(size);
            let at = 0;
            for (const part of parts) {
                bytes.set(part, at);
                at += part.length;
            }
            done(response.status, bytes, "");
        } catch (e) {
            // An abort surfaces here as a generic error, so the reason stop() recorded takes
            // precedence.
            done(0, null, why || String(e && e.message || e));
        }
    })();
});

// The map is emptied before anything is stopped: each aborted fetch still ends in done(), which
// then finds its id gone and returns without calling into C++.
EM_JS(void, velune_http_abort_all, (), {
    const requests = Module.veluneHttp;
    if (!requests) return;
    const stops = Array.from(requests.values());
    requests.clear();
    for (const stop of stops) stop("shut down");
});

long positiveOr(long value, long fallback) { return value > 0 ? value : fallback; }

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void velune_http_done(std::uint32_t id, int status, const std::uint8_t* body,
                                                     std::size_t size, const char* error) {
    engine::FetchHttpClient::finished(id, status, body, size, error);
}

namespace engine {

FetchHttpClient::FetchHttpClient() { liveClient() = this; }

FetchHttpClient::~FetchHttpClient() {
    shutdown();
    // A client constructed later may have taken the slot, and must keep it.
    if (liveClient() == this) liveClient() = nullptr;
}

void FetchHttpClient::get(HttpRequest request) {
    const HttpRequest defaults;
    const std::uint32_t id = nextId()++;
    const long connectMs = positiveOr(request.connectTimeoutMs, defaults.connectTimeoutMs);
    const long totalMs = positiveOr(request.totalTimeoutMs, defaults.totalTimeoutMs);
    velune_http_start(id, request.url.c_str(), int(connectMs), int(totalMs), double(request.maxBodyBytes));
    // Comes after the start call, which reads the url that is moved away here.
    waiting_.emplace(id, Waiting{std::move(request.url), std::move(request.owner), std::move(request.onResponse)});
}

void FetchHttpClient::finished(std::uint32_t id, int status, const std::uint8_t* body, std::size_t size,
                               const char* error) {
    FetchHttpClient* client = liveClient();
    if (!client || !client->waiting_.count(id)) return;
    Finished done{id, {}};
    // Any HTTP status counts as success, a 404 too; only 0, meaning no usable answer, is a
    // failure.
    done.response.succeeded = status > 0;
    done.response.status = status;
    // Copied because the JavaScript side frees body and error as soon as this call returns.
    if (status > 0 && body) done.response.body.assign(body, body + size);
    if (status <= 0) done.response.error = error && *error ? error : "no answer";
    client->finished_.push_back(std::move(done));
}

void FetchHttpClient::pump() {
    std::deque<Finished> done;
    // Swapped out so that a callback may call shutdown(), which clears finished_, without
    // disturbing this loop.
    done.swap(finished_);
    for (auto& finished : done) {
        auto it = waiting_.find(finished.id);
        if (it == waiting_.end()) continue;  // dropped by a shutdown in an earlier callback
        // Taken out of waiting_ before the callback runs, since a callback that calls get() or
        // shutdown() changes that map.
        Waiting request = std::move(it->second);
        waiting_.erase(it);
        const HttpResponse& response = finished.response;
        if (!response.succeeded) log("http: GET %s failed: %s", request.url.c_str(), response.error.c_str());
        if (!request.onResponse) continue;
        try {
            request.onResponse(response);
        } catch (const std::exception& e) {
            log("http: response handler for %s threw: %s", request.url.c_str(), e.what());
        } catch (...) {
            log("http: response handler for %s threw", request.url.c_str());
        }
    }
}

void FetchHttpClient::shutdown() {
    velune_http_abort_all();
    waiting_.clear();
    finished_.clear();
}

}  // namespace engine

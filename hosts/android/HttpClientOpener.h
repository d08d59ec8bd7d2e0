#pragma once
// The HTTP client the JNI library installs when it loads. The build picks the
// implementation: libcurl (the desktop's own client: its time-outs, size cap
// and certificate checks) when that backend is part of the library,
// otherwise none (the engine's refusing client stays, and says so).
#include <memory>

#include "engine/services/HttpClient.h"

class HttpClientOpener {
public:
    // Null when this build has no HTTP backend.
    static std::unique_ptr<engine::HttpClient> open();
};

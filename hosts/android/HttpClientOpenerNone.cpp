/*
 * Provides no HTTP client: open() logs this and returns null.
 */
#include "engine/base/Log.h"
#include "hosts/android/HttpClientOpener.h"

std::unique_ptr<engine::HttpClient> HttpClientOpener::open() {
    engine::log("this build has no HTTP backend; every request fails");
    return nullptr;
}

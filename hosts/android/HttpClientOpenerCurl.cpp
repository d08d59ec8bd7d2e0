/*
 * Provides a new libcurl client to whoever calls open().
 */
#include "backends/curl/CurlHttpClient.h"
#include "hosts/android/HttpClientOpener.h"

std::unique_ptr<engine::HttpClient> HttpClientOpener::open() { return std::make_unique<engine::CurlHttpClient>(); }

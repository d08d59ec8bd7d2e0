// The entry point of the HTTP module: the program opens it on its first
// request, so a run that asks for nothing never loads libcurl.
#include "backends/curl/CurlHttpClient.h"

extern "C" __attribute__((visibility("default"))) engine::HttpClient* velune_make_http_client() {
    return new engine::CurlHttpClient();
}

// The HTTP client made on the first request: nothing is made before, every
// request reaches the one made, and without one each request fails on the
// next pump (never inside get).
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/services/LazyHttpClient.h"

namespace {

using engine::HttpRequest;
using engine::HttpResponse;

// Stands in for the real client: it notes the URLs and counts the calls that reach it, and never
// calls onResponse.
class RecordingHttpClient : public engine::HttpClient {
public:
    void get(HttpRequest request) override { urls.push_back(request.url); }
    void pump() override { ++pumps; }
    void shutdown() override { ++shutdowns; }
    std::vector<std::string> urls;
    int pumps = 0, shutdowns = 0;
};

// The request keeps only the pointer, so the vector must still exist whenever the response is
// delivered.
HttpRequest requestFor(const std::string& url, std::vector<HttpResponse>* answers) {
    HttpRequest request;
    request.url = url;
    request.onResponse = [answers](const HttpResponse& r) { answers->push_back(r); };
    return request;
}

TEST(LazyHttpClientTest, TheClientIsMadeOnceOnTheFirstRequest) {
    int makes = 0;
    // A plain pointer to look into the client after the unique_ptr has passed to the lazy one. It
    // is valid only as long as http keeps that client.
    RecordingHttpClient* made = nullptr;
    engine::LazyHttpClient http([&] {
        ++makes;
        auto client = std::make_unique<RecordingHttpClient>();
        made = client.get();
        return std::unique_ptr<engine::HttpClient>(std::move(client));
    });
    // With no client yet, pump and shutdown have nothing to do and must not cause one to be made.
    http.pump();
    http.shutdown();
    EXPECT_EQ(makes, 0);
    EXPECT_FALSE(http.made());

    std::vector<HttpResponse> answers;
    http.get(requestFor("https://a.example/1", &answers));
    http.get(requestFor("https://a.example/2", &answers));
    http.pump();
    http.shutdown();
    EXPECT_EQ(makes, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->urls, (std::vector<std::string>{"https://a.example/1", "https://a.example/2"}));
    // One, not two: the pump before the first request was not passed on later, and the same goes
    // for shutdown.
    EXPECT_EQ(made->pumps, 1);
    EXPECT_EQ(made->shutdowns, 1);
}

TEST(LazyHttpClientTest, WithoutAClientEachRequestFailsOnTheNextPump) {
    engine::LogCapture log;
    // A factory that returns null stands for having no client at all.
    engine::LazyHttpClient http([] { return std::unique_ptr<engine::HttpClient>(); });
    std::vector<HttpResponse> answers;
    http.get(requestFor("https://a.example/1", &answers));
    http.get(requestFor("https://a.example/2", &answers));
    EXPECT_TRUE(answers.empty());  // never inside get
    http.pump();
    // A single pump must answer both waiting requests.
    ASSERT_EQ(answers.size(), 2u);
    for (const HttpResponse& answer : answers) {
        EXPECT_FALSE(answer.succeeded);
        EXPECT_EQ(answer.status, 0);
        EXPECT_FALSE(answer.error.empty());
    }
    // A request waiting for its failure is dropped by shutdown, so the pump after it adds nothing
    // and the count stays at 2.
    http.get(requestFor("https://a.example/3", &answers));
    http.shutdown();  // dropped without a call
    http.pump();
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_TRUE(log.contains("no HTTP client"));
}

}  // namespace

// The HTTP client against a real server on 127.0.0.1: answers, failures,
// delivery on the game thread only, and the owner's lifetime.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <thread>

#include "LocalHttpServer.h"
#include "LocalTlsServer.h"
#include "backends/curl/CurlHttpClient.h"
#include "engine/base/Log.h"
#include "support/WaitUntil.h"

namespace {

using engine::CurlHttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using velune_test::LocalHttpServer;

// Pumps like the director, one frame at a time, until done() or 20 s.
template <class Done>
bool pumpUntil(CurlHttpClient& client, Done done) {
    // Each round pumps first and then asks done(), so a response delivered in this frame ends the
    // wait without another round. Delivery therefore runs inside this call, on the test's own
    // thread.
    return testsupport::waitUntil([&] {
        client.pump();
        return done();
    });
}

// Counts its living instances, so a test can tell when the client lets go of a request's owner.
// The count is shared by the tests in this process, and each test that uses it expects it back at
// 0 by its end.
class CountedOwner : public engine::Ref {
public:
    CountedOwner() { ++alive; }
    ~CountedOwner() override { --alive; }
    static inline int alive = 0;
};

// One request and the answer it must get. A failure is expected to carry status 0 and an empty
// body, with the reason only in the error text.
struct Case {
    const char* name;
    std::string url;
    std::size_t maxBodyBytes;
    long totalTimeoutMs;
    bool succeeded;
    long status;
    std::string body;
    // A fragment rather than the whole text where the wording may vary: "onnect" matches both
    // "Connect" and "connect".
    const char* errorFragment;  // in the error and in the log line of a failure
};

TEST(CurlHttpClient, AnswersAndFailures) {
    LocalHttpServer server;
    // Taken from a default-made request, so the "over the default cap" case asks for one byte more
    // than whatever the default is.
    const std::size_t cap = HttpRequest{}.maxBodyBytes;
    const std::string refused = "http://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()) + "/hello";
    const std::vector<Case> cases = {
        {"200 with a body", server.url("/hello"), cap, 5000, true, 200, "CODE-1234\nsecond line\n", ""},
        {"404", server.url("/missing"), cap, 5000, true, 404, "not found", ""},
        {"empty body", server.url("/empty"), cap, 5000, true, 200, "", ""},
        {"body exactly at the cap", server.url("/bytes/1000"), 1000, 5000, true, 200, std::string(1000, 'b'), ""},
        {"unannounced body at the cap", server.url("/stream/1000"), 1000, 5000, true, 200, std::string(1000, 's'), ""},
        {"body one byte over the cap", server.url("/bytes/1001"), 1000, 5000, false, 0, "", "larger than 1000 bytes"},
        {"unannounced body over the cap", server.url("/stream/300000"), 1000, 5000, false, 0, "", "larger than 1000"},
        {"over the default cap", server.url("/bytes/" + std::to_string(cap + 1)), cap, 5000, false, 0, "",
         "larger than"},
        {"server that never answers", server.url("/hang"), cap, 300, false, 0, "", "no complete answer within 300 ms"},
        {"refused connection", refused, cap, 5000, false, 0, "", "onnect"},
        {"local file", "file:///etc/hostname", cap, 5000, false, 0, "", "file"},
        {"redirect to a local file", server.url("/redirect-file"), cap, 5000, false, 0, "", "file"},
        {"not an address", "not a url at all", cap, 5000, false, 0, "", "URL"},
    };

    // Capturing starts before the first request, since the loop at the end looks for a log line
    // from each failed one.
    engine::LogCapture log;
    CurlHttpClient client;
    // Sized up front, with one slot per case, so a callback can fill slot i in whatever order the
    // answers come. An empty optional means "not answered yet", which a default HttpResponse could
    // not be told apart from a failure.
    std::vector<std::optional<HttpResponse>> responses(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {  // all at once: none waits for another
        HttpRequest request;
        request.url = cases[i].url;
        request.maxBodyBytes = cases[i].maxBodyBytes;
        request.totalTimeoutMs = cases[i].totalTimeoutMs;
        // The index is captured by value because i moves on before the callback runs.
        request.onResponse = [&responses, i](const HttpResponse& r) { responses[i] = r; };
        client.get(std::move(request));
    }
    // Finished only when no slot is empty. An assertion, because the checks below dereference each
    // optional.
    ASSERT_TRUE(pumpUntil(client, [&] {
        for (auto& r : responses)
            if (!r) return false;
        return true;
    }));

    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const HttpResponse& r = *responses[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(r.succeeded, c.succeeded) << r.error;
        EXPECT_EQ(r.status, c.status);
        // Compared inside EXPECT_TRUE so that a mismatch reports only the size, not a thousand
        // bytes or more of body.
        EXPECT_TRUE(r.bodyText() == c.body) << "body of " << r.body.size() << " bytes";
        if (c.succeeded) {
            EXPECT_EQ(r.error, "");
            // A good answer must not leave a failure line. The 404 counts as one too: it is a
            // complete HTTP answer, so succeeded is true and only the status tells.
            EXPECT_FALSE(log.contains(c.url + " failed"));
        } else {
            EXPECT_NE(r.error.find(c.errorFragment), std::string::npos) << r.error;
            EXPECT_TRUE(log.contains("http: GET " + c.url + " failed")) << c.url;
        }
    }
    // Delivery must also take the requests off the client's books.
    EXPECT_EQ(client.pendingCount(), 0u);
}

// Lets both requests finish without a single pump, checks that nothing was delivered, then pumps
// and checks the thread the callbacks ran on.
TEST(CurlHttpClient, ResponsesArriveOnlyThroughPumpOnItsThread) {
    LocalHttpServer server;
    CurlHttpClient client;
    int delivered = 0;
    std::thread::id deliveredOn;
    // One request that succeeds and one that is refused, since a failure must take the same route
    // through pump() as an answer.
    for (const std::string& url :
         {server.url("/hello"), "http://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()) + "/"}) {
        HttpRequest request;
        request.url = url;
        request.onResponse = [&](const HttpResponse&) {
            ++delivered;
            deliveredOn = std::this_thread::get_id();
        };
        client.get(std::move(request));
        EXPECT_EQ(delivered, 0) << "delivered inside get()";
    }
    // The worker finishes both; they still wait for a pump.
    EXPECT_TRUE(testsupport::waitUntil([&] { return delivered != 0 || client.finishedCount() == 2; }));
    // The wait above also ends on an early delivery, so these two checks tell which of the two
    // conditions ended it.
    EXPECT_EQ(client.finishedCount(), 2u);
    EXPECT_EQ(delivered, 0);
    ASSERT_TRUE(pumpUntil(client, [&] { return delivered == 2; }));
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
}

// Follows the owner's count through the request's life: 1 after get(), still 1 inside the
// callback, and 0 once the response has been delivered.
TEST(CurlHttpClient, OwnerLivesUntilItsResponseIsDelivered) {
    LocalHttpServer server;
    CurlHttpClient client;
    bool ownerAliveInCallback = false;
    {
        HttpRequest request;
        request.url = server.url("/hello");
        request.owner = engine::RefPtr<engine::Ref>(engine::makeRef<CountedOwner>());  // the request holds the only reference
        // Looks at the count during the call itself; a client that released the owner just before
        // calling back would give 0 here.
        request.onResponse = [&](const HttpResponse&) { ownerAliveInCallback = CountedOwner::alive == 1; };
        client.get(std::move(request));
    }
    // The local request is gone by now and nothing has been pumped, so only the client can still
    // be holding the owner.
    EXPECT_EQ(CountedOwner::alive, 1);
    // Waits on pendingCount() rather than on the callback, so the owner is checked only after the
    // client has finished with the request.
    ASSERT_TRUE(pumpUntil(client, [&] { return client.pendingCount() == 0; }));
    EXPECT_TRUE(ownerAliveInCallback);
    EXPECT_EQ(CountedOwner::alive, 0);
}

// Covers both ways a request can be cut off, by shutdown() and by the destructor. In each the
// owner must be released and the callback never called.
TEST(CurlHttpClient, ShutdownWithARequestPendingDropsItSafely) {
    LocalHttpServer server;
    bool called = false;
    // Makes a new owner on each call, so the count goes from 0 to 1 for each hanging request.
    auto hangingRequest = [&] {
        HttpRequest request;
        request.url = server.url("/hang");
        request.owner = engine::RefPtr<engine::Ref>(engine::makeRef<CountedOwner>());
        request.onResponse = [&](const HttpResponse&) { called = true; };
        return request;
    };
    {
        // The inner scope ends the client's life before the server's, so its destructor meets a
        // connection that is still open.
        CurlHttpClient client;
        client.get(hangingRequest());
        // The server counts a request once its headers are read, before it starts to hang. A count
        // of 1 thus proves the request is on the wire and not merely queued.
        ASSERT_TRUE(pumpUntil(client, [&] { return server.requestCount() == 1; }));  // in flight
        client.shutdown();
        // Checked straight after shutdown(), with no pump between: the owner must already be gone
        // when the call returns.
        EXPECT_EQ(CountedOwner::alive, 0);
        client.pump();
        EXPECT_FALSE(called);

        // Usable again after a shutdown.
        bool answered = false;
        HttpRequest again;
        again.url = server.url("/hello");
        again.onResponse = [&](const HttpResponse& r) { answered = r.status == 200; };
        client.get(std::move(again));
        ASSERT_TRUE(pumpUntil(client, [&] { return answered; }));

        // Destroyed with a request in flight.
        client.get(hangingRequest());
        // The third request the server has seen: the first hanging one, /hello, and this one.
        ASSERT_TRUE(pumpUntil(client, [&] { return server.requestCount() == 3; }));
    }
    EXPECT_EQ(CountedOwner::alive, 0);
    EXPECT_FALSE(called);
}

// The hanging request goes first, so a client that worked through its requests in order would keep
// /hello waiting behind it.
TEST(CurlHttpClient, HangingServerHoldsUpNothingElse) {
    LocalHttpServer server;
    CurlHttpClient client;
    bool hangAnswered = false;
    std::string code;
    HttpRequest hang;
    hang.url = server.url("/hang");
    // As long as pumpUntil waits, so the hanging request should not time out before /hello is
    // answered.
    hang.totalTimeoutMs = 20000;
    hang.onResponse = [&](const HttpResponse&) { hangAnswered = true; };
    client.get(std::move(hang));
    HttpRequest hello;
    hello.url = server.url("/hello");
    hello.onResponse = [&](const HttpResponse& r) { code = r.bodyText(); };
    client.get(std::move(hello));
    ASSERT_TRUE(pumpUntil(client, [&] { return !code.empty(); }));
    EXPECT_FALSE(hangAnswered);
}

// The server's certificate is signed by itself, so the handshake must fail and the request must
// end as an error with no body.
TEST(CurlHttpClient, RefusesAnHttpsPeerItCannotVerify) {
    velune_test::LocalTlsServer server;
    CurlHttpClient client;
    std::optional<HttpResponse> response;
    HttpRequest request;
    request.url = server.url("/pretag_create.php");
    request.onResponse = [&](const HttpResponse& r) { response = r; };
    engine::LogCapture log;
    client.get(std::move(request));
    ASSERT_TRUE(pumpUntil(client, [&] { return response.has_value(); }));
    EXPECT_FALSE(response->succeeded);
    EXPECT_TRUE(response->body.empty());
    EXPECT_NE(response->error.find("certificate"), std::string::npos) << response->error;
    // The server counts an answer only after writing it over a finished handshake, so 0 shows that
    // the refusal came before any HTTP exchange.
    EXPECT_EQ(server.answeredCount(), 0);
}

// A listener whose accept queue is full drops new connection attempts, so the
// connect itself never completes.
TEST(CurlHttpClient, ConnectTimeOutIsItsOwnLimit) {
    // The port is left at 0, so the system picks a free one at bind; getsockname then writes it
    // into address, which both the fillers and the URL use.
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // On Linux a backlog of 0 still lets one finished connection queue, and nothing here ever
    // accepts it.
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    std::vector<int> fillers;
    // More attempts than the queue can hold. They are non-blocking because a connect that finds
    // the queue full would otherwise stall the test.
    for (int i = 0; i < 4; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(fd);
    }
    // Wait until the listener's accept queue is full: on a listening socket
    // TCP_INFO reports the queued connections and the queue's limit.
    auto acceptQueueFull = [&] {
        // For a listening socket tcpi_unacked is the queue's length and tcpi_sacked its limit.
        // With backlog 0, one queued connection gives 1 > 0, which is the full state.
        tcp_info info{};
        socklen_t size = sizeof info;
        return ::getsockopt(listener, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 && info.tcpi_unacked > info.tcpi_sacked;
    };
    // Handshakes complete in the kernel a little after connect() returns, so the request must wait
    // for this; sent sooner, it could still take the free place.
    ASSERT_TRUE(testsupport::waitUntil(acceptQueueFull));

    CurlHttpClient client;
    std::optional<HttpResponse> response;
    HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
    // Short enough to end well within the wait, and it appears in the expected error text.
    request.connectTimeoutMs = 200;
    // Longer than the wait below: only the connect limit can end the request in time.
    request.totalTimeoutMs = 60000;
    request.onResponse = [&](const HttpResponse& r) { response = r; };
    engine::LogCapture log;
    client.get(std::move(request));
    ASSERT_TRUE(pumpUntil(client, [&] { return response.has_value(); }));
    EXPECT_FALSE(response->succeeded);
    // The whole text is compared because a total time-out reads differently: "no complete answer
    // within ...".
    EXPECT_EQ(response->error, "no connection within 200 ms");
    // Held open until here so that the queue stays full for the whole request.
    for (int fd : fillers) ::close(fd);
    ::close(listener);
}

}  // namespace

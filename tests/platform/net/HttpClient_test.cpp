// The HTTP client against a loopback server started by the test: GET, form and raw POSTs,
// progress, failures that name the address, cancelling, timeouts and local files. Every
// callback must come from poll().
#include "platform/Errors.h"
#include "platform/net/HttpClient.h"
#include "support/LoopbackServer.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <unistd.h>

using namespace platform;
using testsupport::LoopbackServer;
using testsupport::ServerRequest;
using testsupport::ServerResponse;

namespace {

// What one request reported, in order.
struct Outcome {
    std::optional<HttpResponse> response;
    // Stays empty when the server answers with an error status; it is set only by the failure
    // callback.
    std::optional<std::string> failure;
    std::vector<std::pair<uint64_t, uint64_t>> progress;
    bool progressAfterEnd = false;
    bool done() const { return response || failure; }

    // The callbacks hold a pointer to this object, so it must stay where it is, neither copied nor
    // moved in their place, for as long as the request can call back.
    HttpCallbacks callbacks() {
        return {[this](const HttpResponse& r) { response = r; },
                [this](const std::string& m) { failure = m; },
                [this](uint64_t loaded, uint64_t total) {
                    // Remembers the fault instead of failing at once, so that a test can check the
                    // order after the request is over.
                    if (done()) progressAfterEnd = true;
                    progress.emplace_back(loaded, total);
                }};
    }
};

ServerResponse route(const ServerRequest& r) {
    if (r.path == "/hello") return {200, "text/plain; charset=utf-8", "olá, mundo", 0, 0, 0};
    if (r.path == "/echo") return {200, "text/plain", r.method + ":" + r.body, 0, 0, 0};
    if (r.path == "/image") {
        // The header is looked up with count() first because at() throws when the key is missing.
        // The explicit length of 10 keeps the zero byte in the expected body; without it the
        // string would end there.
        bool ok = r.headers.count("content-type") && r.headers.at("content-type") == "image/png" &&
                  r.body == std::string("\x89PNG\r\n\x1a\n\0\xff", 10);
        return {ok ? 201 : 400, "text/plain", ok ? "guardado" : "recusado", 0, 0, 0};
    }
    // 200000 bytes in pieces of 20000 make ten pieces, which gives the progress tests several
    // reports to look at.
    if (r.path == "/big")
        return {200, "application/octet-stream", std::string(200000, 'x'), 20000, 15, 0};
    if (r.path == "/slow") return {200, "text/plain", "tarde", 0, 0, 1500};
    return {404, "text/plain", "nada aqui", 0, 0, 0};
}

class HttpClientTest : public ::testing::Test {
protected:
    // Declared before the client, so it is destroyed after it and the server outlives the client's
    // connections.
    LoopbackServer server{route};
    HttpClient client;

    // Polls until every outcome is done or 5 s pass.
    void pollUntilDone(std::initializer_list<Outcome*> outcomes, int limitMs = 5000) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        auto allDone = [&] {
            return std::all_of(outcomes.begin(), outcomes.end(),
                               [](Outcome* o) { return o->done(); });
        };
        // Hitting the limit just ends the loop, so each test has to check its outcome afterwards.
        // The wait is short so that the deadline is looked at often, and poll() is what delivers
        // the callbacks.
        while (!allDone() && std::chrono::steady_clock::now() < until) {
            client.wait(20);
            client.poll();
        }
    }
    // Polls for the whole time without a condition, for tests that must show that nothing arrives.
    void pollFor(int ms) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            client.wait(20);
            client.poll();
        }
    }
};

TEST_F(HttpClientTest, GetWithoutBodyCompletesWithStatusAndBody) {
    Outcome got;
    client.send(HttpRequest::get(server.url("/hello")), got.callbacks());
    EXPECT_FALSE(got.done()) << "called back inside send";
    EXPECT_EQ(client.pendingCount(), 1u);
    pollUntilDone({&got});
    ASSERT_TRUE(got.response) << got.failure.value_or("no answer");
    EXPECT_EQ(got.response->status, 200);
    EXPECT_EQ(got.response->text(), "olá, mundo");
    EXPECT_EQ(client.pendingCount(), 0u);
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].body, "");
    // A GET without a body must not announce one, not even with length zero.
    EXPECT_EQ(seen[0].headers.count("content-length"), 0u);
}

TEST_F(HttpClientTest, PostsFormFieldsWithAListAsBracketPairs) {
    Outcome got;
    Value fields =
        Value::object({{"user", "Ana Maria"}, {"prizes", Value::list({"bola", "laço"})}});
    client.send(HttpRequest::postForm(server.url("/echo"), fields), got.callbacks());
    pollUntilDone({&got});
    ASSERT_TRUE(got.response) << got.failure.value_or("no answer");
    // A list repeats its key with "[]" once per item. The brackets are escaped as %5B%5D, the
    // space becomes a plus sign, and "ç" is escaped as its two UTF-8 bytes, C3 and A7.
    const char* expected = "user=Ana+Maria&prizes%5B%5D=bola&prizes%5B%5D=la%C3%A7o";
    EXPECT_EQ(got.response->text(), std::string("POST:") + expected);
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].headers["content-type"], "application/x-www-form-urlencoded");
}

TEST_F(HttpClientTest, EmptyFormIsAPostWithNoBody) {
    Outcome got;
    client.send(HttpRequest::postForm(server.url("/echo"), Value::object()), got.callbacks());
    pollUntilDone({&got});
    ASSERT_TRUE(got.response) << got.failure.value_or("no answer");
    EXPECT_EQ(got.response->text(), "POST:");
}

TEST_F(HttpClientTest, PostsRawBytesWithTheirHeader) {
    Outcome got;
    // The zero and 0xFF bytes check that the body is sent as raw bytes, neither cut at a zero nor
    // treated as text.
    std::string png("\x89PNG\r\n\x1a\n\0\xff", 10);
    std::vector<uint8_t> bytes(png.begin(), png.end());
    client.send(HttpRequest::postBytes(server.url("/image"), bytes, {"Content-Type", "image/png"}),
                got.callbacks());
    pollUntilDone({&got});
    ASSERT_TRUE(got.response) << got.failure.value_or("no answer");
    EXPECT_EQ(got.response->status, 201) << got.response->text();
    EXPECT_EQ(got.response->text(), "guardado");
}

TEST_F(HttpClientTest, HeadersThatWouldBreakTheRequestAreRefused) {
    // An empty name, a colon in the name, and line breaks in the value or in the name. A line
    // break would end the header early and let the rest pass as a header of its own.
    const HttpHeader bad[] = {{"", "x"}, {"A:B", "x"}, {"X-Ok", "a\r\nInjected: 1"}, {"X\n", "v"}};
    for (const auto& h : bad) {
        EXPECT_THROW(client.send(HttpRequest::postBytes(server.url("/image"), {}, h), {}),
                     ArgumentError)
            << h.name;
    }
    // The throw comes out of send() itself and leaves no half-made request in the queue.
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, AnErrorStatusStillCompletes) {
    Outcome got;
    client.send(HttpRequest::get(server.url("/missing")), got.callbacks());
    pollUntilDone({&got});
    // A 404 is an answer, so it arrives as a completion. The failure callback is for requests that
    // got no usable answer.
    ASSERT_TRUE(got.response);
    EXPECT_EQ(got.response->status, 404);
    EXPECT_EQ(got.response->text(), "nada aqui");
}

TEST_F(HttpClientTest, UnreachableAddressFailsNamingIt) {
    Outcome got;
    std::string url = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/x";
    client.send(HttpRequest::get(url), got.callbacks());
    pollUntilDone({&got});
    ASSERT_TRUE(got.failure) << "no failure";
    EXPECT_FALSE(got.response);
    // Compares the whole message, so a change to its wording has to be made here as well.
    EXPECT_EQ(*got.failure, "Falha ao conectar a " + url + ": Couldn't connect to server");
}

TEST_F(HttpClientTest, OtherProtocolsAreRefused) {
    Outcome got;
    // Local files are read through loadFile(). Here the refusal arrives as a failure during
    // poll(), whereas a bad header throws from send().
    client.send(HttpRequest::get("file:///etc/hostname"), got.callbacks());
    pollUntilDone({&got});
    ASSERT_TRUE(got.failure);
    EXPECT_NE(got.failure->find("file:///etc/hostname"), std::string::npos) << *got.failure;
}

TEST_F(HttpClientTest, ProgressGrowsToTheTotalBeforeTheCompletion) {
    Outcome got;
    client.send(HttpRequest::get(server.url("/big")), got.callbacks());
    pollUntilDone({&got});
    ASSERT_TRUE(got.response) << got.failure.value_or("no answer");
    EXPECT_EQ(got.response->body.size(), 200000u);
    // Two reports are enough, since pieces that arrive together may be reported as one.
    ASSERT_GE(got.progress.size(), 2u) << "the body came in ten pieces";
    for (size_t i = 1; i < got.progress.size(); ++i)
        EXPECT_GE(got.progress[i].first, got.progress[i - 1].first);
    EXPECT_EQ(got.progress.back(), std::make_pair(uint64_t{200000}, uint64_t{200000}));
    EXPECT_FALSE(got.progressAfterEnd);
}

TEST_F(HttpClientTest, CancelledRequestCallsNothingMore) {
    Outcome slow, big;
    RequestId slowId = client.send(HttpRequest::get(server.url("/slow")), slow.callbacks());
    HttpCallbacks bigCallbacks = big.callbacks();
    // The callback captures this variable by reference because the id is known only after send()
    // returns. That works because send() does not call back by itself; otherwise cancel() would
    // get 0.
    RequestId bigId = 0;
    bigCallbacks.onProgress = [&](uint64_t loaded, uint64_t total) {
        // Recorded before the cancel, so the count checked below includes the report that did the
        // cancelling.
        big.progress.emplace_back(loaded, total);
        client.cancel(bigId); // from inside its own callback
    };
    bigId = client.send(HttpRequest::get(server.url("/big")), bigCallbacks);
    client.poll();
    EXPECT_TRUE(client.cancel(slowId));
    // The id is no longer pending, so cancelling it again does nothing and says so with false.
    EXPECT_FALSE(client.cancel(slowId));
    // Longer than the 1500 given for "/slow", so its answer would have arrived had the cancel not
    // worked.
    pollFor(1800);
    EXPECT_FALSE(slow.done());
    EXPECT_FALSE(big.done());
    // Of the ten pieces, those after the first report go unreported, and no completion or failure
    // follows the cancel.
    EXPECT_EQ(big.progress.size(), 1u);
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, OverallTimeoutFailsTheRequest) {
    Outcome got;
    HttpRequest request = HttpRequest::get(server.url("/slow"));
    // Well under the 1500 of "/slow", so the limit passes while the request is still waiting.
    request.timeoutMs = 200;
    client.send(request, got.callbacks());
    pollUntilDone({&got});
    ASSERT_TRUE(got.failure);
    EXPECT_NE(got.failure->find(server.url("/slow")), std::string::npos) << *got.failure;
    EXPECT_NE(got.failure->find("Timeout"), std::string::npos) << *got.failure;
}

TEST_F(HttpClientTest, RequestsCompleteInTheirOwnOrder) {
    Outcome slow, quick;
    client.send(HttpRequest::get(server.url("/slow")), slow.callbacks());
    client.send(HttpRequest::get(server.url("/hello")), quick.callbacks());
    // Waits only for the second request, so the checks below run while the first is still open. A
    // client that worked through its requests one by one would fail here.
    pollUntilDone({&quick});
    EXPECT_TRUE(quick.response);
    EXPECT_FALSE(slow.done());
    pollUntilDone({&slow});
    ASSERT_TRUE(slow.response);
    EXPECT_EQ(slow.response->text(), "tarde");
}

// A file with the text in a temporary folder of its own.
class TempFile {
public:
    explicit TempFile(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // Must be declared before path, whose initializer uses it. Members are built in this order,
    // and the constructor body writes the file after both.
    testsupport::TempFolder folder{"net"};
    std::string path = (folder / "file.txt").string();
};

TEST_F(HttpClientTest, LocalFileCompletesOnALaterPoll) {
    TempFile file("{\"connection\": {\"root\": \"model/\"}}\n");
    Outcome got;
    client.loadFile(file.path, got.callbacks());
    EXPECT_FALSE(got.done()) << "completed inside the call";
    // One poll with no wait is enough for a local file.
    client.poll();
    ASSERT_TRUE(got.response);
    EXPECT_EQ(got.response->text(), "{\"connection\": {\"root\": \"model/\"}}\n");
    EXPECT_EQ(got.response->url, file.path);
    // A file is read in one go, so there is a single report and it already carries the full size.
    ASSERT_EQ(got.progress.size(), 1u);
    EXPECT_EQ(got.progress[0].first, got.response->body.size());
}

TEST_F(HttpClientTest, FileLoadStartedInsideACallbackWaitsForTheNextPoll) {
    TempFile file("segundo");
    Outcome first, second;
    HttpCallbacks chain = first.callbacks();
    // Replaces the completion callback of the Outcome, so it has to store the response itself or
    // first.done() would stay false.
    chain.onComplete = [&](const HttpResponse& r) {
        first.response = r;
        client.loadFile(file.path, second.callbacks());
    };
    client.loadFile(file.path, chain);
    client.poll();
    EXPECT_TRUE(first.done());
    // poll() handles the loads that were queued when it began. A load added by a callback waits,
    // so a chain of loads cannot keep a single poll() running.
    EXPECT_FALSE(second.done());
    client.poll();
    ASSERT_TRUE(second.response);
    EXPECT_EQ(second.response->text(), "segundo");
}

TEST_F(HttpClientTest, MissingFileFailsNamingThePath) {
    Outcome got;
    client.loadFile("/nao/existe/config.json", got.callbacks());
    client.poll();
    ASSERT_TRUE(got.failure);
    EXPECT_NE(got.failure->find("/nao/existe/config.json"), std::string::npos) << *got.failure;
    EXPECT_FALSE(got.response);
}

TEST_F(HttpClientTest, AThrowingCallbackLeavesTheRestForTheNextPoll) {
    TempFile file("x");
    Outcome second;
    HttpCallbacks throwing;
    throwing.onComplete = [](const HttpResponse&) { throw IOError("falhou"); };
    client.loadFile(file.path, throwing);
    client.loadFile(file.path, second.callbacks());
    // The exception passes through poll() to its caller. The second load was queued behind the
    // first, so it has not been delivered yet, but it must not be lost.
    EXPECT_THROW(client.poll(), IOError);
    EXPECT_FALSE(second.done());
    // This poll must not throw: the load whose callback threw counts as finished and is not called
    // again.
    client.poll();
    EXPECT_TRUE(second.response);
}

} // namespace

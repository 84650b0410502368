// The HTTP service client against a loopback server started by the test: the
// configuration file, held calls, GET and POST forms, replies, failures and the
// all-complete notice.
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

#include "game/ConnectConfig.h"
#include "game/ConnectEvent.h"
#include "game/ConnectManager.h"
#include "game/Runtime.h"
#include "platform/Errors.h"
#include "platform/fs/FileSystem.h"
#include "platform/render/BitmapData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>

using game::ConnectConfig;
using game::ConnectEvent;
using game::ConnectManager;
using platform::Value;
using testsupport::LoopbackServer;
using testsupport::ServerRequest;
using testsupport::ServerResponse;

namespace {

// Picks the reply by path alone, with the query cut off first; a path without "?" is kept whole,
// since substr then runs to the end. Other paths get an echo of method, path and body, which lets
// the tests see what was sent: a POST to "/model/a.php?x=1" comes back with the message "POST
// /model/a.php".
ServerResponse route(const ServerRequest& r) {
    std::string path = r.path.substr(0, r.path.find('?'));
    // This is the one route whose last field is not 0. The all-complete test counts on this reply
    // arriving after that of a request sent later.
    if (path == "/model/slow.php")
        return {200, "application/json", R"({"status":"success","message":"lento"})", 0, 0, 400};
    if (path == "/model/broken.php") return {200, "text/plain", "<html>erro</html>", 0, 0, 0};
    std::string body = Value::object({{"status", "success"},
                                      {"message", r.method + " " + path},
                                      {"code", 0},
                                      {"cmd", ""},
                                      {"data", r.body}})
                           .toJson();
    return {200, "application/json", body, 0, 0, 0};
}

// An application folder of the test's own, with no storage.
game::RuntimeOptions appOnly(const std::filesystem::path& folder) {
    game::RuntimeOptions options;
    options.application = folder;
    return options;
}

// Gives each test its own application folder, runtime and HTTP client. A ConnectManager is made
// inside the test body, so it is destroyed before the client it points to.
class ConnectTest : public ::testing::Test {
protected:
    // Only the folder is made here. The configuration file is left to each test, because one of
    // them needs it to be absent.
    void SetUp() override { platform::FileSystem::makeFolders(app / "JSON"); }
    // Call this before making the ConnectManager that is to read the file. The root is written
    // even when it is empty, so a test that needs the member missing writes its own text.
    void writeConfig(const std::string& host, const std::string& root = "model/") {
        platform::FileSystem::writeText(
            app / "JSON/config.json",
            Value::object(
                {{"connection", Value::object({{"host", host}, {"host1", "x"}, {"root", root}})}})
                .toJson());
    }
    // Polls until done() or 5 s pass.
    void pollUntil(const std::function<bool()>& done) {
        // The steady clock is used because a change of the system time cannot stretch or cut the
        // limit.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < end) {
            client.poll();
            client.wait(10);
        }
        // The condition is asked once more, so one met on the last poll still counts. A failed
        // ASSERT leaves only this helper, and the calling test goes on after it.
        ASSERT_TRUE(done()) << "timed out";
    }
    // The order of these members matters: the runtime is built from the folder's path and the
    // client refers into the runtime. Destruction runs the other way, so the folder outlasts both.
    testsupport::TempFolder app{"connect"};
    game::Runtime runtime{appOnly(app.path())};
    platform::HttpClient& client = runtime.http();
};

} // namespace

TEST(ConnectConfigTest, SettersNormaliseTheSlashes) {
    // One leading slash is dropped, then a slash is added if the end lacks one. "//a//" loses only
    // its first slash and becomes "/a//"; "/" is emptied and then gets its slash back. Root and
    // host follow the same rule.
    struct Case {
        const char* given;
        const char* stored;
    } cases[] = {{"/model/", "model/"},
                 {"model", "model/"},
                 {"model/", "model/"},
                 {"", "/"},
                 {"/", "/"},
                 {"//a//", "/a//"},
                 {"http://h/p/", "http://h/p/"},
                 {"http://h/p", "http://h/p/"}};
    for (const Case& c : cases) {
        ConnectConfig config;
        config.setRoot(c.given);
        config.setHost(c.given);
        EXPECT_EQ(config.root(), c.stored) << c.given;
        EXPECT_EQ(config.host(), c.stored) << c.given;
    }
    // A root that was not set stays empty, unlike one set to "", which the table above shows
    // becoming "/".
    ConnectConfig defaults;
    EXPECT_EQ(defaults.root(), "");
    EXPECT_EQ(defaults.host().back(), '/');
}

TEST(ConnectObjToGet, QueryTextInTheRecordsOrder) {
    // No record gives no query at all, whereas an empty record still gives a lone "?", as the last
    // check shows.
    EXPECT_FALSE(ConnectManager::objToGet(Value()).has_value());
    EXPECT_EQ(*ConnectManager::objToGet(Value::object({{"game", "makeup"}, {"user", 1}})),
              "?game=makeup&user=1");
    // Members keep the order in which they were written, not an alphabetical one, and the space in
    // "a b" is not percent-encoded.
    EXPECT_EQ(*ConnectManager::objToGet(Value::object({{"user", 1}, {"game", "a b"}})),
              "?user=1&game=a b");
    // With a prefix given, the first pair also gets its "&", hence "?&a=1". Without one, the first
    // pair follows the "?" directly.
    EXPECT_EQ(*ConnectManager::objToGet(Value::object({{"a", 1}}), "x.php?"), "x.php?&a=1");
    EXPECT_EQ(*ConnectManager::objToGet(Value::object()), "?");
}

TEST_F(ConnectTest, HeldCallsAreSentLastFirstOnceTheConfigurationArrives) {
    LoopbackServer server(route);
    writeConfig(server.url("/"));
    ConnectManager connect(&client);
    EXPECT_TRUE(connect.isLoading());
    std::vector<std::pair<std::string, int64_t>> replies;
    for (const char* id : {"first", "second", "third"}) {
        // A call made while the configuration is loading returns 0, since no request exists yet to
        // give a handle for. The real handle shows up later as "loader" in the reply.
        EXPECT_EQ(connect.loadService(id, std::string(id) + ".php", Value::object({{"n", id}}),
                                      [&replies, id](const Value& r) {
                                          replies.emplace_back(id, r.get("loader").asInt());
                                      }),
                  0u);
    }
    Value loaded;
    // Adding the listener after the constructor is early enough, because nothing has been polled
    // yet and the configuration arrives through polling.
    connect.addEventListener(ConnectEvent::ON_CONFIG_LOADED, [&](platform::Event& e) {
        loaded = static_cast<ConnectEvent&>(e).data;
        EXPECT_EQ(static_cast<ConnectEvent&>(e).name, "config.json");
    });
    // This single wait covers the configuration as well as the three replies that depend on it.
    pollUntil([&] { return replies.size() == 3; });
    EXPECT_FALSE(connect.isLoading());
    EXPECT_EQ(loaded.get("root").asText(), "model/");
    EXPECT_EQ(loaded.get("host").asText(), server.url("/"));
    // The request handles were given in send order: the call held last has the smallest.
    std::map<std::string, int64_t> loader(replies.begin(), replies.end());
    EXPECT_LT(loader["third"], loader["second"]);
    EXPECT_LT(loader["second"], loader["first"]);
}

TEST_F(ConnectTest, GetWithoutDataPostsOfRecordsAndBytes) {
    LoopbackServer server(route);
    writeConfig(server.url("/"));
    ConnectManager connect(&client);
    // Waiting here means the calls below are sent directly and not held back for the
    // configuration.
    pollUntil([&] { return !connect.isLoading(); });
    std::map<std::string, Value> replies;
    // Builds a callback that files its reply under the id. The map is captured by reference and
    // must outlive the requests; the id is copied as a pointer to a literal.
    auto keep = [&](const char* id) { return [&replies, id](const Value& r) { replies[id] = r; }; };
    connect.loadService("get", "get.php", Value(), keep("get"));
    // An empty record is still data: it makes the call a POST with an empty body, where no value
    // at all makes it a GET.
    connect.loadService("empty", "empty.php", Value::object(), keep("empty"));
    connect.loadService(
        "form", "form.php",
        Value::object({{"user", 1}, {"prizes", Value::list({"C_sapato", "D_sapato"})}}),
        keep("form"));
    auto picture = std::make_shared<platform::BitmapData>(2, 2);
    connect.uploadImage(*picture, "album/uploadImage.php?game=makeup&user=1", keep("upload"));
    pollUntil([&] { return replies.size() == 4; });

    EXPECT_EQ(replies["get"].get("message").asText(), "GET /model/get.php");
    EXPECT_EQ(replies["get"].get("data").asText(), "");
    EXPECT_EQ(replies["empty"].get("message").asText(), "POST /model/empty.php");
    EXPECT_EQ(replies["empty"].get("data").asText(), "");
    // A list becomes one pair for each element, with "[]" added to the name and encoded as %5B%5D,
    // so two prizes give two "prizes%5B%5D" pairs.
    EXPECT_EQ(replies["form"].get("data").asText(),
              "user=1&prizes%5B%5D=C_sapato&prizes%5B%5D=D_sapato");
    // The query of the upload address is missing here only because the test server cuts it off
    // before echoing the path.
    EXPECT_EQ(replies["upload"].get("message").asText(), "POST /model/album/uploadImage.php");
    bool sawUpload = false;
    for (const ServerRequest& r : server.requests()) {
        // The server has recorded all the requests of this test, so the upload has to be picked
        // out by its path.
        if (r.path.find("uploadImage") == std::string::npos) continue;
        sawUpload = true;
        EXPECT_EQ(r.headers.at("content-type"), "application/octet-stream");
        // The body must be the bare PNG bytes, with no form fields around them. The picture is
        // encoded again for the comparison, so equal pictures have to encode to equal bytes.
        EXPECT_EQ(r.body, std::string(reinterpret_cast<const char*>(picture->encodePng().data()),
                                      picture->encodePng().size()));
    }
    // Guards the loop above, which would check nothing if no upload had been recorded.
    EXPECT_TRUE(sawUpload);
    // The server's echo has no such member, so the client must have added the handle to each reply
    // itself.
    for (auto& [id, reply] : replies)
        EXPECT_TRUE(reply.get("loader").isInteger()) << id;
}

TEST_F(ConnectTest, ReplyThatIsNoJsonBecomesAnErrorReply) {
    LoopbackServer server(route);
    writeConfig(server.url("/"));
    ConnectManager connect(&client);
    pollUntil([&] { return !connect.isLoading(); });
    Value reply;
    connect.loadService("broken", "broken.php", Value(), [&](const Value& r) { reply = r; });
    pollUntil([&] { return !reply.isNone(); });
    EXPECT_EQ(reply.get("status").asText(), "error");
    // The text that could not be parsed is kept whole after the prefix, so the caller can see what
    // the server really sent.
    EXPECT_EQ(reply.get("message").asText(), "Error parsing JSON: <html>erro</html>");
    EXPECT_EQ(reply.get("code").asInt(), 0);
    // The member must exist and hold nothing; testing isNone alone might not tell that from a
    // missing member.
    EXPECT_TRUE(reply.has("cmd") && reply.get("cmd").isNone());
    EXPECT_TRUE(reply.has("loader"));
}

TEST_F(ConnectTest, AllCompleteFollowsTheLastOpenRequestOnly) {
    LoopbackServer server(route);
    writeConfig(server.url("/"));
    ConnectManager connect(&client);
    pollUntil([&] { return !connect.isLoading(); });
    std::vector<std::string> events;
    connect.addEventListener(ConnectEvent::ON_COMPLETE, [&](platform::Event& e) {
        events.push_back("complete:" + static_cast<ConnectEvent&>(e).name);
    });
    connect.addEventListener(ConnectEvent::ON_ALL_COMPLETE, [&](platform::Event& e) {
        // This notice belongs to no single request, so its name is the event's own type text and
        // it carries no data.
        EXPECT_EQ(static_cast<ConnectEvent&>(e).name, "ConnectEvent.onAllComplete");
        EXPECT_TRUE(static_cast<ConnectEvent&>(e).data.isNone());
        events.push_back("all");
    });
    connect.loadService("slow", "slow.php", Value(),
                        [&](const Value&) { events.push_back("callback:slow"); });
    connect.loadService("fast", "fast.php", Value(),
                        [&](const Value&) { events.push_back("callback:fast"); });
    // The slow call is sent first and finishes last. While it is open the end of the fast one must
    // not raise the notice, so "all" may appear only once, after both callbacks. For each request
    // the event comes before the callback.
    pollUntil([&] { return connect.openRequests() == 0; });
    EXPECT_EQ(events, (std::vector<std::string>{"complete:fast", "callback:fast", "complete:slow",
                                                "callback:slow", "all"}));
}

TEST_F(ConnectTest, FailuresNameTheirOwnAddressAndCloseTheLastRequest) {
    // Nothing listens on this port, so both connections fail and no server has to be started.
    std::string host = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/";
    writeConfig(host);
    ConnectManager connect(&client);
    pollUntil([&] { return !connect.isLoading(); });
    std::map<std::string, Value> replies;
    int all = 0;
    connect.addEventListener(ConnectEvent::ON_ALL_COMPLETE, [&](platform::Event&) {
        // Both callbacks must have run by the time the notice is raised, which shows that failed
        // requests are counted as closed just like answered ones.
        EXPECT_EQ(replies.size(), 2u);
        ++all;
    });
    connect.loadService("a", "a.php", Value(), [&](const Value& r) { replies["a"] = r; });
    connect.loadService("b", "b.php", Value::object({{"x", 1}}),
                        [&](const Value& r) { replies["b"] = r; });
    pollUntil([&] { return all == 1; });
    EXPECT_EQ(replies["a"].get("message").asText(),
              "Impossble to connect at URL: " + host + "model/a.php");
    // Each message names the address of its own request. The data of this call, x = 1, went into
    // the POST and so does not appear in the address.
    EXPECT_EQ(replies["b"].get("message").asText(),
              "Impossble to connect at URL: " + host + "model/b.php");
    EXPECT_EQ(replies["a"].get("status").asText(), "error");
    // A failed connection gives a reply without a handle, unlike the reply that was not JSON,
    // which has one.
    EXPECT_FALSE(replies["a"].has("loader"));
}

TEST_F(ConnectTest, UnreadableConfigurationRaisesAndNeverLoads) {
    ConnectManager connect(&client); // no file written
    bool loaded = false;
    connect.addEventListener(ConnectEvent::ON_CONFIG_LOADED,
                             [&](platform::Event&) { loaded = true; });
    EXPECT_EQ(connect.loadService("held", "held.php"), 0u);
    bool raised = false;
    // The loop is written out here because the error comes out of poll() itself, and pollUntil
    // would let it escape and end the test.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!raised && std::chrono::steady_clock::now() < end) {
        try {
            client.poll();
        } catch (const platform::Error& e) {
            EXPECT_STREQ(e.what(), "Erro ao encontrar o config do ConnectManager");
            raised = true;
        }
        client.wait(10);
    }
    EXPECT_TRUE(raised);
    // Loading is over although it failed, which is why the call below is no longer held back.
    EXPECT_FALSE(connect.isLoading());
    EXPECT_FALSE(loaded);
    EXPECT_EQ(connect.openRequests(), 0u); // the held call is never sent
    // Later calls go out at once to the default address.
    EXPECT_NE(connect.loadService("later", "x.php"), 0u);
}

TEST_F(ConnectTest, ConfigurationWithoutRootKeepsTheHostAndStarts) {
    // The text is written by hand because writeConfig puts a root in every file. With the member
    // missing the root stays "", while the host still gets its closing slash.
    platform::FileSystem::writeText(app / "JSON/config.json",
                                    R"({"connection": {"host": "http://h/p"}})");
    ConnectManager connect(&client);
    pollUntil([&] { return !connect.isLoading(); });
    EXPECT_EQ(connect.getConfig().host(), "http://h/p/");
    EXPECT_EQ(connect.getConfig().root(), "");

    // An empty root is a different case from a missing one: it goes through the slash rule and
    // becomes "/".
    writeConfig("http://h/", "");
    ConnectManager emptyRoot(&client);
    pollUntil([&] { return !emptyRoot.isLoading(); });
    EXPECT_EQ(emptyRoot.getConfig().root(), "/"); // addresses then hold "//" after the host
}

TEST_F(ConnectTest, TheClubsServerComesFromTheFileOrTheCommandLine) {
    struct Case {
        // This is raw JSON text placed directly after the root member, so a case that is not empty
        // has to begin with a comma.
        const char* connection; // the members beside host and root
        const char* override;
        const char* server;
    } cases[] = {
        {"", "", ""},                    // offline, as ever
        {R"(, "server": "")", "", ""},   // empty is offline too
        {R"(, "server": "  ")", "", ""}, // and so are blanks
        {R"(, "server": "http://127.0.0.1:8090")", "", "http://127.0.0.1:8090/"},
        {R"(, "server": "http://s/club/")", "", "http://s/club/"},
        {R"(, "server": 5)", "", ""},                                       // not an address
        {"", "http://cli:1/", "http://cli:1/"},                             // --server alone
        {R"(, "server": "http://file/")", "http://cli:1", "http://cli:1/"}, // --server wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.connection) + " / " + c.override);
        platform::FileSystem::writeText(
            app / "JSON/config.json",
            std::string(R"({"connection": {"host": "http://h/", "root": "model/")") + c.connection +
                "}}");
        // The override belongs to the class, not to one manager, so it is set before the manager
        // reads its file, and set again in each round so that no case inherits the last one.
        ConnectManager::setServerOverride(c.override);
        ConnectManager connect(&client);
        pollUntil([&] { return !connect.isLoading(); });
        EXPECT_EQ(connect.getConfig().server(), c.server);
        // The text is made a std::string first, because comparing two char pointers would compare
        // addresses and not characters.
        EXPECT_EQ(connect.getConfig().online(), std::string(c.server) != "");
        EXPECT_EQ(connect.getConfig().host(), "http://h/"); // the host is another setting
    }
    // Cleared at the end because the value would otherwise stay in force for managers made by
    // later tests in the same program.
    ConnectManager::setServerOverride("");
}

// The persistence manager over the base strategy and over a strategy that answers later,
// and the server strategy against a loopback HTTP server.
#include "engine/components/ComponentOwner.h"
#include "engine/managers/persistencemanager/PersistenceManager.h"
#include "engine/managers/persistencemanager/PersistenceStrategyEvent.h"
#include "engine/managers/persistencemanager/base/PersistenceStrategy.h"
#include "engine/managers/persistencemanager/strategies/ServerPersistenceStrategy.h"
#include "platform/automation/Trace.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/HttpClient.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

using namespace engine;
using platform::Value;

namespace {

// A strategy that keeps the request and answers when the test says, or at once.
class ScriptedStrategy : public PersistenceStrategy {
public:
    // The copy is deep because a Value shares its object with the manager's record, and changes
    // made after the request would otherwise show up in what was sent. Both kinds of request store
    // their error callback in the same place, so fail() reaches the latest one.
    void saveData(const Value& record, Callback callback, ErrorCallback onError) override {
        sent = record.deepCopy(); // as it stood when asked
        saveCallback = std::move(callback);
        errorCallback = std::move(onError);
        // Calls back before saveData returns, so the manager gets its answer while it is still
        // inside its own request.
        if (answerAtOnce) saveCallback(answer);
    }
    void loadData(const Value& record, Callback callback, ErrorCallback onError) override {
        sent = record.deepCopy(); // as it stood when asked
        loadCallback = std::move(callback);
        errorCallback = std::move(onError);
        if (answerAtOnce) loadCallback(answer);
    }
    // Needs an earlier loadData, which is what stores the callback; the same holds for answerSave
    // after a save.
    void answerLoad(const Value& a) { loadCallback(a); }
    void answerSave(const Value& a) { saveCallback(a); }
    void fail(const std::string& text) { errorCallback(text); }

    bool answerAtOnce = false;
    Value answer;
    Value sent;
};

class PersistenceTest : public testing::Test {
protected:
    void SetUp() override {
        // The dispatcher has to be in place before install(), which adds its listeners to it.
        root->setEventDispatcher(std::make_shared<platform::EventDispatcher>());
        root->activate();
    }
    // Installs the manager and records the notices it sends.
    std::shared_ptr<PersistenceManager>
    install(std::shared_ptr<PersistenceStrategy> strategy = nullptr) {
        // Without an argument the manager is given a null strategy and works with the base one.
        auto manager = std::make_shared<PersistenceManager>(std::move(strategy));
        root->addComponent(manager, "persistenceManager");
        // The listeners note only the type, in order of arrival, so a test can compare the whole
        // list and would see a notice sent twice.
        for (const char* type : {PersistenceStrategyEvent::SAVED, PersistenceStrategyEvent::LOADED})
            root->getEventDispatcher()->addEventListener(
                type, [this](platform::Event& e) { notices.push_back(e.type()); });
        return manager;
    }

    std::shared_ptr<ComponentOwner> root = std::make_shared<ComponentOwner>();
    std::vector<std::string> notices;
};

} // namespace

TEST_F(PersistenceTest, BaseStrategyLoadKeepsTheRecordAndItsIds) {
    auto manager = install();
    // This is a second handle on the manager's own record, not a copy: what is set through it
    // below is read back through manager->data().
    Value record = manager->data();
    record.set("id", 7);
    record.set("gameStateId", "MAPA");
    record.set("userData", Value::object({{"user_stars", 10}}));
    manager->loadData();

    EXPECT_TRUE(manager->data().sameAs(record)); // replaced with itself
    // The ids have to survive the load, although a load request fills in ids of its own when the
    // record has none.
    EXPECT_EQ(manager->data().get("id").asInt(), 7);
    EXPECT_EQ(manager->data().get("gameStateId").asText(), "MAPA");
    EXPECT_EQ(manager->data().get("gameid").asText(), "gameid");
    EXPECT_EQ(manager->data().get("action").asText(), "load");
    EXPECT_EQ(notices, std::vector<std::string>{PersistenceStrategyEvent::LOADED});
    EXPECT_FALSE(manager->isBusy());
    EXPECT_FALSE(manager->hasError());
}

TEST_F(PersistenceTest, LoadAsksForTheMenuAndLeavesAbsentIdsAbsent) {
    auto strategy = std::make_shared<ScriptedStrategy>();
    auto manager = install(strategy);
    manager->loadData();
    EXPECT_EQ(strategy->sent.get("id").asText(), "MENU");
    EXPECT_EQ(strategy->sent.get("gameStateId").asText(), "LOAD_DATA");
    EXPECT_FALSE(manager->data().has("id"));
    EXPECT_FALSE(manager->data().has("gameStateId"));
    // No answer has come, so the request is still open and no notice may have been sent.
    EXPECT_TRUE(manager->isBusy());
    EXPECT_TRUE(notices.empty());

    manager->data().set("gameStateId", "JOGO");
    // Asked while the first load is still unanswered: being busy does not hold back a new request.
    manager->loadData();
    EXPECT_EQ(strategy->sent.get("gameStateId").asText(),
              "JOGO"); // a state id is kept for the request
}

TEST_F(PersistenceTest, AnAnswerDuringTheCallReplacesTheRecord) {
    auto strategy = std::make_shared<ScriptedStrategy>();
    strategy->answerAtOnce = true;
    strategy->answer = Value::object({{"userData", Value::object({{"user_stars", 3}})}});
    auto manager = install(strategy);
    Value old = manager->data();
    old.set("id", 4);
    old.set("extra", 1);
    manager->loadData();

    // The answer object itself becomes the record, so the id written back below is also set on
    // strategy->answer.
    EXPECT_TRUE(manager->data().sameAs(strategy->answer));
    // The old record is given up as a whole; of its members checked here, only the id is carried
    // over.
    EXPECT_FALSE(manager->data().has("extra"));
    EXPECT_EQ(manager->data().get("id").asInt(), 4); // written back into the new record
    EXPECT_EQ(manager->data().get("userData").get("user_stars").asInt(), 3);
}

TEST_F(PersistenceTest, ALaterAnswerIsMergedMemberByMember) {
    auto strategy = std::make_shared<ScriptedStrategy>();
    auto manager = install(strategy);
    // Two members inside userData and one beside it, to tell a merge of top-level members from a
    // deep merge and from a full replacement.
    manager->data().set("userData", Value::object({{"user_stars", 10}, {"user_points", 50}}));
    manager->data().set("myItens", Value::list({Value(1)}));
    manager->loadData();
    // Arrives after loadData has returned, which is what selects merging: userData goes from stars
    // 10 and points 50 to stars 12 alone, myItens stays because the answer does not name it, and
    // novo is added.
    strategy->answerLoad(
        Value::object({{"userData", Value::object({{"user_stars", 12}})}, {"novo", true}}));

    // The whole userData member is replaced, not its parts.
    EXPECT_EQ(manager->data().get("userData"), Value::object({{"user_stars", 12}}));
    EXPECT_EQ(manager->data().get("myItens").size(), 1u);
    EXPECT_TRUE(manager->data().get("novo").asBool());
    EXPECT_EQ(notices, std::vector<std::string>{PersistenceStrategyEvent::LOADED});
    EXPECT_FALSE(manager->isBusy());
}

TEST_F(PersistenceTest, IgnoreModeLeavesTheRecord) {
    auto strategy = std::make_shared<ScriptedStrategy>();
    auto manager = install(strategy);
    manager->loadMode = PersistenceManager::LOAD_MODE_IGNORE;
    // Called directly, without a request, since only the handling of the answer matters here. The
    // notice is still sent even though the data is dropped.
    manager->onLoaded(Value::object({{"a", 1}}));
    EXPECT_FALSE(manager->data().has("a"));
    EXPECT_EQ(notices, std::vector<std::string>{PersistenceStrategyEvent::LOADED});
}

TEST_F(PersistenceTest, SaveAndSync) {
    auto manager = install();
    // The manager writes this field into the record on each request, so it must be set before
    // saving; left alone it is "gameid".
    manager->gameid = "pirulanda";
    manager->saveData();
    EXPECT_EQ(manager->data().get("gameid").asText(), "pirulanda");
    EXPECT_EQ(manager->data().get("action").asText(), "save");
    EXPECT_EQ(notices, std::vector<std::string>{PersistenceStrategyEvent::SAVED});
    EXPECT_FALSE(manager->isBusy());

    auto strategy = std::make_shared<ScriptedStrategy>();
    manager->setPersistenceStrategy(strategy);
    // A sync goes out through the strategy's saveData, so answerSave completes it, but the answer
    // is then treated as loaded data. The notice is therefore LOADED and not SAVED.
    manager->syncData();
    EXPECT_EQ(strategy->sent.get("action").asText(), "sync");
    strategy->answerSave(Value::object({{"fromServer", 1}}));
    EXPECT_EQ(manager->data().get("fromServer").asInt(), 1); // applied as loaded data
    EXPECT_EQ(notices.back(), PersistenceStrategyEvent::LOADED);
}

TEST_F(PersistenceTest, AFailedRequestStaysBusyAndChangesNothing) {
    auto strategy = std::make_shared<ScriptedStrategy>();
    auto manager = install(strategy);
    manager->data().set("a", 1);
    manager->saveData();
    // An error leaves the request open: hasError() is the only sign that it failed, because no
    // notice is sent and isBusy() stays true. Code that waits for the manager to become idle has
    // to look at the error flag too.
    strategy->fail("IOError: sem rede");
    EXPECT_TRUE(manager->hasError());
    EXPECT_TRUE(manager->isBusy());
    EXPECT_TRUE(notices.empty());

    manager->loadData(); // a new request clears the error flag
    EXPECT_FALSE(manager->hasError());
    // The second failure goes through the load's callback, so both kinds of request are shown to
    // raise the flag, with the record untouched after each.
    strategy->fail("x");
    EXPECT_TRUE(manager->hasError());
    EXPECT_EQ(manager->data().get("a").asInt(), 1);
}

TEST_F(PersistenceTest, CleanDataEmptiesTheRecordUntilTheNextRequest) {
    auto manager = install();
    manager->data().set("userId", 1);
    manager->cleanData();
    // Even the members that the manager fills in itself are gone; the save that follows puts
    // gameid back.
    EXPECT_EQ(manager->data().size(), 0u);
    manager->saveData();
    EXPECT_EQ(manager->data().get("gameid").asText(), "gameid");
}

TEST_F(PersistenceTest, AnAnswerAfterTheManagerIsGoneIsDropped) {
    // Its last owner lets go while the object itself is kept for the test: to the manager
    // it is gone, yet an answer that wrongly reached it would land on a live object and be
    // seen below (a destroyed one would make that undefined, caught by the address
    // sanitizer alone).
    auto strategy = std::make_shared<ScriptedStrategy>();
    auto kept = std::make_unique<PersistenceManager>(strategy);
    // The empty deleter lets the owner count fall to zero without destroying the object, which
    // kept still holds. install() would not do here, since the manager it makes is destroyed with
    // its last owner.
    std::shared_ptr<PersistenceManager> manager(kept.get(), [](PersistenceManager*) {});
    root->addComponent(manager, "persistenceManager");
    root->getEventDispatcher()->addEventListener(
        PersistenceStrategyEvent::LOADED,
        [this](platform::Event& e) { notices.push_back(e.type()); });
    manager->loadData();
    // Drops the root's share, and the reset below drops the test's own. Any owner left after that
    // could only be the pending request, which is what the expired() check rules out.
    root->removeAllComponents();
    std::weak_ptr<PersistenceManager> owners = manager;
    manager.reset();
    ASSERT_TRUE(owners.expired()) << "the request in flight keeps the manager owned";
    // The strategy still has its callback, so this call does run; it has to notice that the
    // manager has no owner and do nothing.
    strategy->answerLoad(Value::object({{"a", 1}}));
    EXPECT_FALSE(kept->data().has("a"));
    EXPECT_TRUE(notices.empty());
}

namespace {

using testsupport::LoopbackServer;
using testsupport::ServerRequest;
using testsupport::ServerResponse;

// Sends real requests to a local server and collects the log lines of the trace. The client makes
// progress only when the test polls it, so answers are awaited with pollUntil().
class ServerStrategyTest : public testing::Test {
protected:
    ServerStrategyTest() {
        trace_.openStream(&sink_);
        trace_.addObserver([this](const std::string& kind, const Value& m) {
            if (kind == "log") lines.push_back(m.get("text").asText());
        });
        platform::Trace::install(&trace_);
    }
    // Takes the trace out of use while it still exists, since the members are destroyed only after
    // this body.
    ~ServerStrategyTest() override { platform::Trace::install(nullptr); }

    // Gives up after five seconds without reporting it, so a caller has to check its own condition
    // afterwards. The steady clock keeps the limit unaffected by changes to the system time.
    void pollUntil(const std::function<bool()>& done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < until) {
            client.wait(20);
            client.poll();
        }
    }
    // Compares whole lines, so a text that is only part of a log line does not count.
    bool logged(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Read by the server's handler for each request, so a test may change it before it sends one.
    // It is declared ahead of the server and so outlives it.
    std::string replyBody = "{\"userData\":{\"user_stars\":9}}";
    LoopbackServer server{[this](const ServerRequest&) {
        ServerResponse r;
        r.body = replyBody;
        return r;
    }};
    platform::HttpClient client;
    std::vector<std::string> lines;

private:
    std::ostringstream sink_;
    platform::Trace trace_;
};

} // namespace

TEST_F(ServerStrategyTest, SavePostsTheRecordAsOneFormField) {
    // The path given to each call is appended to this base, so "/server" and "/save.php" arrive as
    // "/server/save.php".
    auto strategy = std::make_shared<ServerPersistenceStrategy>(server.url("/server"), &client);
    Value record = Value::object({{"gameid", "g"}, {"stars", 3}});
    std::optional<Value> answer;
    strategy->saveDataUrl(
        "/save.php", record, [&](const Value& a) { answer = a; }, [](const std::string&) {});
    pollUntil([&] { return answer.has_value(); });

    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->isNone()); // the reply body is ignored
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/server/save.php");
    // The record travels as JSON in a single field named data, escaped because JSON contains
    // characters that have a meaning in a form body.
    EXPECT_EQ(requests[0].body, "data=" + platform::FormEncoding::escape(record.toJson()));
    EXPECT_EQ(strategy->getJsonData(), record.toJson());
    EXPECT_TRUE(logged("## Conteúdo enviado para o servidor:"));
    // The reply is logged although the caller gets an empty Value in its place.
    EXPECT_TRUE(logged(replyBody));
}

TEST_F(ServerStrategyTest, LoadAnswersTheParsedBody) {
    auto strategy = std::make_shared<ServerPersistenceStrategy>(server.url(""), &client);
    strategy->hideTraces = true;
    std::optional<Value> answer;
    // An empty Value means that there is no record to send, so the data field is left out
    // altogether instead of being sent empty.
    strategy->loadDataUrl(
        "/load.php", Value(), [&](const Value& a) { answer = a; }, [](const std::string&) {});
    pollUntil([&] { return answer.has_value(); });
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->get("userData").get("user_stars").asInt(), 9);
    EXPECT_EQ(server.requests().at(0).body, ""); // no record: a POST without fields
    EXPECT_TRUE(strategy->getJsonData().empty());
    // hideTraces is what suppresses this line; the save test above, which leaves it unset, finds
    // it in the log.
    EXPECT_FALSE(logged("## Conteúdo enviado para o servidor:"));
}

TEST_F(ServerStrategyTest, ABodyThatIsNoJsonIsReportedAsAnError) {
    // Set before the request, so the server answers normally but with a body that cannot be
    // parsed.
    replyBody = "<html>erro</html>";
    auto strategy = std::make_shared<ServerPersistenceStrategy>(server.url(""), &client);
    std::optional<std::string> failure;
    bool answered = false;
    strategy->loadDataUrl(
        "/load.php", Value::object({{"a", 1}}), [&](const Value&) { answered = true; },
        [&](const std::string& e) { failure = e; });
    pollUntil([&] { return failure.has_value(); });
    ASSERT_TRUE(failure);
    EXPECT_FALSE(answered);
    // rfind with position 0 tests for a prefix: the message has to begin with the error's name,
    // not merely contain it.
    EXPECT_EQ(failure->rfind("ArgumentError: ", 0), 0u) << *failure;
    EXPECT_TRUE(logged("Endereço do servidor: " + server.url("")));
    EXPECT_TRUE(logged("<html>erro</html>"));
    // The log puts the name in brackets in front of the full message, so the name appears twice in
    // that line.
    EXPECT_TRUE(logged("[ArgumentError] " + *failure));
}

TEST_F(ServerStrategyTest, NoAnswerAndNoClientAreErrors) {
    // Nothing listens on this port, so the request fails without an HTTP reply, and the error text
    // has to name the address that was tried.
    std::string closed = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort());
    auto strategy = std::make_shared<ServerPersistenceStrategy>(closed, &client);
    std::optional<std::string> failure;
    strategy->saveDataUrl(
        "/x", Value(), [](const Value&) {}, [&](const std::string& e) { failure = e; });
    pollUntil([&] { return failure.has_value(); });
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find(closed), std::string::npos);

    // The next step depends on there being no shared client to fall back on, so a test that sets
    // one has to unset it again.
    ASSERT_EQ(platform::HttpClient::shared(), nullptr);
    auto orphan = std::make_shared<ServerPersistenceStrategy>(closed);
    failure.reset();
    orphan->saveDataUrl(
        "/x", Value(), [](const Value&) {}, [&](const std::string& e) { failure = e; });
    // Checked without polling: with no client to carry the request, the error callback runs before
    // saveDataUrl returns.
    EXPECT_TRUE(failure);
}

TEST_F(ServerStrategyTest, TheSharedClientIsUsedWhenNoneIsGiven) {
    platform::HttpClient::setShared(&client);
    auto strategy = std::make_shared<ServerPersistenceStrategy>(server.url(""));
    bool answered = false;
    strategy->saveDataUrl(
        "/s", Value(), [&](const Value&) { answered = true; }, [](const std::string&) {});
    // Polls the fixture's client, so an answer here shows that the strategy sent its request
    // through the shared one.
    pollUntil([&] { return answered; });
    // Reset before the final check, so the process-wide pointer is cleared whether or not the
    // answer came.
    platform::HttpClient::setShared(nullptr);
    EXPECT_TRUE(answered);
}

TEST(SharedHttpClient, ADestroyedClientIsNoLongerShared) {
    {
        // Lives only to the end of the block, and nobody calls setShared(nullptr): the destructor
        // has to withdraw the pointer, or shared() would return a dangling one.
        platform::HttpClient temporary;
        platform::HttpClient::setShared(&temporary);
        EXPECT_EQ(platform::HttpClient::shared(), &temporary);
    }
    EXPECT_EQ(platform::HttpClient::shared(), nullptr);
}

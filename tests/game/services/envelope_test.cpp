// The reply envelope of the local services and the dispatcher's delivery: data present
// only when it is a value, the id without handler, callback before notification, and the
// service trace.
#include "ServiceFixture.h"

#include "game/ConnectEvent.h"
#include "game/Dabase/SyncDatabase.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "platform/automation/Trace.h"

#include <sstream>

using game::SyncDatabase;
using platform::Value;
using services_test::ServiceFixture;

// What decides is whether the value counts as empty, not its type: 0, false and a list holding one
// empty text are left out. Two empty texts join to "," and stay, and a record stays even with no
// fields, so a caller must test has("data") before reading it.
TEST(ReplyEnvelope, DataIsPresentOnlyForValues) {
    struct Case {
        const char* what;
        Value data;
        bool present;
    } cases[] = {
        {"none", Value(), false},
        {"empty text", Value(""), false},
        {"zero", Value(0), false},
        {"real zero", Value(0.0), false},
        {"false", Value(false), false},
        {"empty list", Value::list(), false},
        {"list of one empty text", Value::list({""}), false},
        {"list of two empty texts", Value::list({"", ""}), true}, // "," is not empty
        {"empty record", Value::object(), true},
        {"record", Value::object({{"a", 1}}), true},
        {"list of one row", Value::list({Value::object({{"id", 1}})}), true},
        {"text", Value("file:///x.png"), true},
        {"number", Value(7), true},
        {"true", Value(true), true},
    };
    for (const Case& c : cases) {
        // makeSuccess returns JSON text, so the reply is parsed back and the checks see what a
        // reader of that text would see.
        Value reply = Value::parseJson(SyncDatabase::makeSuccess("Sucesso", c.data));
        EXPECT_EQ(reply.has("data"), c.present) << c.what;
        EXPECT_EQ(reply.get("cmd").asText(), "") << c.what;
        // The line above shows only that cmd reads as empty. This one adds that it really is a
        // text in the envelope.
        EXPECT_TRUE(reply.get("cmd").isText()) << c.what;
        EXPECT_EQ(reply.get("status").asText(), "success") << c.what;
        EXPECT_EQ(reply.get("message").asText(), "Sucesso") << c.what;
        EXPECT_EQ(reply.get("code").asInt(), 0) << c.what;
        // The value is compared only where it should be present, to show that it comes through the
        // JSON text unchanged.
        if (c.present) {
            EXPECT_EQ(reply.get("data"), c.data) << c.what;
        }
    }
}

TEST(ReplyEnvelope, ErrorWithOnlyAMessage) {
    Value reply = Value::parseJson(SyncDatabase::makeError("falhou"));
    EXPECT_EQ(reply.get("status").asText(), "error");
    EXPECT_EQ(reply.get("message").asText(), "falhou");
    EXPECT_EQ(reply.get("code").asInt(), 0);
    EXPECT_FALSE(reply.has("data"));
    // The count pins the whole envelope: an error without data has four keys, so an added field
    // would fail here even if the checks above still passed.
    EXPECT_EQ(reply.keys().size(), 4u);
}

class DispatchTest : public ServiceFixture {};

// An unknown id is answered like any other call, through both channels, so a caller waiting for
// either one is not left hanging.
TEST_F(DispatchTest, IdsWithoutHandlerAnswerAnErrorThroughCallbackThenNotification) {
    for (const char* id : {"update", "saveAgeAchievement", "register", "login", "request_recover",
                           "getData", "nada"}) {
        std::vector<std::string> order;
        auto notifier = game::PirulandaConnectManager::manager();
        // The listener and the callback write to the same list, which is what makes their relative
        // order visible.
        platform::ListenerId listener =
            notifier->addEventListener(game::ConnectEvent::ON_COMPLETE, [&](platform::Event& e) {
                auto& ce = static_cast<game::ConnectEvent&>(e);
                order.push_back("notification:" + ce.name + ":" + ce.data.get("message").asText());
            });
        Value reply;
        // The same path goes with all seven ids, yet the expected message names only the id, so
        // the path has no part in the error.
        game::PirulandaConnectManager::loadService(id, "login/update.php", Value::object(),
                                                   [&](const Value& r) {
                                                       reply = r;
                                                       order.push_back("callback");
                                                   });
        // The listener refers to this round's order, which ends with the loop body. Left
        // registered, it would write to a dead vector when the next id completes.
        notifier->removeEventListener(listener);
        std::string message = std::string("Não existe o serviço: ") + id;
        EXPECT_EQ(reply.get("status").asText(), "error") << id;
        EXPECT_EQ(reply.get("message").asText(), message) << id;
        EXPECT_EQ(reply.get("code").asInt(), 0) << id;
        EXPECT_FALSE(reply.has("data")) << id;
        // Exactly two entries mean one callback and one notification. It is an ASSERT because
        // order[0] and order[1] are read next.
        ASSERT_EQ(order.size(), 2u) << id;
        EXPECT_EQ(order[0], "callback") << id;
        // For nada the second entry reads "notification:nada:Não existe o serviço: nada", so the
        // event carries the id as its name and the same message as the reply.
        EXPECT_EQ(order[1], "notification:" + std::string(id) + ":" + message) << id;
    }
}

TEST_F(DispatchTest, EveryListenerHearsEveryCompletionButOnlyAfterRegistering) {
    auto notifier = game::PirulandaConnectManager::manager();
    std::vector<std::string> first, second;
    auto a = notifier->addEventListener(game::ConnectEvent::ON_COMPLETE, [&](platform::Event& e) {
        first.push_back(static_cast<game::ConnectEvent&>(e).name);
    });
    call("loadCharacter", Value::object({{"user", "1"}}));
    // The second listener is added after loadCharacter has completed. Past completions are not
    // replayed, so its list starts with getManicureData.
    auto b = notifier->addEventListener(game::ConnectEvent::ON_COMPLETE, [&](platform::Event& e) {
        second.push_back(static_cast<game::ConnectEvent&>(e).name);
    });
    call("getManicureData");
    // No callback is passed here, and the completion must still reach both listeners.
    game::PirulandaConnectManager::loadService("loadAlbum", "album/getAlbum.php",
                                               Value::object({{"user", 1}}));
    // Both listeners refer to vectors of this test, so they are removed before those go out of
    // scope.
    notifier->removeEventListener(a);
    notifier->removeEventListener(b);
    EXPECT_EQ(first, (std::vector<std::string>{"loadCharacter", "getManicureData", "loadAlbum"}));
    EXPECT_EQ(second, (std::vector<std::string>{"getManicureData", "loadAlbum"}));
}

// A completion is traced whether it succeeds or fails, so the test makes one call of each kind and
// expects both in the order they were made.
TEST_F(DispatchTest, CompletionsGoToTheTrace) {
    std::ostringstream out;
    platform::Trace trace;
    // The stream is declared before the trace and so outlives it, as the trace is given only a
    // pointer to it.
    trace.openStream(&out);
    platform::Trace::install(&trace);
    call("loadCharacter", Value::object({{"user", "1"}}));
    call("buyItem", Value::object({{"user", 1}, {"item", 30}}));
    // The installed pointer leads to a local object. It is cleared before the ASSERT below, which
    // could leave the test early and keep a dangling trace for the tests that follow.
    platform::Trace::install(nullptr);
    std::istringstream lines(out.str());
    std::vector<Value> events;
    // The trace holds one JSON record per line and may contain other kinds of event, so only those
    // whose ev is service are kept.
    for (std::string line; std::getline(lines, line);) {
        Value e = Value::parseJson(line);
        if (e.get("ev").asText() == "service") events.push_back(e);
    }
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].get("name").asText(), "loadCharacter");
    EXPECT_EQ(events[0].get("status").asText(), "success");
    EXPECT_EQ(events[0].get("message").asText(), "Tudo certo");
    // Item 30 already belongs to a new player, so buying it is refused, and the trace carries the
    // service's own message.
    EXPECT_EQ(events[1].get("name").asText(), "buyItem");
    EXPECT_EQ(events[1].get("status").asText(), "error");
    EXPECT_EQ(events[1].get("message").asText(), "Item já comprado");
}

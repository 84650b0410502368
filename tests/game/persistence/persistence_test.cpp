// The player data record and the application's persistence managers: filling the record
// from the load reply, the typed saves (local and server forms) and the settings file.
#include "support/LoopbackServer.h"

#include "engine/managers/persistencemanager/PersistenceStrategyEvent.h"
#include "engine/managers/persistencemanager/strategies/ServerPersistenceStrategy.h"
#include "game/ConnectEvent.h"
#include "game/Dabase/SyncDatabase.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "game/Manager/PirulandaLocalPersistenceManager.h"
#include "game/Manager/PirulandaPersistenceManager.h"
#include "game/Manager/PlayerData.h"
#include "platform/fs/FileSystem.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/HttpClient.h"
#include "support/TempFolder.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

using game::PirulandaLocalPersistenceManager;
using game::PlayerData;
using game::SyncDatabase;
using platform::Value;

namespace {

// Drives the persistence managers from a filled record through a typed save and back through a
// fresh load. The fixture gives each test its own storage folder and runtime; loadedManager()
// fills a record through the load service and counts SAVED events, and reload() asks the same
// service again, so a check sees what was stored rather than what the manager still holds in
// memory. Local saves are answered inside the call and can be checked at once. The server form is
// answered only while its HTTP client is polled, so that test runs its own loop.
class PersistenceTest : public ::testing::Test {
protected:
    // Declared before the runtime, whose options take its path: members are built in this order
    // and destroyed in reverse, so the folder outlives the runtime.
    testsupport::TempFolder storage{"persistence"};
    game::Runtime runtime{testsupport::runtimeOptions(storage.path())};

    // A manager with its own channel, its record filled from a first-run load.
    std::shared_ptr<PirulandaLocalPersistenceManager> loadedManager() {
        auto manager = std::make_shared<PirulandaLocalPersistenceManager>();
        manager->setEventDispatcher(std::make_shared<platform::EventDispatcher>());
        manager->addEventListener(engine::PersistenceStrategyEvent::SAVED,
                                  [this](platform::Event&) { ++saved; });
        // The callback captures the local manager by reference, which holds only because the
        // service answers before loadService returns. reload() relies on the same thing for its
        // data.
        game::PirulandaConnectManager::loadService(
            "loadCharacter", "", Value::object({{"user", "1"}}),
            [&](const Value& r) { PlayerData::addData(manager->data(), r.get("data")); });
        return manager;
    }
    Value reload() {
        Value data;
        game::PirulandaConnectManager::loadService("loadCharacter", "",
                                                   Value::object({{"user", "1"}}),
                                                   [&](const Value& r) { data = r.get("data"); });
        return data;
    }
    // Counts SAVED events from the managers made by loadedManager(); the server test keeps a
    // counter of its own.
    int saved = 0;
};

} // namespace

TEST(PlayerDataTest, AddDataFillsItsMembersAndLeavesTheOthers) {
    // myAvatar is there beforehand with an old value, to show that a member already present is
    // replaced where it stands.
    Value record = Value::object({{"client", "x"}, {"myAvatar", "old"}, {"gameid", "g"}});
    Value avatar = Value::object({{"skin", Value::object()}});
    Value reply = Value::object({{"id", 1},
                                 {"user", Value::object({{"user_stars", 10}})},
                                 {"myAvatar", avatar},
                                 {"myAchievement", Value::list()},
                                 {"allItens", Value::list()}});
    PlayerData::addData(record, reply);
    // Order matters here: myAvatar keeps its second place, and the new members are appended after
    // gameid. Members missing from the reply, such as myItens, still get a key, with none as the
    // value.
    EXPECT_EQ(record.keys(),
              (std::vector<std::string>{"client", "myAvatar", "gameid", "userId", "myItens",
                                        "myManicure", "myMakeup", "myTutorial", "myAchievements",
                                        "allAvatars", "allItens", "allAchievements", "userData"}));
    EXPECT_EQ(record.get("userId").asInt(), 1);
    EXPECT_EQ(record.get("client").asText(), "x");
    EXPECT_TRUE(record.get("myItens").isNone());        // absent in the reply
    EXPECT_TRUE(record.get("myAchievements").isList()); // from the singular member
    EXPECT_TRUE(record.get("myAvatar").sameAs(avatar)); // shared, not copied
    EXPECT_EQ(record.get("userData").get("user_stars").asInt(), 10);
}

TEST_F(PersistenceTest, SettingsFileIsMadeOnceAndLeftAlone) {
    auto file = storage / "VuvezPirulanda.pld";
    {
        // The first manager lives in its own block, so it is gone before the file is changed by
        // hand.
        PirulandaLocalPersistenceManager manager;
        EXPECT_EQ(manager.file(), file);
        EXPECT_EQ(platform::FileSystem::readText(file), R"({"gameId":1})");
        EXPECT_FALSE(manager.myStrategy);
    }
    // This text is not what the constructor writes, so finding it afterwards proves that the
    // second manager did not write the file again.
    platform::FileSystem::writeText(file, "tocado");
    PirulandaLocalPersistenceManager again;
    EXPECT_EQ(platform::FileSystem::readText(file), "tocado");
}

TEST_F(PersistenceTest, ScoreSaveStoresTheTotalsHeldAtTheCall) {
    auto manager = loadedManager();
    // This is a handle to the record's own member, not a copy: the set calls below change what
    // saveScore() reads.
    Value user = manager->data().get("userData");
    user.set("user_stars", 14);
    user.set("user_points", 20);
    user.set("user_stars", 9); // a purchase took five
    user.set("user_points", 25);
    manager->saveScore();
    EXPECT_EQ(saved, 1); // answered within the call
    EXPECT_FALSE(manager->isBusy());
    // The stored totals are 9 and 25, the last values set, not the earlier 14 and 20 nor any sum.
    // Comparing the whole user also shows that the save leaves the name and the empty age as they
    // were.
    EXPECT_EQ(reload().get("user"), Value::object({{"user_name", "Pirulanda"},
                                                   {"user_points", 25},
                                                   {"user_stars", 9},
                                                   {"user_age", Value()}}));
}

TEST_F(PersistenceTest, TypedSavesReachTheirServices) {
    auto manager = loadedManager();
    // Taken by reference so that the members set below land in the manager's own record.
    Value& data = manager->data();
    data.get("myTutorial").set("tutorial_stage", 2);
    data.set("myMakeup", Value::object({{"base", "0xFAD5CB"}, {"lipstick", "0xe4002b"}}));
    Value colors = Value::list(), textures = Value::list();
    for (int i = 0; i < 10; ++i) {
        colors.push("0xff5fa2");
        textures.push(i == 0 ? "DecorFlor" : "");
    }
    data.set("myManicure", Value::object({{"colors", colors}, {"textures", textures}}));
    std::vector<std::string> services;
    // The connect manager is shared and the lambda refers to a local vector, so the listener has
    // to be removed before the test ends.
    auto listener = game::PirulandaConnectManager::manager()->addEventListener(
        game::ConnectEvent::ON_COMPLETE,
        [&](platform::Event& e) { services.push_back(static_cast<game::ConnectEvent&>(e).name); });
    manager->saveTutorial();
    manager->saveMakeup();
    manager->saveManicure();
    manager->saveZulio();
    manager->saveAvatar();  // nothing
    manager->saveClothes(); // nothing
    game::PirulandaConnectManager::manager()->removeEventListener(listener);
    EXPECT_EQ(services, (std::vector<std::string>{"tutorialSave", "getMakeupSave",
                                                  "getManicureSave", "saveZulio"}));
    // Six saves were called but only four are counted: the avatar and clothes saves reach no
    // service and raise no SAVED event either.
    EXPECT_EQ(saved, 4);
    Value back = reload();
    EXPECT_EQ(back.get("myTutorial").get("tutorial_stage").asInt(), 2);
    EXPECT_EQ(back.get("myMakeup").get("lipstick").asText(), "0xe4002b");
    // The makeup set above held only base and lipstick, yet the loaded one has a liner member too.
    EXPECT_TRUE(back.get("myMakeup").has("liner"));
    EXPECT_EQ(back.get("myManicure").get("textures").at(0).asText(), "DecorFlor");
}

TEST_F(PersistenceTest, AFailedLocalSaveStillAnswersOnSaved) {
    auto manager = loadedManager();
    // The connection is closed before the file is overwritten, so the next save has to open the
    // damaged file instead of going on with a working handle.
    SyncDatabase::closeConnection();
    platform::FileSystem::writeText(storage / "pirulanda.db", "estragado");
    // SQLite could bring back pages from a leftover write-ahead log. Removing a file that is not
    // there is no error, so this works whether or not closing already deleted them.
    std::filesystem::remove(storage / "pirulanda.db-wal");
    std::filesystem::remove(storage / "pirulanda.db-shm");
    std::string status;
    auto listener = game::PirulandaConnectManager::manager()->addEventListener(
        game::ConnectEvent::ON_COMPLETE, [&](platform::Event& e) {
            status = static_cast<game::ConnectEvent&>(e).data.get("status").asText();
        });
    manager->saveScore();
    game::PirulandaConnectManager::manager()->removeEventListener(listener);
    EXPECT_EQ(status, "error");
    // SAVED means that the save was answered, not that it was stored: the failure shows only in
    // the status of the connect event, and hasError() stays false.
    EXPECT_EQ(saved, 1);
    EXPECT_FALSE(manager->hasError());
}

TEST_F(PersistenceTest, ServerFormPostsTheRecordToItsScript) {
    testsupport::LoopbackServer server([](const testsupport::ServerRequest&) {
        return testsupport::ServerResponse{200, "text/plain", "ok", 0, 0, 0};
    });
    // The strategy keeps a pointer to this client, so the client is declared first and destroyed
    // after it.
    platform::HttpClient client;
    auto strategy = std::make_shared<engine::ServerPersistenceStrategy>(server.url("/"), &client);
    strategy->hideTraces = true;
    auto manager = std::make_shared<game::PirulandaPersistenceManager>(strategy);
    ASSERT_EQ(manager->myStrategy, strategy);
    manager->setEventDispatcher(std::make_shared<platform::EventDispatcher>());
    int savedEvents = 0;
    manager->addEventListener(engine::PersistenceStrategyEvent::SAVED,
                              [&](platform::Event&) { ++savedEvents; });
    manager->data().set("userId", 1);
    manager->data().set("userData", Value::object({{"user_points", 30}, {"user_stars", 12}}));
    manager->saveScore();
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The reply is delivered only by polling. The five-second limit turns a lost reply into a
    // failed assertion below instead of an endless loop.
    while (savedEvents == 0 && std::chrono::steady_clock::now() < end) {
        client.poll();
        client.wait(10);
    }
    ASSERT_EQ(savedEvents, 1);
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/save/saveScore.php");
    // The script gets shorter names than the record uses: userId 1 becomes user, user_points 30
    // becomes points and user_stars 12 becomes stars. The JSON is then escaped as the single form
    // field data.
    EXPECT_EQ(requests[0].body,
              "data=" + platform::FormEncoding::escape(R"({"user":1,"points":30,"stars":12})"));
    // A server manager without a server strategy sends nothing.
    game::PirulandaPersistenceManager none;
    EXPECT_FALSE(none.myStrategy);
    // The call has to return normally with myStrategy null.
    none.saveScore();
}

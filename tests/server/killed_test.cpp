// The server killed (SIGKILL) in the middle of a purchase spree and a game result, then
// started again and sent, as a device's journal would, every save it had not acknowledged,
// with their request ids: every acknowledged save is stored exactly once, and so is every
// other once sent again. Counted in the database itself.
#include "server/ServerClient.h"

#include "platform/sql/PgConnection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <thread>

using platform::Value;
using servertest::Answer;
using servertest::Client;

namespace {

struct Save {
    std::string path, service, id;
    Value data;
    int price = 0;  // of a purchase
    int stars = -1; // of a score: the totals it sets
};

// Per round: a score, a purchase and a shoe (the game result and the shop), ten rounds.
std::vector<Save> spree(int64_t user) {
    static const int ITEMS[][2] = {{2, 8},   {3, 12},  {4, 15},  {5, 20},  {12, 10},
                                   {13, 14}, {14, 18}, {15, 16}, {22, 10}, {40, 6}};
    std::vector<Save> saves;
    for (int i = 0; i < 10; ++i) {
        int stars = 100 + 5 * i;
        saves.push_back({"save/saveScore.php", "getScoreSave", servertest::unique("placar"),
                         Value::object({{"user", user}, {"points", 20 * i}, {"stars", stars}}), 0,
                         stars});
        saves.push_back({"equipments/buyItem.php", "buyItem", servertest::unique("compra"),
                         Value::object({{"user", user}, {"item", ITEMS[i][0]}}), ITEMS[i][1]});
        saves.push_back(
            {"achievement/completeAchievement.php", "saveShoeAchievement",
             servertest::unique("sapato"),
             Value::object({{"user", user}, {"prize", "C_sapato"}, {"achievement", 9000 + i}})});
    }
    return saves;
}

int64_t count(platform::PgConnection& db, const std::string& sql, int64_t user) {
    platform::SqlStatement& statement = db.statement(sql);
    statement.clearBindings();
    return statement.bind("@user", user).all().at(0).get("n").asInt();
}

TEST(ServerKilled, EveryAcknowledgedSaveIsStoredOnceAndTheRestOnceSentAgain) {
    unsigned seed = std::random_device{}();
    if (const char* fixed = std::getenv("PIRULANDA_FAULT_SEED")) seed = unsigned(std::atol(fixed));
    std::cout << "seed " << seed << " (PIRULANDA_FAULT_SEED plays it again)\n";
    std::mt19937 random(seed);

    servertest::OwnServer own;
    Client child(own.address());
    child.registerFresh("derrubado");
    std::vector<Save> saves = spree(child.user);
    std::vector<bool> acknowledged(saves.size(), false);
    std::atomic<size_t> answered{0};

    // The spree on one thread; the kill on this one, once some of it was answered, while
    // the spree goes on (a request may be in the server's hands when it dies).
    std::thread player([&] {
        for (size_t i = 0; i < saves.size(); ++i) {
            Answer answer = child.call(saves[i].path, saves[i].service, saves[i].data, saves[i].id);
            acknowledged[i] = answer.status == 200;
            if (answer.status == 0) break; // the server is gone: the journal keeps the rest
            ++answered;
        }
    });
    size_t killAfter = 1 + random() % (saves.size() - 4);
    while (answered < killAfter)
        std::this_thread::yield();
    own.kill();
    player.join();
    size_t sent = 0;
    for (bool a : acknowledged)
        sent += a;
    std::cout << sent << " of " << saves.size() << " saves acknowledged before the kill\n";

    {
        platform::PgConnection db(servertest::fixtureDatabase());
        std::cout << count(db, "SELECT count(*) AS n FROM request_replies WHERE user_id = @user",
                           child.user)
                  << " stored before the resend\n";
    }

    // Started again on the same address; the journal sends, in order, what was not
    // acknowledged (a save the server stored without its answer arriving among them).
    own.start();
    for (size_t i = 0; i < saves.size(); ++i) {
        if (acknowledged[i]) continue;
        Answer answer = child.call(saves[i].path, saves[i].service, saves[i].data, saves[i].id);
        ASSERT_EQ(answer.status, 200) << answer.body;
        EXPECT_EQ(answer.reply.get("status").asText(), "success")
            << saves[i].service << " " << answer.body;
    }

    platform::PgConnection db(servertest::fixtureDatabase());
    EXPECT_EQ(
        count(db, "SELECT count(*) AS n FROM request_replies WHERE user_id = @user", child.user),
        int64_t(saves.size()));
    for (int i = 0; i < 10; ++i) {
        platform::SqlStatement& shoes =
            db.statement("SELECT count(*) AS n FROM userachievements WHERE user_id = @user AND "
                         "achievement_id = @achievement");
        shoes.clearBindings();
        EXPECT_EQ(shoes.bind("@user", child.user)
                      .bind("@achievement", 9000 + i)
                      .all()
                      .at(0)
                      .get("n")
                      .asInt(),
                  1)
            << "shoe " << i;
    }
    // Each item bought once, and the stars the last score left less the last purchase.
    EXPECT_EQ(count(db,
                    "SELECT count(*) AS n FROM useritens WHERE user_id = @user AND item_id IN "
                    "(2, 3, 4, 5, 12, 13, 14, 15, 22, 40)",
                    child.user),
              10);
    EXPECT_EQ(count(db, "SELECT user_stars AS n FROM \"user\" WHERE user_id = @user", child.user),
              saves[saves.size() - 3].stars - saves[saves.size() - 2].price);
}

} // namespace

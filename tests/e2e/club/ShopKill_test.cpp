// A purchase and its payment are one: the program is killed at random moments while a
// child buys one item after another (twenty times, each from the same starting save), and
// every time the database opens whole, with each bought item there once and paid for
// exactly once.
#include "ClubRun.h"
#include "platform/Random.h"
#include "platform/dyn/Value.h"
#include "platform/sql/Database.h"
#include "support/RunProgram.h"
#include "support/Sanitizers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace testsupport;
using namespace clubrun;
using platform::Value;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int STARTING_STARS = 500;
// Twenty kills; eight under the sanitizers, where each run is several times slower.
constexpr int KILLS = testsupport::lengthFor(20, 8);
constexpr uint32_t PURCHASES = 9; // in shop_spree.txt

// The program started on the spree, its process id; the trace goes to dir/trace.jsonl.
pid_t startSpree(const std::string& dir, const std::string& storage) {
    std::string cmd = "cd '" + dir + "' && exec env SDL_AUDIODRIVER=dummy XDG_DATA_HOME='" + dir +
                      "/xdg' '" + PIRULANDA_BINARY + "' --headless --seed 5 --script '" + SCRIPTS +
                      "shop_spree.txt' --trace trace.jsonl --storage '" + storage +
                      "' >stdout.txt 2>stderr.txt";
    pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

size_t countOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Waits until the trace shows the reply to the n-th purchase; false when the program
// ended first.
bool waitForPurchase(pid_t pid, const std::string& dir, size_t n) {
    for (;;) {
        if (countOf(readFile(dir + "/trace.jsonl"), R"("name":"buyItem")") >= n) return true;
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// What a storage folder holds after a run: stars, and the rows of the items the player
// did not start with, each with its count and price.
struct Books {
    int64_t stars = 0;
    int64_t paid = 0;          // the prices of the bought items, once each
    int64_t itemsBought = 0;   // distinct items bought
    int64_t duplicateRows = 0; // rows beyond one per item
    std::string integrity;
};

Books readBooks(const std::string& storage) {
    platform::Database db(storage + "/pirulanda.db");
    Books b;
    b.integrity = db.prepare("PRAGMA integrity_check").one().get("integrity_check").text();
    b.stars =
        db.prepare("SELECT user_stars FROM user WHERE user_id = 1").one().get("user_stars").asInt();
    Value bought = db.prepare("SELECT u.item_id, count(*) AS n, i.item_price FROM useritens u "
                              "JOIN item i ON i.item_id = u.item_id WHERE u.user_id = 1 AND "
                              "i.item_starter = 0 GROUP BY u.item_id")
                       .all();
    for (size_t i = 0; i < bought.size(); ++i) {
        b.itemsBought += 1;
        b.paid += bought.at(i).get("item_price").asInt();
        b.duplicateRows += bought.at(i).get("n").asInt() - 1;
    }
    return b;
}

TEST(ClubShopKill, EveryItemBoughtIsPaidForExactlyOnceWhereverTheProgramIsKilled) {
    TempFolder folder("club_shop_kill");
    std::string base = folder.str();
    std::string start = base + "/start";
    ASSERT_EQ(play(base, "startup.txt", start).code, 0);
    {
        platform::Database db(start + "/pirulanda.db");
        db.exec("INSERT INTO useravatar (user_id, avatar_id, color) VALUES (1, 9, '0xFABFAC'), "
                "(1, 21, '0xffbb17'), (1, 15, '0x3a7bd5'), (1, 16, NULL), (1, 25, NULL);"
                "INSERT INTO usertutorial (user_id, tutorial_stage) VALUES (1, 3);"
                "UPDATE user SET user_stars = " +
                std::to_string(STARTING_STARS) + " WHERE user_id = 1;");
    }

    // A whole spree first: how long the purchases take, and what they leave.
    std::string dir = base + "/whole";
    fs::create_directories(dir);
    fs::copy(start, dir + "/storage", fs::copy_options::recursive);
    pid_t pid = startSpree(dir, dir + "/storage");
    ASSERT_TRUE(waitForPurchase(pid, dir, 1)) << readFile(dir + "/stderr.txt");
    auto first = Clock::now();
    int status = 0;
    waitpid(pid, &status, 0);
    double spreeUs = std::chrono::duration<double, std::micro>(Clock::now() - first).count();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(dir + "/stderr.txt");
    Books whole = readBooks(dir + "/storage");
    ASSERT_EQ(whole.itemsBought, int64_t(PURCHASES));
    ASSERT_EQ(whole.stars, STARTING_STARS - whole.paid);

    // Then twenty runs killed somewhere in the purchases, each from the same start: after
    // the reply to a purchase drawn among the first eight, within the time of one more.
    double purchaseUs = spreeUs / double(PURCHASES);
    platform::Random random(2026);
    int killed = 0;
    for (int k = 0; k < KILLS; ++k) {
        std::string run = base + "/kill" + std::to_string(k);
        fs::create_directories(run);
        fs::copy(start, run + "/storage", fs::copy_options::recursive);
        pid = startSpree(run, run + "/storage");
        size_t replies = 1 + random.nextInt(PURCHASES - 1);
        ASSERT_TRUE(waitForPurchase(pid, run, replies)) << readFile(run + "/stderr.txt");
        std::this_thread::sleep_for(std::chrono::microseconds(int64_t(random.next() * purchaseUs)));
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        killed += WIFSIGNALED(status) ? 1 : 0;

        Books b = readBooks(run + "/storage");
        EXPECT_EQ(b.integrity, "ok") << run;
        EXPECT_EQ(b.duplicateRows, 0) << run;
        EXPECT_GE(b.itemsBought, 1) << run;
        EXPECT_EQ(b.stars, STARTING_STARS - b.paid)
            << run << ": " << b.itemsBought << " items bought for " << b.paid << " stars";
        // The next start finds the same books.
        ASSERT_EQ(play(run, "startup.txt", run + "/storage").code, 0) << run;
        Books after = readBooks(run + "/storage");
        EXPECT_EQ(after.stars, b.stars) << run;
        EXPECT_EQ(after.itemsBought, b.itemsBought) << run;
    }
    // Most kills fell inside the spree (a run that ended first proves less; a busy machine
    // may let one or two finish before the signal).
    EXPECT_GE(killed, KILLS / 2);
}

} // namespace

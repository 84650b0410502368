// The club played headless as a child would, through the built program: first and second
// start in one storage folder, the title screen and its credits, play, the back key, the
// background and the sound switch. Checks the trace, the dumps, the working database and
// the settings file.
#include "ClubRun.h"
#include "platform/dyn/Value.h"
#include "platform/render/BitmapData.h"
#include "platform/sql/Database.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

using namespace testsupport;
using platform::Value;

using namespace clubrun;

namespace {

bool has(const std::vector<Value>& trace, const std::string& ev,
         const std::vector<std::pair<std::string, Value>>& with) {
    return std::any_of(trace.begin(), trace.end(), [&](const Value& e) {
        if (e.get("ev").text() != ev) return false;
        for (const auto& [key, value] : with)
            if (e.get(key).toJson() != value.toJson()) return false;
        return true;
    });
}

std::vector<std::string> logLines(const std::vector<Value>& trace, const std::string& part) {
    std::vector<std::string> out;
    for (const Value& e : trace)
        if (e.get("ev").text() == "log" && e.get("text").text().find(part) != std::string::npos)
            out.push_back(e.get("text").text());
    return out;
}

Value playerRow(const std::string& storage) {
    platform::Database db(storage + "/pirulanda.db", platform::Database::OpenMode::ReadOnly);
    return db
        .prepare("SELECT user_id, user_stars, user_points, (SELECT COUNT(*) FROM user) AS players "
                 "FROM user "
                 "WHERE user_id = 1")
        .one();
}

TEST(Club, FirstStartReachesTheTitleAndPlayAsksForTheAvatarThenASecondStartFindsThePlayer) {
    testsupport::TempFolder folder("club_first");
    std::string dir = folder.str();
    std::string storage = dir + "/storage"; // does not exist yet
    RunResult r = play(dir, "first_start.txt", storage);
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<Value> trace = traceOf(dir);

    // The title screen comes behind the loading transition, in the manager's order.
    std::vector<std::string> phases;
    for (const Value& e : trace)
        if (e.get("ev").text() == "state" && e.get("name").text() == "LoginGameState")
            phases.push_back(e.get("phase").text());
    // Play then leaves it for the avatar creation.
    EXPECT_EQ(phases,
              (std::vector<std::string>{"load", "ready", "activate", "deactivate", "unload"}));
    EXPECT_TRUE(has(trace, "service", {{"name", "loadCharacter"}, {"status", "success"}}));
    EXPECT_TRUE(
        has(trace, "sound", {{"name", "MusicHouse"}, {"kind", "music"}, {"action", "play"}}));
    EXPECT_TRUE(
        has(trace, "sound", {{"name", "EffectConfirm"}, {"kind", "effect"}, {"action", "play"}}));
    EXPECT_FALSE(has(trace, "error", {})) << r.err;

    // The loading picture covers the first screen; the title shows its two buttons.
    std::vector<std::string> title = visibleNames(dir + "/title.json");
    EXPECT_TRUE(contains(title, "submit_login"));
    EXPECT_TRUE(contains(title, "submit_credit"));
    EXPECT_FALSE(contains(title, "WindowCredit"));
    EXPECT_FALSE(contains(title, "PreLoading")) << "the transition has ended";
    EXPECT_TRUE(contains(visibleNames(dir + "/credits.json"), "WindowCredit"));
    EXPECT_FALSE(contains(visibleNames(dir + "/closed.json"), "WindowCredit"));

    // Play: the HUD is made and the avatar creation is asked for (a player without avatar).
    EXPECT_EQ(logLines(trace, "HUD criado").size(), 1u);
    EXPECT_EQ(logLines(trace, "pedido do estado AvatarGameState").size(), 1u);
    EXPECT_TRUE(logLines(trace, "pedido do estado WorldMapGameState").empty());
    Value played = Value::parseJson(readFile(dir + "/played.json"));
    EXPECT_EQ(played.get("state").text(), "AvatarGameState");
    EXPECT_EQ(played.get("playerData").get("userId").toJson(), "1");
    EXPECT_EQ(played.get("playerData").get("userData").get("user_stars").toJson(), "10");

    // What the first start left in the storage folder.
    Value row = playerRow(storage);
    EXPECT_EQ(row.get("user_id").toJson(), "1");
    EXPECT_EQ(row.get("user_stars").toJson(), "10");
    EXPECT_EQ(row.get("players").toJson(), "1");
    Value settings = Value::parseJson(readFile(storage + "/VuvezPirulanda.pld"));
    EXPECT_EQ(settings.toJson(), R"({"gameId":1})");
    auto settingsTime = std::filesystem::last_write_time(storage + "/VuvezPirulanda.pld");

    // A second start finds the same player; the back key ends the club with 0 at once.
    testsupport::TempFolder folder2("club_second");
    std::string dir2 = folder2.str();
    r = play(dir2, "second_start.txt", storage);
    EXPECT_EQ(r.code, 0) << r.err;
    trace = traceOf(dir2);
    EXPECT_TRUE(has(trace, "exit", {{"code", 0}}));
    EXPECT_FALSE(std::filesystem::exists(dir2 + "/never.png"))
        << "the back key did not end the program";
    EXPECT_EQ(logLines(trace, "Tecla voltar").size(), 1u);
    Value again = Value::parseJson(readFile(dir2 + "/title.json"));
    EXPECT_EQ(again.get("playerData").get("userId").toJson(), "1");
    row = playerRow(storage);
    EXPECT_EQ(row.get("players").toJson(), "1");
    EXPECT_EQ(row.get("user_stars").toJson(), "10");
    EXPECT_EQ(std::filesystem::last_write_time(storage + "/VuvezPirulanda.pld"), settingsTime);
}

TEST(Club, BackgroundSilencesEverythingWhileTheSoundSwitchKeepsItsValue) {
    testsupport::TempFolder folder("club_sound");
    std::string dir = folder.str();
    RunResult r = play(dir, "sound_switch.txt", dir + "/storage");
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<Value> trace = traceOf(dir);
    std::vector<std::string> lines = logLines(trace, "volume global");
    const std::vector<std::string> expected = {
        "Programa em segundo plano: volume global 0 (mudo da trilha=false, mudo dos "
        "efeitos=false).",
        "Programa em primeiro plano: volume global 1 (mudo da trilha=false, mudo dos "
        "efeitos=false).",
        "Programa em segundo plano: volume global 0 (mudo da trilha=true, mudo dos efeitos=true).",
        "Programa em primeiro plano: volume global 1 (mudo da trilha=true, mudo dos efeitos=true).",
        "Programa em segundo plano: volume global 0 (mudo da trilha=false, mudo dos "
        "efeitos=false).",
        "Programa em primeiro plano: volume global 1 (mudo da trilha=false, mudo dos "
        "efeitos=false).",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_FALSE(has(trace, "error", {})) << r.err;
}

// Measured in wall time: in the timing label, run alone.
TEST(ClubTiming, TheTitleScreenIsReadyQuickly) {
    testsupport::TempFolder folder("club_startup");
    std::string dir = folder.str();
    std::string storage = dir + "/storage";
    // The first start also copies the shipped database; measure the usual start after it.
    ASSERT_EQ(play(dir, "startup.txt", storage).code, 0);
    RunResult r = play(dir, "startup.txt", storage);
    ASSERT_EQ(r.code, 0) << r.err;
    RecordProperty("startup_seconds", std::to_string(r.seconds));
    std::printf("launch to interactive title screen, headless: %.0f ms\n", r.seconds * 1000);
    // Far above what this machine needs; catches a start that waits on real time.
    EXPECT_LT(r.seconds, 5.0);
}

} // namespace

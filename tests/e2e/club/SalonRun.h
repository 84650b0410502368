// Playing the salon games through the built program: a member with an avatar whose
// tutorial is over, scripts made from the friend's wish that a first run reads from the
// trace (the same seed and the same start give the same friend and the same wish), and
// the stars and wrong items of the result.
#pragma once

#include "ClubRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace salonrun {

// A storage folder with a member who has an avatar and has finished the tutorial.
inline std::string memberStorage(const std::string& dir) {
    std::string storage = dir + "/storage";
    testsupport::RunResult r = clubrun::play(dir, "startup.txt", storage);
    EXPECT_EQ(r.code, 0) << r.err;
    platform::Database db(storage + "/pirulanda.db");
    db.exec("INSERT INTO useravatar (user_id, avatar_id, color) VALUES (1, 9, '0xFABFAC'), (1, 21, "
            "'0xffbb17'), (1, 15, '0x3a7bd5'), (1, 16, NULL), (1, 25, NULL)");
    db.exec("DELETE FROM usertutorial WHERE user_id = 1");
    db.exec("INSERT INTO usertutorial (user_id, tutorial_stage) VALUES (1, 3)");
    return storage;
}

// From the title into a place.
inline std::string toPlace(const std::string& place) {
    return "until sound MusicHouse within 20000\n"
           "wait 500\n"
           "tap @submit_login\n"
           "until scene WorldMap within 20000\n"
           "wait 1500\n"
           "tap @" +
           place + "\nuntil scene " + place + " within 5000\nwait 1500\n";
}

// ... and into one of its games, until it has started.
inline std::string toGame(const std::string& place, const std::string& spot,
                          const std::string& gameId) {
    return toPlace(place) + "tap @" + spot + "\nuntil minigame " + gameId +
           " within 8000\nwait 1000\n";
}

// Writes the script into the run's folder and plays it there.
inline testsupport::RunResult playText(const std::string& dir, const std::string& name,
                                       const std::string& text, const std::string& storage,
                                       int seed = 7) {
    std::ofstream(dir + "/" + name) << text;
    return testsupport::runProgram(dir, "--headless --seed " + std::to_string(seed) +
                                            " --script '" + dir + "/" + name +
                                            "' --trace trace.jsonl --storage '" + storage + "'");
}

// The minigame events of the last run, of one phase.
inline std::vector<platform::Value> minigame(const std::string& dir, const std::string& phase) {
    std::vector<platform::Value> out;
    for (const platform::Value& e : clubrun::events(dir, "minigame"))
        if (e.get("phase").text() == phase) out.push_back(e);
    return out;
}

inline std::vector<int64_t> wrongOf(const platform::Value& result) {
    std::vector<int64_t> out;
    platform::Value wrong = result.get("wrong");
    for (size_t i = 0; i < wrong.size(); ++i)
        out.push_back(wrong.at(i).asInt());
    return out;
}

// How often an effect was played after the game started.
inline int playedInGame(const std::string& dir, const std::string& sound) {
    bool started = false;
    int n = 0;
    for (const platform::Value& e : clubrun::traceOf(dir)) {
        if (e.get("ev").text() == "minigame" && e.get("phase").text() == "start") started = true;
        if (started && e.get("ev").text() == "sound" && e.get("name").text() == sound &&
            e.get("action").text() == "play")
            ++n;
    }
    return n;
}

} // namespace salonrun

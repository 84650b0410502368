// Replay is deterministic: a whole first day played twice from the same empty storage
// folder, with the same seed and script, gives the same trace byte for byte, the same
// dumps, the same screenshots and the same saved files; so does the second start that
// follows it. Each run uses the same paths (the first run's folder is moved aside before
// the second), since the paths themselves appear in the trace.
#include "ClubRun.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace testsupport;
using namespace clubrun;
namespace fs = std::filesystem;

namespace {

// Every file under the folder, by its path relative to it, with its bytes; the working
// database is compared by its rows, since SQLite may leave free pages that differ.
std::map<std::string, std::string> filesUnder(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        std::string rel = fs::relative(e.path(), root).string();
        if (rel.find("pirulanda.db") != std::string::npos) continue;
        out[rel] = readFile(e.path().string());
    }
    return out;
}

std::string tableRows(const std::string& storage) {
    std::string all;
    for (const char* table : {"user", "useravatar", "useritens", "userphotos", "usertutorial",
                              "userachievements", "usermakeup", "usermanicure"}) {
        all += table;
        all += rows(storage, std::string("SELECT * FROM ") + table + " ORDER BY rowid").toJson();
        all += "\n";
    }
    return all;
}

struct Day {
    std::map<std::string, std::string> files; // run folder: trace, dumps, screenshots, storage
    std::string database;
};

Day playDay(const std::string& dir) {
    std::string storage = dir + "/storage";
    Day day;
    RunResult first = play(dir, "first_day.txt", storage, 23);
    EXPECT_EQ(first.code, 0) << first.err;
    fs::rename(dir + "/trace.jsonl", dir + "/first_trace.jsonl");
    RunResult again = play(dir, "avatar_again.txt", storage, 23);
    EXPECT_EQ(again.code, 0) << again.err;
    day.files = filesUnder(dir);
    day.database = tableRows(storage);
    return day;
}

TEST(ClubReplay, AWholeFirstDayPlayedTwiceGivesTheSameTraceDumpsScreenshotsAndSaves) {
    TempFolder folder("club_replay");
    std::string base = folder.str();
    std::string dir = base + "/run";
    fs::create_directories(dir);
    Day one = playDay(dir);
    fs::rename(dir, base + "/one");
    fs::create_directories(dir);
    Day two = playDay(dir);

    // The run did play the whole day: the trace has the map, the photo and the second start.
    ASSERT_TRUE(one.files.count("first_trace.jsonl"));
    EXPECT_NE(one.files["first_trace.jsonl"].find(R"("ev":"scene","name":"PlaceHouse")"),
              std::string::npos);
    EXPECT_NE(one.database.find("userphotos[{"), std::string::npos) << one.database;

    std::vector<std::string> names1, names2;
    for (const auto& [name, bytes] : one.files)
        names1.push_back(name);
    for (const auto& [name, bytes] : two.files)
        names2.push_back(name);
    ASSERT_EQ(names1, names2);
    for (const auto& [name, bytes] : one.files) {
        if (name == "stdout.txt" || name == "stderr.txt") continue;
        const std::string& other = two.files[name];
        if (bytes == other) continue;
        // Where the traces part, for the message.
        size_t at = 0;
        while (at < bytes.size() && at < other.size() && bytes[at] == other[at])
            ++at;
        size_t from = bytes.rfind('\n', at);
        from = from == std::string::npos ? 0 : from + 1;
        ADD_FAILURE() << name << " differs at byte " << at << ":\n  " << bytes.substr(from, 300)
                      << "\n  " << other.substr(from, 300);
    }
    EXPECT_EQ(one.database, two.database);
}

} // namespace

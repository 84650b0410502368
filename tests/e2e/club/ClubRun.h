// Running the club's scripts of this folder through the built program, and reading what a
// run left behind: its trace, its dumps, its working database.
#pragma once

#include "platform/dyn/Value.h"
#include "platform/sql/Database.h"
#include "support/RunProgram.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace clubrun {

inline const std::string SCRIPTS = std::string(PIRULANDA_TEST_DATA) + "/e2e/club/";

// Runs a script of this folder headless in `dir`, with `storage` as the storage folder and
// the trace in dir/trace.jsonl (by the built program, or another copy of it).
inline testsupport::RunResult play(const std::string& dir, const std::string& script,
                                   const std::string& storage, int seed = 7,
                                   const std::string& program = PIRULANDA_BINARY) {
    return testsupport::runProgramAt(program, dir,
                                     "--headless --seed " + std::to_string(seed) + " --script '" +
                                         SCRIPTS + script + "' --trace trace.jsonl --storage '" +
                                         storage + "'");
}

// A member with an avatar who is past the tutorial (every place of the map answers): a
// first start makes the player in `storage`, then the rows are added.
inline void prepareMemberPastTutorial(const std::string& dir, const std::string& storage) {
    if (play(dir, "startup.txt", storage).code != 0) throw std::runtime_error("startup.txt failed");
    platform::Database db(storage + "/pirulanda.db");
    db.exec("INSERT INTO useravatar (user_id, avatar_id, color) VALUES (1, 9, '0xFABFAC'), "
            "(1, 21, '0xffbb17'), (1, 15, '0x3a7bd5'), (1, 16, NULL), (1, 25, NULL)");
    db.exec("INSERT INTO usertutorial (user_id, tutorial_stage) VALUES (1, 3)");
}

// Every event of the run's trace, in order.
inline std::vector<platform::Value> traceOf(const std::string& dir) {
    std::vector<platform::Value> out;
    std::istringstream in(testsupport::readFile(dir + "/trace.jsonl"));
    std::string line;
    while (std::getline(in, line))
        out.push_back(platform::Value::parseJson(line));
    return out;
}

// The events of one kind.
inline std::vector<platform::Value> events(const std::string& dir, const std::string& ev) {
    std::vector<platform::Value> out;
    for (const platform::Value& e : traceOf(dir))
        if (e.get("ev").text() == ev) out.push_back(e);
    return out;
}

// The names of the visible named objects of a dump.
inline std::vector<std::string> visibleNames(const std::string& dumpFile) {
    platform::Value objects =
        platform::Value::parseJson(testsupport::readFile(dumpFile)).get("objects");
    std::vector<std::string> names;
    for (size_t i = 0; i < objects.size(); ++i)
        names.push_back(objects.at(i).get("name").text());
    return names;
}

inline bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The rows of a query on the run's working database.
inline platform::Value rows(const std::string& storage, const std::string& sql) {
    platform::Database db(storage + "/pirulanda.db", platform::Database::OpenMode::ReadOnly);
    return db.prepare(sql).all();
}

} // namespace clubrun

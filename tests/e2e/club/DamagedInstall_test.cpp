// Every file of the application folder damaged in turn: each library, the configuration
// and a sound, missing or spoilt. A damaged library or configuration gives the plain
// error screen naming the file, within 5 s of virtual time from the screen that asked for
// it, and ends the headless run with 1; a damaged sound plays silently and the club goes
// on. The table of what the child sees is printed.
#include "ClubRun.h"
#include "game/contracts/AlbumContract.h"
#include "game/contracts/LoadingContract.h"
#include "game/contracts/LoginContract.h"
#include "game/contracts/MascotContract.h"
#include "support/RunProgram.h"
#include "support/Sanitizers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

using namespace testsupport;
using namespace clubrun;
using platform::Value;

namespace {

namespace fs = std::filesystem;

constexpr uint64_t WITHIN_MS = 5000;

struct Spoil {
    const char* name;
    std::function<void(const fs::path&)> apply;
};

const Spoil SPOILS[] = {
    {"missing", [](const fs::path& f) { fs::remove(f); }},
    {"cut in half",
     [](const fs::path& f) {
         std::string bytes = readFile(f.string());
         fs::remove(f); // a link into the build's folder: never written through
         writeFile(f.string(), bytes.substr(0, bytes.size() / 2));
     }},
    {"zero bytes",
     [](const fs::path& f) {
         fs::remove(f);
         writeFile(f.string(), "");
     }},
    {"a folder in its place",
     [](const fs::path& f) {
         fs::remove(f);
         fs::create_directories(f / "inside");
     }},
};

// The application folder as links to the built one, the file at `relative` spoilt.
void spoiltApplication(const fs::path& app, const std::string& relative, const Spoil& spoil) {
    const fs::path built = PIRULANDA_APP_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(built)) {
        fs::path mine = app / fs::relative(entry.path(), built);
        if (entry.is_directory())
            fs::create_directories(mine);
        else
            fs::create_symlink(entry.path(), mine);
    }
    spoil.apply(app / relative);
}

// A member with an avatar, so that play leads into the world map: made once per test
// program, then copied for every run.
void memberWithAvatar(const std::string& storage) {
    static testsupport::TempFolder made("club_member");
    static const std::string prepared = [] {
        std::string folder = made.str() + "/storage";
        EXPECT_EQ(play(made.str(), "startup.txt", folder).code, 0);
        platform::Database db(folder + "/pirulanda.db");
        db.exec("INSERT INTO useravatar (user_id, avatar_id, color) VALUES (1, 9, '0xFABFAC'), "
                "(1, 21, '0xffbb17'), (1, 15, '0x3a7bd5'), (1, 16, NULL), (1, 25, NULL)");
        db.exec("PRAGMA wal_checkpoint(TRUNCATE);");
        return folder;
    }();
    fs::create_directories(storage);
    for (const char* file : {"pirulanda.db", "VuvezPirulanda.pld"})
        fs::copy_file(fs::path(prepared) / file, fs::path(storage) / file);
}

struct Outcome {
    int code = -1;
    std::string error;    // the first error event's message
    uint64_t afterMs = 0; // from the last state load before the error to the run's end
    bool silentSound = false;
};

// firstStart: no working database yet, so the shipped one is read.
Outcome run(const std::string& relative, const Spoil& spoil, bool firstStart = false) {
    testsupport::TempFolder folder("club_damaged");
    std::string dir = folder.str();
    std::string storage = dir + "/storage";
    if (!firstStart) memberWithAvatar(storage);
    spoiltApplication(fs::path(dir) / "app", relative, spoil);
    RunResult r =
        testsupport::runProgram(dir, "--headless --seed 7 --app app --script '" + SCRIPTS +
                                         "damaged_install.txt' --trace "
                                         "trace.jsonl --storage '" +
                                         storage + "'");
    Outcome out;
    out.code = r.code;
    uint64_t loadAt = 0, endAt = 0;
    for (const Value& e : traceOf(dir)) {
        std::string ev = e.get("ev").text();
        if (ev == "state" && e.get("phase").text() == "load" && out.error.empty())
            loadAt = uint64_t(e.get("t").asInt());
        if (ev == "error" && out.error.empty()) out.error = e.get("message").text();
        if (ev == "log" && e.get("text").text().rfind("Som danificado", 0) == 0)
            out.silentSound = true;
        if (ev == "exit") endAt = uint64_t(e.get("t").asInt());
    }
    out.afterMs = endAt - loadAt;
    return out;
}

// The libraries a start reads on the way into the world map: the loading screen's, the
// title's and the world map's. (A mini-game's libraries take the same way when its state
// asks for them: the asset manager's tests cover the failure report itself.)
std::vector<std::string> libraries() {
    std::vector<std::string> out = {game::loading::LIBRARY, game::album::LIBRARY,
                                    game::mascot::LIBRARY};
    out.insert(out.end(), game::login::LIBRARIES.begin(), game::login::LIBRARIES.end());
    for (std::string& library : out)
        library += ".json";
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(ClubDamagedInstall, TheUndamagedFolderPlaysIntoTheWorld) {
    Outcome ok = run("assets/audio.json", {"untouched", [](const fs::path&) {}});
    EXPECT_EQ(ok.code, 0) << ok.error;
    EXPECT_TRUE(ok.error.empty()) << ok.error;
}

TEST(ClubDamagedInstall, EachLibraryAndTheConfigurationGiveTheErrorScreen) {
    std::vector<std::string> files = libraries();
    ASSERT_GE(files.size(), 10u);
    files.push_back("JSON/config.json");
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string& file = files[i];
        bool library = file.rfind("assets/", 0) == 0;
        for (const Spoil& spoil : SPOILS) {
            // A library of zero bytes is read as a cut one is; the configuration's reader
            // is another, tried with all three.
            if (&spoil == &SPOILS[2] && library) continue;
            // Any library read as a folder fails alike: the first one tells.
            if (&spoil == &SPOILS[3] && library && file != files[0]) continue;
            // The sanitizers, several times slower a start, see each library missing or cut
            // in half in turn: every library and both ways still, in half the starts.
            bool missingOrCut = &spoil == &SPOILS[0] || &spoil == &SPOILS[1];
            if (testsupport::UNDER_SANITIZERS && library && missingOrCut &&
                &spoil != &SPOILS[i % 2])
                continue;
            Outcome o = run(file, spoil);
            std::printf("| %s | %s | error screen (exit %d after %llu ms): %s |\n", file.c_str(),
                        spoil.name, o.code, static_cast<unsigned long long>(o.afterMs),
                        o.error.substr(0, o.error.find('\n', o.error.find('\n') + 1)).c_str());
            EXPECT_EQ(o.code, 1) << file << " " << spoil.name;
            EXPECT_NE(o.error.find("Arquivo: "), std::string::npos) << file << " " << spoil.name;
            EXPECT_NE(o.error.find(fs::path(file).filename().string()), std::string::npos)
                << o.error;
            EXPECT_LE(o.afterMs, WITHIN_MS) << file << " " << spoil.name;
        }
    }
}

TEST(ClubDamagedInstall, TheShippedDatabaseGivesTheErrorScreenAtTheFirstStart) {
    for (const Spoil& spoil : SPOILS) {
        Outcome o = run("pirulanda.db", spoil, true);
        std::printf(
            "| pirulanda.db (first start) | %s | error screen (exit %d after %llu ms): %s |\n",
            spoil.name, o.code, static_cast<unsigned long long>(o.afterMs),
            o.error.substr(0, o.error.find('\n', o.error.find('\n') + 1)).c_str());
        EXPECT_EQ(o.code, 1) << spoil.name;
        EXPECT_NE(o.error.find("pirulanda.db"), std::string::npos) << o.error;
        EXPECT_LE(o.afterMs, WITHIN_MS) << spoil.name;
    }
}

TEST(ClubDamagedInstall, ADamagedSoundPlaysSilentlyAndTheClubGoesOn) {
    // A sound cut short plays what it has; these have nothing to play.
    const Spoil sounds[] = {
        SPOILS[0],
        SPOILS[2],
        {"not a sound",
         [](const fs::path& f) {
             fs::remove(f);
             writeFile(f.string(), std::string(5000, 'x'));
         }},
    };
    // The confirmation sound of the play button, heard before the world map.
    for (const Spoil& spoil : sounds) {
        Outcome o = run("assets/audio/EffectConfirm.wav", spoil);
        std::printf("| assets/audio/EffectConfirm.wav | %s | silence, play goes on (exit %d) |\n",
                    spoil.name, o.code);
        EXPECT_EQ(o.code, 0) << spoil.name << ": " << o.error;
        EXPECT_TRUE(o.error.empty()) << o.error;
        EXPECT_TRUE(o.silentSound) << spoil.name;
    }
}

TEST(ClubDamagedInstall, AFolderInPlaceOfASoundIsSilenceAndTheClubGoesOn) {
    // The play button's sound, and the title's music, which the title waits for.
    for (const char* sound : {"assets/audio/EffectConfirm.wav", "assets/audio/MusicHouse.ogg"}) {
        Outcome o = run(sound, SPOILS[3]);
        std::printf("| %s | %s | silence, play goes on (exit %d) |\n", sound, SPOILS[3].name,
                    o.code);
        EXPECT_EQ(o.code, 0) << sound << ": " << o.error;
        EXPECT_TRUE(o.error.empty()) << o.error;
        EXPECT_TRUE(o.silentSound) << sound;
    }
}

// Saves that cannot be stored are seen: a read-only database and a nearly full disk under
// the avatar screen. The child gets the error window at each press of finish, the screen
// stays and answers, nothing in the log claims a save, and no photo is left without its
// row.
#include "ClubRun.h"
#include "StartingFolders.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/mount.h>
#include <unistd.h>

using namespace testsupport;
using namespace clubrun;
using platform::Value;

namespace {

constexpr const char* SAVE_FAILED =
    "Não conseguimos guardar o seu progresso. Peça ajuda a um adulto.";

// A storage folder after a first start: the player exists, nothing else was saved.
std::string preparedStorage(const std::string& dir, const std::string& storage) {
    RunResult first = play(dir, "startup.txt", storage);
    EXPECT_EQ(first.code, 0) << first.err;
    return storage;
}

int saveFailureWindows(const std::string& dir) {
    int n = 0;
    for (const Value& e : events(dir, "window"))
        n += e.get("class").text() == "WindowMessageError" && e.get("text").text() == SAVE_FAILED;
    return n;
}

// Every photo file of the folder has its row.
void expectNoPhotoWithoutRow(const std::string& storage) {
    std::error_code ec;
    int files = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(storage + "/uploads", ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        files += it->is_regular_file();
    Value photos = rows(storage, "SELECT count(*) AS n FROM userphotos");
    EXPECT_EQ(files, photos.at(0).get("n").asInt());
}

void expectNoLogClaimsASave(const std::string& dir) {
    for (const Value& e : events(dir, "log"))
        EXPECT_EQ(e.get("text").text().find(" salva"), std::string::npos) << e.get("text").text();
}

void expectTheScreenStayedAndAnswered(const std::string& dir) {
    for (const char* dump : {"/after_first.json", "/after_second.json"})
        EXPECT_EQ(Value::parseJson(readFile(dir + dump)).get("state").text(), "AvatarGameState");
    EXPECT_TRUE(contains(visibleNames(dir + "/after_first.json"), "avatarFinalizar"));
    // The photo's and the look's failures are the same words: told once a press.
    EXPECT_EQ(saveFailureWindows(dir), 2) << "one window at each of two presses";
    Value avatars = rows(dir + "/storage", "SELECT count(*) AS n FROM useravatar");
    EXPECT_EQ(avatars.at(0).get("n").asInt(), 0);
}

} // namespace

TEST(ClubSaveFailure, AReadOnlyDatabaseIsToldAndTheAvatarScreenStaysUsable) {
    testsupport::TempFolder folder("club_readonly");
    std::string dir = folder.str();
    std::string storage = dir + "/storage";
    prepareReadOnlySave(dir, storage);
    // The superuser writes through any file mode: the run then gives its rights up.
    std::string asUser;
    if (::geteuid() == 0) {
        ASSERT_TRUE(commandExists("setpriv"));
        std::filesystem::permissions(dir, std::filesystem::perms::all);
        std::filesystem::permissions(storage, std::filesystem::perms::all);
        std::filesystem::permissions(storage + "/VuvezPirulanda.pld", std::filesystem::perms::all);
        std::filesystem::remove(dir + "/trace.jsonl"); // the first run's, the superuser's
        asUser = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    RunResult r =
        runProgram(dir,
                   "--headless --seed 7 --script '" + SCRIPTS +
                       "save_refused.txt' --trace trace.jsonl --storage '" + storage + "'",
                   asUser); // env runs the wrapper with the program after it
    ASSERT_EQ(r.code, 0) << r.err;
    expectTheScreenStayedAndAnswered(dir);
    expectNoLogClaimsASave(dir);
    expectNoPhotoWithoutRow(storage);
}

TEST(ClubSaveFailure, ANearlyFullDiskIsToldAndNoPhotoIsLeftWithoutItsRow) {
    testsupport::TempFolder folder("club_fulldisk");
    std::string dir = folder.str();
    std::string prepared = preparedStorage(dir, dir + "/prepared");
    std::string storage = dir + "/storage";
    std::filesystem::create_directories(storage);
    // A small file system of its own where the machine allows it, else a file-size limit.
    bool mounted =
        ::geteuid() == 0 && ::mount("tmpfs", storage.c_str(), "tmpfs", 0, "size=512k") == 0;
    struct Unmount {
        std::string path;
        bool active;
        ~Unmount() {
            if (active) ::umount2(path.c_str(), MNT_DETACH);
        }
    } unmount{storage, mounted};
    std::filesystem::copy(prepared, storage, std::filesystem::copy_options::recursive);
    std::string limit, trace = "trace.jsonl";
    if (mounted) {
        // Room for SQLite's shared-memory file and little more.
        std::filesystem::space_info space = std::filesystem::space(storage);
        writeFile(storage + "/.filler", std::string(space.available - 40 * 1024, '\0'));
    } else {
        // Writes beyond 34 KiB fail (the shared-memory file needs 32): photos do not fit.
        // The trace leaves through a pipe, which the limit does not reach.
        limit = "sh -c '(trap \"\" XFSZ; ulimit -f 68; exec \"$0\" \"$@\") | cat'";
        trace = "-";
    }
    RunResult r =
        runProgram(dir,
                   "--headless --seed 7 --script '" + SCRIPTS + "save_refused.txt' --trace " +
                       trace + " --storage '" + storage + "'",
                   limit);
    if (!mounted) writeFile(dir + "/trace.jsonl", r.out);
    if (mounted) {
        ASSERT_EQ(r.code, 0) << r.err;
        expectTheScreenStayedAndAnswered(dir);
        expectNoLogClaimsASave(dir);
    } else {
        // The look is small enough to be stored under the limit; the photo is not.
        EXPECT_GE(saveFailureWindows(dir), 1);
    }
    expectNoPhotoWithoutRow(storage);
}

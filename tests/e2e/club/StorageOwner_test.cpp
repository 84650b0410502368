// Two copies of the program started at once on a new storage folder: the one that owns
// the folder plays, the other says why it cannot and ends with 2 before touching a file.
// (The two hundred rounds of the same race run in-process in the faults tests, where a
// round costs a fork instead of two program starts; the sanitizers see three rounds here.)
#include "ClubRun.h"
#include "support/RunProgram.h"
#include "support/Sanitizers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace testsupport;
using namespace clubrun;
using platform::Value;

TEST(ClubStorageOwner, ASecondCopyIsRefusedAndTheFirstKeepsItsPlayer) {
    constexpr int ROUNDS = testsupport::lengthFor(10, 3);
    for (int round = 0; round < ROUNDS; ++round) {
        testsupport::TempFolder folder("club_owner");
        std::string dir = folder.str();
        std::string storage = dir + "/storage"; // new: made by whichever copy comes first
        std::filesystem::create_directories(dir + "/a");
        std::filesystem::create_directories(dir + "/b");
        std::string one =
            "--headless --seed 7 --script '" + SCRIPTS + "startup.txt' --storage '" + storage + "'";
        // Both copies from one shell, so they start within a millisecond of each other.
        std::string both = "cd '" + dir + "' && env SDL_AUDIODRIVER=dummy XDG_DATA_HOME='" + dir +
                           "/xdg' sh -c \"(cd a && '" + PIRULANDA_BINARY + "' " + one +
                           " 2>err.txt; echo \\$? >code.txt) & (cd b && '" + PIRULANDA_BINARY +
                           "' " + one + " 2>err.txt; echo \\$? >code.txt) & wait\"";
        ASSERT_EQ(std::system(both.c_str()), 0);
        int ran = 0;
        for (const char* copy : {"a", "b"}) {
            int code = std::stoi(readFile(dir + "/" + copy + "/code.txt"));
            std::string err = readFile(dir + "/" + copy + "/err.txt");
            if (code == 2) {
                EXPECT_NE(err.find("in use by another copy"), std::string::npos) << err;
            } else {
                EXPECT_EQ(code, 0) << "round " << round << " copy " << copy << ": " << err;
                ++ran;
            }
        }
        EXPECT_GE(ran, 1) << "round " << round;
        Value players = rows(storage, "SELECT count(*) AS n, max(user_stars) AS stars FROM user");
        EXPECT_EQ(players.at(0).get("n").asInt(), 1) << "round " << round;
        EXPECT_EQ(players.at(0).get("stars").asInt(), 10) << "round " << round;
    }
}

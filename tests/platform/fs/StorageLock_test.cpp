// The storage folder's one owner: a second lock is refused at once, in this process or
// another, and the folder is free again when the owner ends.
#include "platform/fs/StorageLock.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using platform::StorageBusyError;
using platform::StorageLock;

namespace {

// 0 when a child process could take the lock, 1 when it was busy, 2 on another failure.
int lockInChild(const std::filesystem::path& folder) {
    pid_t child = fork();
    if (child == 0) {
        try {
            StorageLock lock(folder);
            _exit(0);
        } catch (const StorageBusyError&) {
            _exit(1);
        } catch (...) {
            _exit(2);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(StorageLock, OneOwnerAtATime) {
    testsupport::TempFolder dir("lock");
    std::filesystem::path storage = dir.path() / "new" / "storage"; // made by the lock
    {
        StorageLock owner(storage);
        EXPECT_TRUE(owner.locked());
        EXPECT_THROW(StorageLock{storage}, StorageBusyError);
        EXPECT_EQ(lockInChild(storage), 1);
    }
    EXPECT_EQ(lockInChild(storage), 0);
    StorageLock again(storage);
    EXPECT_TRUE(again.locked());
}

TEST(StorageLock, AFileWhereTheFolderShouldBeIsAnError) {
    testsupport::TempFolder dir("lockfile");
    std::ofstream(dir.path() / "storage") << "x";
    EXPECT_THROW(StorageLock{dir.path() / "storage"}, platform::IOError);
}

// The storage folder's one owner: a second lock is refused at once, in this process or
// another, and the folder is free again when the owner ends.
#include "platform/fs/StorageLock.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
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

// A lock file the program cannot lock with is no licence to play unlocked: two copies
// would then save over each other. Each case is refused as a second copy is, and nothing
// is made outside the folder. The lock is taken in a child that gives up the superuser's
// rights, since the superuser opens a file of any mode.
TEST(StorageLock, ALockFileThatCannotBeLockedRefusesTheFolder) {
    struct Case {
        const char* name;
        void (*prepare)(const std::filesystem::path& storage, const std::filesystem::path& outside);
    };
    const Case cases[] = {
        {"a lock file of another user that nobody may open",
         [](const std::filesystem::path& storage, const std::filesystem::path&) {
             std::ofstream(storage / StorageLock::FILE_NAME) << "";
             ::chmod((storage / StorageLock::FILE_NAME).c_str(), 0);
             if (::geteuid() != 0) return;
             ::chown((storage / StorageLock::FILE_NAME).c_str(), 0, 0);
         }},
        {"a folder in place of the lock file",
         [](const std::filesystem::path& storage, const std::filesystem::path&) {
             std::filesystem::create_directory(storage / StorageLock::FILE_NAME);
         }},
        {"a link in place of the lock file",
         [](const std::filesystem::path& storage, const std::filesystem::path& outside) {
             std::filesystem::create_symlink(outside / "made-through-the-link",
                                             storage / StorageLock::FILE_NAME);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder dir("lockfault");
        std::filesystem::path storage = dir.path() / "storage";
        std::filesystem::path outside = dir.path() / "outside";
        std::filesystem::create_directories(storage);
        std::filesystem::create_directories(outside);
        // Writable by the user the child becomes, as a player's own folder is.
        ::chmod(dir.path().c_str(), 0755);
        ::chmod(storage.c_str(), 0777);
        ::chmod(outside.c_str(), 0777);
        c.prepare(storage, outside);
        pid_t child = fork();
        if (child == 0) {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(9);
            try {
                StorageLock lock(storage);
                _exit(lock.locked() ? 3 : 4);
            } catch (const StorageBusyError&) {
                _exit(1);
            } catch (...) {
                _exit(2);
            }
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1) << "3: locked, 4: taken without a lock, 2: another error";
        EXPECT_TRUE(std::filesystem::is_empty(outside));
        ::chmod((storage / StorageLock::FILE_NAME).c_str(), 0644);
    }
}

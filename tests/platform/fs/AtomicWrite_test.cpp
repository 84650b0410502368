// A write killed half-way leaves the old file whole. A child process writes a large file
// over an existing one and is killed with SIGKILL while the write is in progress; the
// target must still hold its old bytes afterwards.
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "support/TempFolder.h"

using platform::AtomicFile;
using platform::FileSystem;

namespace {

const std::string OLD_CONTENT = "the old file, which must survive whole\n";
constexpr size_t BIG = 256u << 20; // 256 MiB: long enough to be caught mid-write

// The temporary file of a write in progress to target, if any, and its size.
std::optional<std::pair<std::filesystem::path, off_t>>
temporaryOf(const std::filesystem::path& target) {
    std::string prefix = ".";
    prefix += target.filename().string();
    prefix += AtomicFile::TEMPORARY_MARK;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), ec)) {
        if (entry.path().filename().string().rfind(prefix, 0) != 0) continue;
        struct stat info {};
        if (::stat(entry.path().c_str(), &info) == 0)
            return std::make_pair(entry.path(), info.st_size);
    }
    return std::nullopt;
}

// Whether the file holds exactly the old content, told without printing megabytes.
::testing::AssertionResult holdsOldContent(const std::filesystem::path& file) {
    std::string content = FileSystem::readText(file);
    if (content == OLD_CONTENT) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << file << " holds " << content.size() << " bytes, not the old content";
}

// The write has visibly begun: a temporary file has bytes, or the target itself changed
// (as it would with a writer that is not atomic).
bool writeBegun(const std::filesystem::path& target) {
    auto temporary = temporaryOf(target);
    if (temporary && temporary->second > 0) return true;
    struct stat info {};
    return ::stat(target.c_str(), &info) != 0 ||
           static_cast<size_t>(info.st_size) != OLD_CONTENT.size();
}

int waitFor(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

} // namespace

// The child writes through FileSystem::writeBytes itself. The kill must come after the
// write started and before the rename: the parent watches the folder and kills as soon as
// the temporary file holds some bytes, and afterwards checks that the temporary file is
// still there and short (so the rename had not happened and the write was cut off).
TEST(AtomicWrite, WriteBytesKilledHalfWayLeavesTheOldFileWhole) {
    testsupport::TempFolder dir("fs-kill-writebytes");
    auto target = dir.path() / "pirulanda.db";
    FileSystem::writeText(target, OLD_CONTENT);

    // The buffer exists before the fork, so the child starts writing at once.
    std::vector<uint8_t> big(BIG, 0xAB);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(60); // never outlive a parent that failed to kill
        try {
            FileSystem::writeBytes(target, big);
        } catch (...) {
            _exit(2);
        }
        _exit(0);
    }

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool seen = false;
    bool reaped = false;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (writeBegun(target)) {
            seen = true;
            break;
        }
        if (::waitpid(child, &status, WNOHANG) == child) { // done before we saw it
            reaped = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    if (!reaped) {
        ::kill(child, SIGKILL);
        status = waitFor(child);
    }

    if (!WIFSIGNALED(status)) {
        // The child finished before the kill: then the new content must be there whole.
        EXPECT_TRUE(FileSystem::readBytes(target) == big);
        GTEST_SKIP() << "the write finished before it could be killed; atomicity not exercised";
    }
    ASSERT_TRUE(seen);
    EXPECT_TRUE(holdsOldContent(target));
    auto leftover = temporaryOf(target);
    ASSERT_TRUE(leftover.has_value()) << "the rename happened: the kill came too late";
    EXPECT_LT(static_cast<size_t>(leftover->second), BIG) << "the write was complete";
    std::cout << "killed after " << leftover->second << " of " << BIG << " bytes\n";
}

// The same through AtomicFile with a handshake: the child writes a first chunk, tells the
// parent through a pipe, and keeps writing until it is killed, so the kill always comes
// in the middle of the write.
TEST(AtomicWrite, AtomicFileKilledAfterSignallingLeavesTheOldFileWhole) {
    testsupport::TempFolder dir("fs-kill-handshake");
    auto target = dir.path() / "VuvezPirulanda.pld";
    FileSystem::writeText(target, OLD_CONTENT);

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(60);
        ::close(pipeFds[0]);
        std::vector<uint8_t> chunk(1 << 20, 0xCD);
        try {
            AtomicFile file(target);
            file.write(chunk);
            char started = 'w';
            if (::write(pipeFds[1], &started, 1) != 1) _exit(3);
            for (size_t written = chunk.size(); written < BIG; written += chunk.size())
                file.write(chunk);
            file.commit(); // only reached if the parent never kills
        } catch (...) {
            _exit(2);
        }
        _exit(0);
    }
    ::close(pipeFds[1]);
    char started = 0;
    ASSERT_EQ(::read(pipeFds[0], &started, 1), 1);
    ::close(pipeFds[0]);
    ::kill(child, SIGKILL);
    int status = waitFor(child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    EXPECT_TRUE(holdsOldContent(target));
    auto leftover = temporaryOf(target);
    ASSERT_TRUE(leftover.has_value());
    EXPECT_LT(static_cast<size_t>(leftover->second), BIG);
}

TEST(AtomicWrite, DiscardedWriteLeavesNothing) {
    testsupport::TempFolder dir("fs-discard");
    auto target = dir.path() / "a.txt";
    FileSystem::writeText(target, OLD_CONTENT);
    {
        AtomicFile file(target);
        file.write("half of something");
        EXPECT_TRUE(FileSystem::exists(file.temporary()));
        EXPECT_TRUE(holdsOldContent(target)); // not visible before commit
    } // destroyed without commit, as when an exception unwinds
    EXPECT_TRUE(holdsOldContent(target));
    EXPECT_EQ(FileSystem::list(dir.path()), (std::vector<std::string>{"a.txt"}));
}

TEST(AtomicWrite, StrayTemporariesOfEndedWritersAreSweptAndNothingElse) {
    testsupport::TempFolder dir("fs-stray");
    // A writer that has ended: a child that exits at once leaves a pid nobody runs under.
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    int status = 0;
    waitpid(gone, &status, 0);
    std::filesystem::create_directories(dir.path() / "uploads" / "game" / "1");
    struct File {
        std::filesystem::path path;
        bool stays;
    };
    const File files[] = {
        {dir.path() / "pirulanda.db", true},
        {dir.path() / (".pirulanda.db.pirulanda-tmp-" + std::to_string(gone) + "-3"), false},
        {dir.path() / "uploads" / "game" / "1" /
             (".photo.png.pirulanda-tmp-" + std::to_string(gone) + "-1"),
         false},
        // This process may be writing it right now.
        {dir.path() / (".VuvezPirulanda.pld.pirulanda-tmp-" + std::to_string(getpid()) + "-9"),
         true},
        // Not ours: another program's temporary of the same shape, without our mark.
        {dir.path() / (".notes.txt.tmp-" + std::to_string(gone) + "-1"), true},
        {dir.path() / ".notes.pirulanda-tmp-abc", true},
        {dir.path() / "photo.png.pirulanda-tmp-1-1", true},
        {dir.path() / (".pirulanda-tmp-" + std::to_string(gone) + "-1"), true},
        {dir.path() / (".a\nb.pirulanda-tmp-" + std::to_string(gone) + "-1"), true},
        {dir.path() / (".notes.pirulanda-tmp-" + std::to_string(gone) + "-"), true},
        {dir.path() / (".notes.pirulanda-tmp-" + std::to_string(gone) + "-2-2"), true},
    };
    for (const File& f : files)
        std::ofstream(f.path) << "x";
    EXPECT_EQ(FileSystem::removeStrayTemporaries(dir.path()), 2u);
    for (const File& f : files)
        EXPECT_EQ(std::filesystem::exists(f.path), f.stays) << f.path;
    EXPECT_EQ(FileSystem::removeStrayTemporaries(dir.path() / "missing"), 0u);
}

// Provisioning must never replace a file that appeared meanwhile (another writer's).
TEST(AtomicWrite, CommitIfAbsentNeverReplacesATarget) {
    testsupport::TempFolder dir("absent");
    std::filesystem::path target = dir.path() / "pirulanda.db";
    {
        AtomicFile first(target);
        first.write(std::string_view("first"));
        EXPECT_TRUE(first.commitIfAbsent());
    }
    {
        AtomicFile second(target);
        second.write(std::string_view("second"));
        EXPECT_FALSE(second.commitIfAbsent());
    }
    EXPECT_EQ(FileSystem::readText(target), "first");
    EXPECT_EQ(FileSystem::list(dir.path()), (std::vector<std::string>{"pirulanda.db"}));
}

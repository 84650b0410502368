// Atomic replacement of a file through a temporary file, fsync and rename (POSIX).
#include "platform/fs/AtomicFile.h"

#include "platform/Errors.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

std::string reasonOf(int error) {
    return std::generic_category().message(error);
}

// Temporary names differ between processes (the pid) and between writes of one process
// (the counter), so two writers of the same target never share a temporary file.
std::filesystem::path temporaryFor(const std::filesystem::path& target) {
    static std::atomic<unsigned long> counter{0};
    // Appended piece by piece: GCC 12 gives a false -Wrestrict on "." + string at -O3.
    std::string name(".");
    name.append(target.filename().string());
    name.append(AtomicFile::TEMPORARY_MARK).append(std::to_string(getpid()));
    name.append("-").append(std::to_string(++counter));
    return target.parent_path() / name;
}

} // namespace

// Makes a rename in the folder durable: without it the new name may be lost in a power
// cut even though the file's bytes were flushed.
int AtomicFile::syncFolder(const std::filesystem::path& folder) {
    std::string path = folder.empty() ? std::string(".") : folder.string();
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems cannot sync a folder; the rename itself is still atomic there.
    return (result == EINVAL || result == EROFS) ? 0 : result;
}

AtomicFile::AtomicFile(std::filesystem::path target)
    : target_(std::move(target)), temporary_(temporaryFor(target_)) {
    if (target_.filename().empty()) {
        throw IOError("cannot write " + target_.string() + ": no file name");
    }
    // A link in the target's place is refused, not replaced: its file lies elsewhere.
    struct stat existing {};
    bool present = ::lstat(target_.c_str(), &existing) == 0;
    if (present && S_ISLNK(existing.st_mode))
        throw IOError("cannot write " + target_.string() + ": it is a symbolic link");
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        int error = errno;
        throw IOError("cannot write " + target_.string() + ": " + reasonOf(error));
    }
    // The old file's permissions, never its set-user or set-group bits.
    if (present && S_ISREG(existing.st_mode)) ::fchmod(fd_, existing.st_mode & 0777);
}

AtomicFile::~AtomicFile() {
    discard();
}

void AtomicFile::fail(const char* doing, int error) {
    discard();
    throw IOError(std::string("cannot ") + doing + " " + target_.string() + ": " + reasonOf(error));
}

void AtomicFile::write(std::span<const uint8_t> bytes) {
    if (fd_ < 0) throw IOError("cannot write " + target_.string() + ": the file is closed");
    const uint8_t* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(fd_, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            fail("write", errno);
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
}

void AtomicFile::write(std::string_view text) {
    write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void AtomicFile::commit() {
    if (fd_ < 0) throw IOError("cannot write " + target_.string() + ": the file is closed");
    // The bytes must be on disk before the rename makes them the target; otherwise a
    // crash could leave the new name pointing at an empty or partial file.
    if (::fsync(fd_) != 0) fail("write", errno);
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        int error = errno;
        ::unlink(temporary_.c_str());
        throw IOError("cannot write " + target_.string() + ": " + reasonOf(error));
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary_.c_str());
        throw IOError("cannot write " + target_.string() + ": " + reasonOf(error));
    }
    if (int error = syncFolder(target_.parent_path()); error != 0) {
        // The content is in place; only its durability across a power cut is in doubt.
        throw IOError("cannot write " + target_.string() + ": " + reasonOf(error));
    }
}

bool AtomicFile::commitIfAbsent() {
    if (fd_ < 0) throw IOError("cannot write " + target_.string() + ": the file is closed");
    if (::fsync(fd_) != 0) fail("write", errno);
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        int error = errno;
        ::unlink(temporary_.c_str());
        throw IOError("cannot write " + target_.string() + ": " + reasonOf(error));
    }
    // The new name is made only when it is free: renameat2 with RENAME_NOREPLACE, or a hard
    // link where the file system or the C library does not offer it. Either fails with
    // EEXIST and leaves an existing target untouched. A file system with neither (the
    // browser's) gets a look and a plain rename: there the folder's owner lock keeps every
    // other writer out, so nothing can take the name in between.
#if defined(RENAME_NOREPLACE)
    int result =
        ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE);
    int error = result == 0 ? 0 : errno;
#else
    int result = -1;
    int error = ENOSYS;
#endif
    if (result != 0 && (error == EINVAL || error == ENOSYS || error == ENOTSUP)) {
        result = ::link(temporary_.c_str(), target_.c_str());
        error = result == 0 ? 0 : errno;
        if (result != 0 &&
            (error == EMLINK || error == EPERM || error == ENOSYS || error == ENOTSUP)) {
            struct stat existing;
            if (::lstat(target_.c_str(), &existing) == 0) {
                error = EEXIST;
            } else if (::rename(temporary_.c_str(), target_.c_str()) == 0) {
                error = 0;
            } else {
                error = errno;
            }
        }
        ::unlink(temporary_.c_str());
    } else if (result != 0) {
        ::unlink(temporary_.c_str());
    }
    if (error == EEXIST) return false;
    if (error != 0) throw IOError("cannot write " + target_.string() + ": " + reasonOf(error));
    if (int synced = syncFolder(target_.parent_path()); synced != 0)
        throw IOError("cannot write " + target_.string() + ": " + reasonOf(synced));
    return true;
}

void AtomicFile::discard() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_.c_str());
}

} // namespace platform

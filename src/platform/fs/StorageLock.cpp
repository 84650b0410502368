// The storage folder's owner lock, over flock(2): see StorageLock.h.
#include "platform/fs/StorageLock.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

[[noreturn]] void refuse(const std::filesystem::path& folder, const std::string& why) {
    // Told as a second copy is: the folder cannot be owned, so it is not played on.
    throw StorageBusyError("the storage folder " + folder.string() + " cannot be locked (" + why +
                           "): it may be in use by another copy of the program");
}

} // namespace

StorageLock::StorageLock(const std::filesystem::path& folder) : folder_(folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec && !std::filesystem::is_directory(folder_))
        throw IOError("cannot make the storage folder " + folder_.string() + ": " + ec.message());
    std::filesystem::path file = folder_ / FILE_NAME;
    // Never through a link: the lock file is the program's own, inside the folder.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0 && (errno == EACCES || errno == EROFS)) {
        // An existing lock file may still be readable, and flock needs no more.
        fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        // A folder nobody can write needs no lock: nobody can change it. A lock file
        // that cannot be opened in a folder that can be written is another matter.
        if (fd_ < 0 && errno == EACCES && ::access(folder_.c_str(), W_OK) != 0) {
            struct stat info {};
            if (::lstat(file.c_str(), &info) != 0) return;
        }
        if (fd_ < 0 && errno == EROFS) return;
    }
    if (fd_ < 0) {
        int error = errno;
        if (error == ELOOP) refuse(folder_, std::string(FILE_NAME) + " is a symbolic link");
        refuse(folder_, std::string(FILE_NAME) + ": " + std::generic_category().message(error));
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        refuse(folder_, std::string(FILE_NAME) + " is not a plain file");
    }
    // flock belongs to the open file, so a second lock in this very process is refused too.
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        if (error == EINTR) continue;
        ::close(fd_);
        fd_ = -1;
        if (error == EWOULDBLOCK)
            throw StorageBusyError("the storage folder " + folder_.string() +
                                   " is in use by another copy of the program");
        refuse(folder_, std::generic_category().message(error));
    }
}

StorageLock::~StorageLock() {
    if (fd_ >= 0) ::close(fd_); // closing the last descriptor releases the lock
}

} // namespace platform

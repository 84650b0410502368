// The storage folder's owner lock, over flock(2): see StorageLock.h.
#include "platform/fs/StorageLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace platform {

StorageLock::StorageLock(const std::filesystem::path& folder) : folder_(folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec && !std::filesystem::is_directory(folder_))
        throw IOError("cannot make the storage folder " + folder_.string() + ": " + ec.message());
    std::filesystem::path file = folder_ / FILE_NAME;
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0 && (errno == EACCES || errno == EROFS)) {
        // An existing lock file may still be readable; a folder nobody can write needs none.
        fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) return;
    }
    if (fd_ < 0)
        throw IOError("cannot lock the storage folder " + folder_.string() + ": " +
                      std::generic_category().message(errno));
    // flock belongs to the open file, so a second lock in this very process is refused too.
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        if (error == EINTR) continue;
        ::close(fd_);
        fd_ = -1;
        if (error == EWOULDBLOCK)
            throw StorageBusyError("the storage folder " + folder_.string() +
                                   " is in use by another copy of the program");
        throw IOError("cannot lock the storage folder " + folder_.string() + ": " +
                      std::generic_category().message(error));
    }
}

StorageLock::~StorageLock() {
    if (fd_ >= 0) ::close(fd_); // closing the last descriptor releases the lock
}

} // namespace platform

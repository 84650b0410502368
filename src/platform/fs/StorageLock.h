// One owner per storage folder: an advisory lock on the file "pirulanda.lock" in the
// folder, taken before anything of the folder is read and held until this object ends.
// A second copy of the program (or a second lock in the same process) is refused at once,
// never made to wait. The lock file itself stays: removing it would let a third copy
// lock a new file while the first still holds the old one.
#pragma once

#include "platform/Errors.h"

#include <filesystem>

namespace platform {

// Another process holds the folder.
class StorageBusyError : public IOError {
public:
    using IOError::IOError;
};

class StorageLock {
public:
    static constexpr const char* FILE_NAME = "pirulanda.lock";

    // Makes the folder when missing and locks it. StorageBusyError when another owner
    // holds it, and when the lock file cannot be opened or locked (another user's, a
    // folder, a symbolic link: never followed); IOError when the folder cannot be made.
    // A folder that cannot be written at all (read-only) and holds no lock file is taken
    // without a lock: nobody can change it.
    explicit StorageLock(const std::filesystem::path& folder);
    ~StorageLock();
    StorageLock(const StorageLock&) = delete;
    StorageLock& operator=(const StorageLock&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    // False for a read-only folder taken without a lock.
    bool locked() const { return fd_ >= 0; }

private:
    std::filesystem::path folder_;
    int fd_ = -1;
};

} // namespace platform
